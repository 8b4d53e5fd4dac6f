#pragma once
// The one component behind explosions, blasts, shock rings, burning patches and freezing fields,
// for both sides. A burst acts in its first twentieth of a second and is gone after 5 s; a
// damage-over-time area ticks once every `dmgSeconds` while its `Duration` lasts. It hurts by the
// tags of what it meets: dirt breaks, enemies, mini bosses and bosses take damage (enemies are
// pushed, stunned, set burning or freezing), and the player and companions are stunned, pushed
// and hurt. The player's own areas (`isPlayer`) never hurt the player or companions; an enemy's
// (`isEnemy`) never hurt enemies, mini bosses or bosses. Areas of the player's skills and
// ultimates carry `isSkill` and `isUlt`, which the Mole's traits strengthen.
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

class CameraController;
class Collider2D;

class DamageArea : public Component {
    MD_COMPONENT(DamageArea, Component)
    // The area that started last.
    static Ref<DamageArea> instance;

    float explosiveRadius = 0;  // splash radius; 0 on a trigger area breaks only the tile touched
    float distanceToBurn = 0;   // a fire area burns the player this close; the grown collider
    float knockbackForce = 0;
    float knockbackDuration = 0;  // push budget, seconds
    float stunDuration = 0;
    float dmgDuration = 0;  // seconds to the next tick (counts down)
    float Duration = 0;     // life left of a damage-over-time area, seconds
    bool isPlayer = false;  // the player's own: never hurts the player or companions
    bool isShake = false;
    bool isShake2 = false;
    bool isShake3 = false;
    bool isDot = false;    // ticks instead of bursting once
    bool isEnemy = false;  // an enemy's: never hurts enemies, mini bosses or bosses
    bool isFireArea = false;
    bool isIceArea = false;
    bool isSkill = false;
    bool isUlt = false;
    int areaDmg = 0;

    static void describe(ClassBuilder<DamageArea>& b);
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

    // Switches the area's circle collider off: it has hit all it meets.
    void SetTrigger();
    void Destroy();
    // The collider grows to the burn distance (animation events of spreading fires).
    void ChangeCollider();
    // Holds the next tick back for a second (animation events).
    void delayAction();
    Routine Knockback(float duration, float force, Ref<GameObject> from, Ref<GameObject> enemy);
    // Opens one damage tick until the next frame.
    Routine DamageEnemy();

    float tickInterval() const { return dmgSeconds_; }
    bool tickOpen() const { return dmgEnemy_; }

  private:
    void breakDirtAround();
    void touchPlayer(GameObject* o, bool fireSpared);
    void touchCompanion(GameObject* o, bool fireSpared);
    void enemyTriggerEnter(GameObject* o);
    void enemyCollisionEnter(GameObject* o);
    void bossTriggerEnter(GameObject* o);
    void bossCollisionEnter(GameObject* o);
    // An open tick on something standing in a damage-over-time area; each target once a tick.
    void tickOn(GameObject* o);
    bool firstThisTick(GameObject* o);
    bool firstEntry(GameObject* o);
    // Whether the area pushes at all (an area without a push starts no push routine).
    bool pushes() const { return knockbackForce != 0 && knockbackDuration > 0; }
    void ignoreContact(GameObject* o);
    void pushAwayFromArea(GameObject* victim);

    Ref<CameraController> camera_;
    float timer1_ = 0;  // the push budget on the player and companions, shared by the whole area
    float dmgSeconds_ = 0;
    bool dmgEnemy_ = false;
    bool dirtBroken_ = false;
    std::vector<Ref<GameObject>> hurtThisTick_;
    std::vector<Ref<GameObject>> entered_;  // each target is hit once on its way in
    std::vector<Collider2D*> overlaps_;
};

}  // namespace md
