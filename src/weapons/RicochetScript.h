#pragma once
// A solid projectile that bounces off whatever it hits at a constant speed and dies after
// `totalHit` contacts. It hurts enemies, mini bosses and bosses it bounces off (or, with
// `isSplash`, everything within `explosiveRadius` at each contact), breaks dirt, stops on dirt
// that is a barrier, and never survives being fired from inside a wall.
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

class CameraController;
class CircleCollider2D;
class Gun;
class Rigidbody2D;

class RicochetScript : public Component {
    MD_COMPONENT(RicochetScript, Component)
    // The ricochet whose start hook ran last.
    static Ref<RicochetScript> instance;

    float Speed = 10;
    Ref<Rigidbody2D> theRB;
    bool isSplash = false;  // every contact is an area hit
    bool isExplode = false;
    bool isExplodePlus = false;
    bool isPenetrate = false;
    bool noEffects = false;
    bool isShockwave = false;
    bool isBomb = false;
    bool isFire = false;
    bool isIce = false;
    bool triggerOnKill = false;
    bool triggerOnCrit = false;  // onCritEffect on critical hits
    bool IceOnCrit = false;
    bool FireOnCrit = false;
    float explosiveRadius = 0;
    Ref<GameObject> impactEffect;
    Ref<GameObject> critEffect;
    Ref<GameObject> impactEnemyEffect;
    Ref<GameObject> impactEnemyEffect2;
    Ref<GameObject> impactEnemyEffect3;
    Ref<GameObject> impactDirtEffect;
    Ref<GameObject> invisBlock;
    Ref<GameObject> onKillEffect;
    Ref<GameObject> onCritEffect;
    float gunCritRate = 0;
    float critDamage = 1.5f;
    int bulletDamage = 50;
    int bulletDamage2 = 0;
    int critChance = 0;  // the last critical roll
    int avgDmg = 0;
    int finalDmg = 0;
    Ref<CircleCollider2D> revolverCollider;
    int whatIsBox = 0;
    int counter = 0;
    float knockbackForce = 0;
    float knockbackDuration = 0;
    float stunDuration = 0;
    int totalHit = 3;  // contacts before it dies
    int Hit = 0;       // contacts so far
    Ref<Gun> currentGunData;
    Ref<GameObject> explosive;
    Ref<CameraController> camera;

    static void describe(ClassBuilder<RicochetScript>& b);
    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D* other) override;

    // The impact effect, then gone (animation events, and bullet-proof enemies).
    void DestroyBullet();

  private:
    enum class Area { Enemy, Boss, Other };
    void hitEnemy(GameObject* target);
    void hitBoss(GameObject* target);
    void hitDirt(GameObject* target);
    void areaHit(Area variant);
    bool critRoll();
    void impact();
    void destroyMe();
    std::vector<Collider2D*> overlaps_;
    bool gone_ = false;
};

}  // namespace md
