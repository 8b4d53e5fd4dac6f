#pragma once
// The projectile that enemies and bosses fire at the player. It flies straight at the target it
// picked when it started (or along its own axis on its rigid body), hurts the player or a
// companion it touches, breaks dirt and the enemies' breakable objects, and ends on most contacts.
// In a boss's second phase half of the bullets in flight can change their look, and some turn
// harmless.
#include <string>

#include "engine/core/GameObject.h"

namespace md {

class Rigidbody2D;

class EnemyBullet : public Component {
    MD_COMPONENT(EnemyBullet, Component)
    // The bullet that started last (a melee hurt-box ignores it).
    static Ref<EnemyBullet> instance;

    float speed = 0;             // units per second; an arrow stuck in a wall has 0
    Vec3 direction;              // towards the target, computed at start
    bool allDirection = false;   // flies along its own axis on its rigid body
    bool isPenetrate = false;    // contacts do not end it
    bool noDamage = false;       // shows its impacts but hurts no one
    bool changeToNoDmg = false;  // turns harmless when restyled in the boss's second phase
    bool isUp = false;           // with allDirection: along its up axis, not its right axis
    bool isArrow = false;        // sticks in walls
    bool ignoreBlock = false;    // passes dirt and walls and is never ended by a contact
    bool dontDestroy = false;    // stays when it leaves the screen
    Ref<Rigidbody2D> theRB;
    Ref<GameObject> impactDirtEffect;
    Ref<GameObject> impactEffect;
    Ref<GameObject> newImpactEffect;  // second-phase impact
    std::string newSprite;            // second-phase look; no restyle without it
    bool aimDecoy = false;            // aim at allyDecoy (written by the firing enemy)
    bool aimDecoy2 = false;           // aim at the player's decoy while one is out
    Ref<GameObject> allyDecoy;

    static void describe(ClassBuilder<EnemyBullet>& b);
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnBecameInvisible() override;

    int randomDraw() const { return random; }

  private:
    void impact();
    void leaveTheMuzzle();
    int random = 0;  // 0..9, drawn at start: half of the bullets restyle
};

}  // namespace md
