#pragma once
// Code attached to animator states. A controller names the behaviours of a state by class name
// ("behaviours": ["DestroyOnExit"] or [{"type": "DestroyOnExit", "delay": 0.5}]); every animator
// that uses the controller gets its own instance of each, so a behaviour may keep state.
//
//   class DestroyOnExit : public StateMachineBehaviour {
//   public:
//       void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int) override {
//           Destroy(animator.gameObject(), info.length);
//       }
//   };
//   MD_REGISTER_STATE_BEHAVIOUR(DestroyOnExit)
//
// Designer values come from the same entry in the controller when the class has a
// static void describe(StructBuilder<T>&).
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Reflection.h"

namespace md {

class Animator;

// What an animator reports about the state a layer is in.
struct AnimatorStateInfo {
    std::string name;
    // Seconds one pass of the state takes at the state's and the animator's speed (the clip's
    // own length when either speed is 0).
    float length = 0;
    // Clip time over clip length since the state was entered: 0.5 halfway through the first
    // pass, 2.25 a quarter into the third pass of a loop. A clip that does not loop keeps
    // counting past 1 while it holds its last frame.
    float normalizedTime = 0;
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view state) const { return name == state; }
};

class StateMachineBehaviour {
  public:
    virtual ~StateMachineBehaviour() = default;
    // When the state is entered (by a transition, Play, CrossFade, a reset, or the animator
    // starting in its default state).
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) {}
    // Every animation step while the state plays, after its events.
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int layer) {}
    // When the state is left for another (or restarted).
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& info, int layer) {}
};

struct StateBehaviourClass {
    std::string name;
    std::unique_ptr<StateMachineBehaviour> (*create)() = nullptr;
    // Sets designer values from the controller's entry; false with a reason.
    bool (*load)(StateMachineBehaviour& target, const Json& entry, std::string& error) = nullptr;
};

const StateBehaviourClass* findStateBehaviour(std::string_view name);
void registerStateBehaviour(const StateBehaviourClass& cls);

namespace detail {

class NoObjectReferences final : public LoadContext {
  public:
    GameObject* resolveObject(const Json&, std::string& err) override {
        err = "a state behaviour cannot refer to scene objects";
        return nullptr;
    }
};

template <class T>
bool registerStateBehaviourClass(const char* name) {
    StateBehaviourClass cls;
    cls.name = name;
    cls.create = []() -> std::unique_ptr<StateMachineBehaviour> { return std::make_unique<T>(); };
    cls.load = [](StateMachineBehaviour& target, const Json& entry, std::string& err) {
        if constexpr (IsDescribedStruct<T>::value) {
            Json fields = entry;
            fields.erase("type");
            NoObjectReferences ctx;
            return Codec<T>::load(static_cast<T&>(target), fields, ctx, err);
        } else {
            for (auto it = entry.begin(); it != entry.end(); ++it)
                if (it.key() != "type") return err = "unknown field \"" + it.key() + "\"", false;
            return true;
        }
    };
    registerStateBehaviour(cls);
    return true;
}

}  // namespace detail
}  // namespace md

// In the behaviour's .cpp file: MD_REGISTER_STATE_BEHAVIOUR(DestroyOnExit)
#define MD_REGISTER_STATE_BEHAVIOUR(Type)                          \
    [[maybe_unused]] static const bool md_state_behaviour_##Type = \
        ::md::detail::registerStateBehaviourClass<Type>(#Type);
