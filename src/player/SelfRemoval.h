#pragma once
// Small behaviours that move or remove auxiliary objects: a follower glued to its parent, an
// object that goes with its child, a timed removal with an optional effect, and an animator
// state that removes its object once played.
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/GameObject.h"

namespace md {

class FollowParent : public Component {
    MD_COMPONENT(FollowParent, Component)
    bool playerObj = false;  // belongs to the player: a Raccoon dash removes it
    static void describe(ClassBuilder<FollowParent>& b) {
        b.field("playerObj", &FollowParent::playerObj);
    }
    void Update() override;
};

class DestroyParent : public Component {
    MD_COMPONENT(DestroyParent, Component)
    Ref<GameObject> childObject;
    static void describe(ClassBuilder<DestroyParent>& b) {
        b.field("childObject", &DestroyParent::childObject);
    }
    void Update() override;
};

// Removes (or deactivates) its object after countDown seconds, spawning Effect. A breakable one
// (breakTouch) shatters when the boss or one of its parts comes near, and a boss's summon goes
// with the boss.
class DestroyOnTime : public Component {
    MD_COMPONENT(DestroyOnTime, Component)
    float countDown = 0;
    float breakRange = 0;
    float breakRange2 = 0;
    float Timer = 0;
    Ref<GameObject> Effect;
    Ref<GameObject> breakEffect;
    std::vector<Ref<GameObject>> Enemy;
    std::vector<Ref<GameObject>> bossParts;
    bool Deactivate = false;
    bool breakTouch = false;
    bool randomSpawn = false;
    bool matchScale = false;
    bool delWithPlayer = false;
    bool isSummon = false;

    static void describe(ClassBuilder<DestroyOnTime>& b);
    void Start() override;
    void Update() override;
    void CreateEffect();
};

// Removed as soon as a skeleton (with its hit circle on) comes within 2 units, while a boss fights.
class DestroyOnTouch : public Component {
    MD_COMPONENT(DestroyOnTouch, Component)
    bool isParticle = false;
    static constexpr float kReach = 2;
    static void describe(ClassBuilder<DestroyOnTouch>& b) {
        b.field("isParticle", &DestroyOnTouch::isParticle);
    }
    void Update() override;

  private:
    std::vector<GameObject*> found_;
};

class DestroyOnExit : public StateMachineBehaviour {
  public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) override;
};

}  // namespace md
