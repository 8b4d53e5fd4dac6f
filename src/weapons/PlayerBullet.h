#pragma once
// A projectile fired by a player gun. At its start it fixes, once, the two amounts it can deal
// (a normal hit and a critical one) from its own damage range, the gun's and the player's
// critical stats and the player's damage bonus; later changes to the player do not reach bullets
// in flight. It flies straight (or out and back) and resolves what it touches by the target's tag
// and components: enemies take damage and show the number, dirt breaks, walls stop it. How it
// touches depends on its template: a solid collider (collision enter), a trigger (trigger enter,
// and trigger stay for damage-over-time bullets) or a particle system (particle contact).
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

class CameraController;
class CircleCollider2D;
class BossController;
class EnemyController;
class MiniBossController;
class Gun;
class Rigidbody2D;

class PlayerBullet : public Component {
    MD_COMPONENT(PlayerBullet, Component)
    bool isSplash = false;  // the next hit is an area hit; used up by it
    bool isExplode = false;
    bool isExplodePlus = false;  // flies on through killed targets, stops at a survivor
    bool isPenetrate = false;
    bool noEffects = false;
    bool isShockwave = false;  // a trigger bullet that walls do not stop
    bool isBomb = false;
    bool isFire = false;
    bool isIce = false;
    bool isTrigger = false;  // the box collider joins 0.1 s after the start
    bool isSummon = false;
    bool dotDmg = false;  // hits again on every physics step of contact
    bool triggerOnKill = false;
    bool triggerOnCrit = false;
    bool IceOnCrit = false;
    bool FireOnCrit = false;
    // The bullet whose start hook ran last.
    static Ref<PlayerBullet> instance;
    float speed = 7.5f;
    float explosiveRadius = 0;
    Ref<Rigidbody2D> theRB;
    Ref<GameObject> impactEffect;
    Ref<GameObject> critEffect;
    Ref<GameObject> impactEnemyEffect;
    Ref<GameObject> impactEnemyEffect2;
    Ref<GameObject> impactEnemyEffect3;
    Ref<GameObject> impactDirtEffect;
    Ref<GameObject> invisBlock;  // left behind by bomb and summon bullets
    Ref<GameObject> onKillEffect;
    Ref<GameObject> onCritEffect;
    float gunCritRate = 0;  // a fraction; 0 never crits
    float critDamage = 1.5f;
    int bulletDamage = 50;  // upper end of the damage range
    int bulletDamage2 = 0;  // lower end, worked out at the start
    int reducedDmg = 0;
    int critChance =
        0;  // at the start: nonzero lets the player's bonuses apply; then the last roll
    int avgDmg = 0;
    int finalDmg = 0;
    Ref<CircleCollider2D> revolverCollider;
    int whatIsBox = 0;
    int counter = 0;
    float knockbackForce = 0;
    float knockbackDuration = 0;
    float stunDuration = 0;
    float rangeToBlow = 0;
    Ref<Gun> currentGunData;  // the gun whose pierce budget this bullet shares
    Ref<GameObject> explosive;
    Ref<CameraController> camera;
    bool detonate = false;
    bool isReturn = false;  // boomerang
    float length = 0;       // seconds out before a boomerang turns back
    bool returnToPlayer = false;
    bool isSub = false;
    bool isSpawn = false;  // its impact effect needs the player's shared permit
    bool halfPen = false;  // dies when the pierce budget runs out

    static void describe(ClassBuilder<PlayerBullet>& b);
    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnParticleCollision(GameObject* other) override;
    void OnBecameInvisible() override;

    void Enable();
    void DestroyBullet();
    void TurnBack() { returnToPlayer = true; }

    // The lower end of the damage range for an upper end b.
    static int lowerDamage(int b);
    // Whether a roll r (0 to 99) is critical for a bullet rate and the player's rate.
    static bool isCritical(float bulletRate, float playerRate, int r);
    // Player bullets neither meet each other nor the player.
    static void setUpLayers();

  private:
    enum class Hook { Collision, Trigger, Stay, Particle };
    struct AreaRules;

    void collisionEnemy(GameObject* target);
    void collisionDirt(GameObject* target);
    // What every trigger contact does first: the player counts as shooting, an explosive shakes
    // the camera, a piercing shot spends one of its gun's hits.
    void onTriggerContact();
    void triggerEnemy(GameObject* target, bool stay);
    void triggerDirt(GameObject* target);
    void particleEnemy(GameObject* target);
    void particleDirt(GameObject* target);
    void wallHit();

    bool critRoll();
    // One enemy hit decided by `crit`; the bullet's critical effect goes where the caller says.
    void enemyHit(EnemyController& e, bool crit, bool noBlood, Vec3 critAt, float critRot);
    // The same for a mini boss; its own critical effect turns with its crit point.
    void miniBossHit(MiniBossController& m, bool crit, Vec3 critAt, float critRot);
    // The single-target hit after one roll: the touched object's alive enemy and alive mini
    // boss. Returns whether anything was hit.
    bool targetHit(EnemyController* e, MiniBossController* m, bool crit, bool noBlood, Vec3 critAt,
                   float critRot);
    // One boss hit decided by `crit`, with the boss's critical effect at its crit point.
    void bossHit(BossController& b, bool crit, Vec3 critAt, float critRot);
    // The boss touched by a contact: its own hit (or an area hit), and the follow-up effect of a
    // critical one.
    void touchBoss(GameObject* target, Hook hook, Vec3 critAt, bool critOnTarget);
    void burnAndFreeze(EnemyController& e, bool fire, bool ice);
    void stun(EnemyController* e);
    void push(GameObject* target);
    void impact(Vec3 at, bool permitRule);
    void areaHit(Hook hook, const char* tag, GameObject* touched);
    bool spawnPermit();
    void destroyMe();
    void spawn(const Ref<GameObject>& tmpl, Vec3 at, float rot);

    bool turnBackAsked_ = false;
    std::vector<Collider2D*> overlaps_;
};

}  // namespace md
