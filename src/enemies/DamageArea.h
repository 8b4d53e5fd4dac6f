#pragma once
// A burst that hurts what it touches in its first twentieth of a second and then goes: grenade
// blasts, the shock rings and cracks of the ultimates, the Mole's eruption. It hurts by the tags of
// what it meets: dirt breaks within its radius, enemies are pushed away from the player, stunned
// and damaged, and the player is stunned, pushed and hurt unless the area is the player's own.
// Areas of the player's skills and ultimates carry `isSkill` and `isUlt`, which the Mole's traits
// strengthen.
#include "engine/core/GameObject.h"

namespace md {

class CameraController;

class DamageArea : public Component {
    MD_COMPONENT(DamageArea, Component)
    // The area that started last.
    static Ref<DamageArea> instance;

    float explosiveRadius = 0;  // dirt within it breaks; 0 breaks only the tile touched
    float knockbackForce = 0;
    float knockbackDuration = 0;
    float stunDuration = 0;
    bool isPlayer = false;  // the player's own: never hurts the player
    bool isShake = false;
    bool isShake2 = false;
    bool isShake3 = false;
    bool isEnemy = false;  // an enemy's: never hurts enemies
    bool isSkill = false;
    bool isUlt = false;
    int areaDmg = 0;

    static void describe(ClassBuilder<DamageArea>& b);
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;

    // Switches the area's circle collider off: it has hit all it meets.
    void SetTrigger();
    void Destroy();
    Routine Knockback(float duration, float force, Ref<GameObject> from, Ref<GameObject> enemy);

  private:
    void breakDirt(GameObject* touched);

    Ref<CameraController> camera_;
    float timer1_ = 0;  // the push budget on the player, shared by the whole area
    bool dirtBroken_ = false;
    bool switchOffQueued_ = false;
};

}  // namespace md
