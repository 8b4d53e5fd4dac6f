#pragma once
// Plays an animator controller on its object: keeps the parameter values and each layer's current
// state, takes transitions, fires the clips' events and writes the animated properties. The engine
// advances every running animator once per frame, after timed routines and delayed calls and
// before LateUpdate, in scene order (see AnimationSystem).
//
// An animator runs while it is enabled and its object is active. While it does not run, its pose
// stays as it was and no event fires; parameters can still be set. When it runs again it goes
// back to each layer's default state, unless keepStateOnDisable is set (parameters keep their
// values either way).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Component.h"

namespace md {

class AnimatorController;
class AnimationSystem;
struct AnimatorOps;

class Animator : public Component {
    MD_COMPONENT(Animator, Component)
  public:
    // Resource path of the controller: "Guns/Pistol" is
    // assets/animations/Guns/Pistol.controller.json. Writing another path switches controllers
    // (parameters and states start over).
    std::string controller;
    // Keep the current states when the animator stops running (object switched off or animator
    // disabled) instead of starting over in the default states.
    bool keepStateOnDisable = false;
    // Multiplies every state's speed.
    float speed = 1;

    static void describe(ClassBuilder<Animator>& b);

    Animator();
    // A copy carries the designer values; its playback starts afresh.
    Animator(const Animator& other);
    ~Animator() override;

    // Parameters. Naming a parameter the controller does not have, or one of another type, is
    // logged once per name and otherwise ignored (reads give false or 0).
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition that tests it is taken or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // Plays a state from normalizedTime (0: its start) at once. Layer -1: every layer that has a
    // state of that name. An unknown state is logged.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    // Switches to a state starting at normalizedTime. The switch is immediate: the duration is
    // accepted for callers that ask for a blend, but sprite frames cannot be blended.
    void CrossFade(std::string_view state, float duration, int layer = -1,
                   float normalizedTime = 0);
    // Every layer back to its default state at its start, the pose written at once; bindings to
    // child objects and components are looked up again. Parameters keep their values.
    void Rebind();

    // The state a layer is in (empty info without a usable controller).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    std::string currentStateName(int layer = 0) const;
    bool IsName(std::string_view state, int layer = 0) const;
    // Seconds one pass of the current state takes (see AnimatorStateInfo::length).
    float currentStateLength(int layer = 0) const;
    float normalizedTime(int layer = 0) const;
    int layerCount() const;
    // Whether the controller loaded (an unusable one is logged once).
    bool hasController() const;
    // The frame shown by the sprite renderer on this object (or, without one, the first in its
    // children); empty without a renderer.
    std::string currentSpriteName() const;

    // Whether it advances this frame: enabled and the object active.
    bool isRunning() const { return isActiveAndEnabled(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Forgets the runtimes kept from destroyed animators (the controllers are being reloaded).
    static void dropSpareRuntimes();

  private:
    friend class AnimationSystem;
    friend struct AnimatorOps;
    struct Runtime;
    void advance(float dt);
    Runtime& rt() const;
    std::unique_ptr<Runtime> rt_;
    int systemSlot_ = -1;
    std::uint64_t orderKey_ = 0;
};

}  // namespace md
