#pragma once
// The animation step of the frame: advances every running Animator once, in scene order (objects
// in file and spawn order, components in their order on the object). An animator that starts
// running during the step waits for the next frame. A frame delta of 0 (time scale 0) freezes
// every animator.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace md {

class Animator;

class AnimationSystem final : public EngineSystem {
  public:
    // Joins the engine's frame the first time it is asked for (at start-up).
    static AnimationSystem& instance();

    void animate(float dt) override;
    void reset() override;
    // Reads the controllers of a new scene's animators, and of the templates read so far, before
    // anything in it runs: a controller is parsed once per session, and parsing it on an
    // object's first activation (an exit opening, the first enemy shot) was a hitch in play.
    void sceneBuilt(const std::vector<GameObject*>& roots) override;

    // Animators currently running (tests and the benchmark).
    int runningCount() const;

    // Animator bookkeeping.
    void add(Animator* animator);
    void remove(Animator* animator);
    // True the first time a broken controller path is reported this session.
    bool firstReport(const std::string& controllerPath);

  private:
    AnimationSystem() = default;
    void merge();

    std::vector<Animator*> running_;  // scene order; holes are nullptr
    std::vector<Animator*> pending_;  // joined since the last merge
    std::vector<Animator*> merged_;   // room for the merge, kept between frames
    int holes_ = 0;
    bool stepping_ = false;
    std::set<std::string> reported_;
    std::set<const GameObject*> readTemplates_;
    std::set<std::string> readScenes_;
};

}  // namespace md
