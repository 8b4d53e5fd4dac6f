#pragma once
// An animator controller as data: parameters, and layers of states joined by transitions. It is
// shared, read-only data; each Animator keeps its own parameter values and current states. The
// file format is described in docs/animation.md.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace md {

enum class AnimParamType { Bool, Trigger, Int, Float };

struct AnimParameter {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    float defaultValue = 0;  // bools and triggers: 0 or 1; ints are held exactly in a float
};

enum class AnimConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimCondition {
    int parameter = -1;
    AnimConditionMode mode = AnimConditionMode::If;
    float threshold = 0;
};

struct AnimTransition {
    int to = -1;  // state index in the same layer
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;  // normalised time of the source state
    // Kept for the callers that ask for a blend; states switch at once (sprite frames cannot be
    // blended).
    float duration = 0;
    float offset = 0;  // normalised time the destination starts at
    // Any-state transitions only: whether it may restart the state it leads to.
    bool canTransitionToSelf = false;
};

struct BehaviourEntry {
    std::string type;
    Json fields;  // the entry as written (its "type" included)
};

struct AnimState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;
    bool loop = false;  // the clip's flag unless the state overrides it
    std::vector<AnimTransition> transitions;
    std::vector<BehaviourEntry> behaviours;
};

struct AnimLayer {
    std::string name;
    std::vector<AnimState> states;
    int defaultState = 0;
    std::vector<AnimTransition> anyState;
    int findState(std::string_view state) const;
};

class AnimatorController {
  public:
    std::string path;  // resource path ("Guns/Pistol")
    std::string file;  // "assets/animations/Guns/Pistol.controller.json", for messages
    std::vector<AnimParameter> parameters;
    std::vector<AnimLayer> layers;

    int findParameter(std::string_view name) const;

    // Reads controller data. On failure returns nullptr and `error` lists every problem, one per
    // line, each naming the file and the place in it.
    static std::shared_ptr<const AnimatorController> fromJson(const Json& j,
                                                              const std::string& file,
                                                              std::string& error);
    static std::shared_ptr<const AnimatorController> fromText(const std::string& text,
                                                              const std::string& file,
                                                              std::string& error);
    // By resource path: assets/animations/<path>.controller.json, read once per session (a failure
    // is remembered too).
    static std::shared_ptr<const AnimatorController> load(std::string_view path,
                                                          std::string& error);
    // Forgets every loaded controller and clip.
    static void clearCache();
};

}  // namespace md
