/*
 * Rolls a player bullet's damage when it starts, steers it each frame and turns its contacts into
 * damage, effects and status. Start fixes avgDmg and finalDmg; the solid, trigger, stay and
 * particle hooks then sort the touched object by tag and hit it directly or, for a splash bullet,
 * may hand over to areaHit, which clears isSplash so that later contacts are direct. Both ways end
 * in enemyHit, miniBossHit or bossHit, which pick the amount by a critical roll. Bullets of one
 * gun share its bulletHealth: piercing trigger contacts spend it, walls refill it, and Update ends
 * halfPen bullets once it is gone.
 */
#include "weapons/PlayerBullet.h"

#include <string>

#include "bosses/BossController.h"
#include "bosses/MiniBossController.h"
#include "enemies/EnemyController.h"
#include "enemies/IgnoreWall.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/CameraController.h"
#include "player/GhostEffect.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "progression/ArtifactManager.h"
#include "run/GameRules.h"
#include "weapons/Gun.h"
#include "world/DestructibleTile.h"

namespace md {

// Holds the bullet whose Start ran last, so with several in flight it says nothing about the
// others.
Ref<PlayerBullet> PlayerBullet::instance;

namespace {

constexpr float kReturnDistance = 1;
// Seconds before Start's delayed call switches on the box collider of an isTrigger bullet.
constexpr float kTriggerDelay = 0.1f;
constexpr float kDamageArtifactBonus = 0.15f;

PlayerController* player() {
    return PlayerController::instance.get();
}

Vec2 flat(Vec3 v) {
    return {v.x, v.y};
}

// A missing object counts as inactive, so an enemy without an ice effect can still be set burning,
// and the other way round.
bool activeSelf(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g && g->activeSelf();
}

}  // namespace

// Which options an area hit takes, by the hook and the tag that started it.
struct PlayerBullet::AreaRules {
    bool stun;          // stun before each enemy hit
    bool aliveEnemies;  // only enemies still alive are hit
    bool stopEnemies;   // an explode-plus bullet stops at an enemy that survives
    bool onCrit;        // onCritEffect at the touched object on critical hits
};

// The names are the keys for data and delayed calls: the op names "Enable" and "TurnBack" must
// match the strings given to Invoke in Start and Update, or those calls find nothing.
void PlayerBullet::describe(ClassBuilder<PlayerBullet>& b) {
    b.field("isSplash", &PlayerBullet::isSplash)
        .field("isExplode", &PlayerBullet::isExplode)
        .field("isExplodePlus", &PlayerBullet::isExplodePlus)
        .field("isPenetrate", &PlayerBullet::isPenetrate)
        .field("noEffects", &PlayerBullet::noEffects)
        .field("isShockwave", &PlayerBullet::isShockwave)
        .field("isBomb", &PlayerBullet::isBomb)
        .field("isFire", &PlayerBullet::isFire)
        .field("isIce", &PlayerBullet::isIce)
        .field("isTrigger", &PlayerBullet::isTrigger)
        .field("isSummon", &PlayerBullet::isSummon)
        .field("dotDmg", &PlayerBullet::dotDmg)
        .field("triggerOnKill", &PlayerBullet::triggerOnKill)
        .field("triggerOnCrit", &PlayerBullet::triggerOnCrit)
        .field("IceOnCrit", &PlayerBullet::IceOnCrit)
        .field("FireOnCrit", &PlayerBullet::FireOnCrit)
        .field("speed", &PlayerBullet::speed)
        .field("explosiveRadius", &PlayerBullet::explosiveRadius)
        .field("theRB", &PlayerBullet::theRB)
        .field("impactEffect", &PlayerBullet::impactEffect)
        .field("critEffect", &PlayerBullet::critEffect)
        .field("impactEnemyEffect", &PlayerBullet::impactEnemyEffect)
        .field("impactEnemyEffect2", &PlayerBullet::impactEnemyEffect2)
        .field("impactEnemyEffect3", &PlayerBullet::impactEnemyEffect3)
        .field("impactDirtEffect", &PlayerBullet::impactDirtEffect)
        .field("invisBlock", &PlayerBullet::invisBlock)
        .field("onKillEffect", &PlayerBullet::onKillEffect)
        .field("onCritEffect", &PlayerBullet::onCritEffect)
        .field("gunCritRate", &PlayerBullet::gunCritRate)
        .field("critDamage", &PlayerBullet::critDamage)
        .field("bulletDamage", &PlayerBullet::bulletDamage)
        .field("bulletDamage2", &PlayerBullet::bulletDamage2)
        .field("reducedDmg", &PlayerBullet::reducedDmg)
        .field("critChance", &PlayerBullet::critChance)
        .field("avgDmg", &PlayerBullet::avgDmg)
        .field("finalDmg", &PlayerBullet::finalDmg)
        .field("revolverCollider", &PlayerBullet::revolverCollider)
        .field("whatIsBox", &PlayerBullet::whatIsBox)
        .field("counter", &PlayerBullet::counter)
        .field("knockbackForce", &PlayerBullet::knockbackForce)
        .field("knockbackDuration", &PlayerBullet::knockbackDuration)
        .field("stunDuration", &PlayerBullet::stunDuration)
        .field("rangeToBlow", &PlayerBullet::rangeToBlow)
        .field("currentGunData", &PlayerBullet::currentGunData)
        .field("explosive", &PlayerBullet::explosive)
        .field("camera", &PlayerBullet::camera)
        .field("detonate", &PlayerBullet::detonate)
        .field("isReturn", &PlayerBullet::isReturn)
        .field("length", &PlayerBullet::length)
        .field("returnToPlayer", &PlayerBullet::returnToPlayer)
        .field("isSub", &PlayerBullet::isSub)
        .field("isSpawn", &PlayerBullet::isSpawn)
        .field("halfPen", &PlayerBullet::halfPen)
        .op("Enable", &PlayerBullet::Enable)
        .op("DestroyBullet", &PlayerBullet::DestroyBullet)
        .op("TurnBack", &PlayerBullet::TurnBack);
}

// Gives the other bound of the damage range, with a milder cut for stronger bullets. The steps
// make the result jump at the limits: 50 gives 28 (50 / 1.8 = 27.8), 51 gives 34, 150 gives 100
// and 151 gives 126.
int PlayerBullet::lowerDamage(int b) {
    const float f = static_cast<float>(b);
    if (b <= 50) return math::roundHalfEven(f / 1.8f);
    if (b <= 150) return math::roundHalfEven(f / 1.5f);
    return math::roundHalfEven(f / 1.2f);
}

// A bullet rate of 0 rules out critical hits whatever the player's rate is. Otherwise the rates
// add up as fractions and are compared as a percentage: 0.25 + 0.25 makes 50, so a roll of 50 is
// critical and 51 is not.
bool PlayerBullet::isCritical(float bulletRate, float playerRate, int r) {
    return bulletRate != 0 && (bulletRate + playerRate) * 100 >= static_cast<float>(r);
}

// The ignored pairs belong to the layers, not to one bullet, so this holds for everything on them:
// shots neither block each other nor hit the player who fired them.
void PlayerBullet::setUpLayers() {
    Physics2D::IgnoreLayerCollision(rules::kPlayerBulletLayer, rules::kPlayerBulletLayer);
    Physics2D::IgnoreLayerCollision(rules::kPlayerBulletLayer, rules::kPlayerLayer);
}

// ---- start and flight ----

void PlayerBullet::Start() {
    instance = this;
    // This reads the gun whose start hook ran last, which need not be the gun in hand looked up
    // below.
    if (Gun* g = Gun::instance.get()) explosive = g->explosive;
    // Whatever the data put in bulletDamage2 is replaced here. For a positive bulletDamage the
    // result is at most that value, so the bounds reach the draws below in reversed order.
    bulletDamage2 = lowerDamage(bulletDamage);

    PlayerController* p = player();
    Gun* hand = p ? p->gunInHand() : nullptr;
    currentGunData = hand;
    if (GameObject* cam = FindWithTag("MainCamera")) camera = cam->GetComponent<CameraController>();

    // Here critChance still holds its starting value and acts as a switch: 0 in it or in
    // critDamage keeps the player's bonuses out. critRoll later overwrites the field with its
    // rolls, so this test has to come before the first hit. The bonuses are added to the bullet's
    // own fields, and a second run would add them twice.
    if (critChance != 0 && critDamage != 0 && p) {
        if (hand && hand->isRifle) {
            gunCritRate += p->gunCrit2;
            critDamage += p->critDmg2;
        } else {
            gunCritRate += p->gunCrit1;
            critDamage += p->critDmg1;
        }
    }
    if (isTrigger) Invoke("Enable", kTriggerDelay);

    // Shots that leave after the player died vanish at once.
    if (PlayerHealth* h = PlayerHealth::instance.get(); h && h->currentHealth < 1) {
        // Leaving here skips the damage rolls, so avgDmg and finalDmg keep their starting values.
        destroyMe();
        return;
    }

    // The draw helper swaps reversed bounds, so both lie in the range (equal bounds give that
    // value).
    const int d = Random::Range(bulletDamage, bulletDamage2);
    // The second draw is used only for the player's bonus, so base and bonus vary independently.
    // With d = 40, e = 40, playerDamage 0.5 and critDamage 2, avgDmg is 60 and finalDmg 120.
    const int e = Random::Range(bulletDamage, bulletDamage2);
    const float bonus = p ? p->playerDamage : 0;
    avgDmg = math::roundHalfEven(bonus * static_cast<float>(e) + static_cast<float>(d));
    finalDmg = math::roundHalfEven(critDamage * static_cast<float>(avgDmg));
    // finalDmg was derived before avgDmg is raised, so each gets the artifact's 15 percent exactly
    // once: 60 becomes 69 and 120 becomes 138.
    if (ArtifactManager* a = ArtifactManager::instance.get(); a && a->hasDmg) {
        avgDmg += math::roundHalfEven(static_cast<float>(avgDmg) * kDamageArtifactBonus);
        finalDmg += math::roundHalfEven(static_cast<float>(finalDmg) * kDamageArtifactBonus);
    }

    // A sub weapon's bullet spends the sub weapon's pierce budget (the rifle test above used the
    // gun in hand).
    if (isSub && hand)
        if (GameObject* sub = hand->subGun.get())
            if (Gun* subGun = sub->GetComponent<Gun>()) currentGunData = subGun;
}

// The velocity is set anew each frame, so a change of speed, rotation or returnToPlayer shows at
// once and outside forces on the bullet do not last. The range and pierce checks below run even in
// a frame in which the bullet has already asked to be destroyed.
void PlayerBullet::Update() {
    PlayerController* p = player();
    GameObject* pl = p ? p->gameObject() : nullptr;
    Rigidbody2D* rb = theRB.get();
    const Vec3 here = transform().position();

    // Asking once is enough: every later request would land after the first one anyway.
    if (isReturn && !turnBackAsked_) {
        turnBackAsked_ = true;
        Invoke("TurnBack", length);
    }
    if (returnToPlayer && pl) {
        const Vec2 to = flat(pl->transform().position() - here);
        const float dist = to.magnitude();
        // The direction is scaled by speed / dist to keep the speed constant; at almost no
        // distance there is no direction to divide out, so the bullet stands still and the
        // distance test below ends it.
        if (rb) rb->setVelocity(dist > 0.00001f ? to * (speed / dist) : Vec2{});
        if (dist <= kReturnDistance) destroyMe();
    } else if (rb) {
        rb->setVelocity(transform().right() * speed);
    }

    // The budget belongs to the gun, so one bullet's contacts can end another. Only
    // onTriggerContact lowers it, and the bullet goes at its next Update rather than during the
    // contact. Both the bullet and its gun must pierce or explode, and halfPen must be set.
    if (Gun* g = currentGunData.get())
        if (g->bulletHealth <= 0 && (isPenetrate || isExplode) &&
            (g->isPenetrate || g->isExplode) && halfPen)
            destroyMe();

    if (pl && (isBomb || isExplodePlus || isSummon) &&
        math::distance(here, pl->transform().position()) > rangeToBlow) {
        // Each flag is cleared before its spawn, or the block would appear again every frame
        // beyond the range. The bullet itself flies on, and a bullet with several flags spawns one
        // block for each.
        if (isBomb) {
            isBomb = false;
            spawn(invisBlock, here, transform().rotation());
        }
        if (isExplodePlus) {
            // Clearing this flag also changes later contacts: without it, a solid bullet that does
            // not pierce is destroyed by the next enemy or dirt it hits.
            isExplodePlus = false;
            spawn(invisBlock, here, 0);
        }
        if (isSummon) {
            isSummon = false;
            spawn(invisBlock, here, 0);
        }
    }

    // A burrowing Mole's beams go out.
    if (dotDmg && p && p->isMole && p->activeMoveSpeed == p->dashSpeed &&
        gameObject()->name.find("Laser") != std::string::npos) {
        if (Animator* a = GetComponent<Animator>()) a->setEnabled(false);
        destroyMe();
    }
}

// A bullet that leaves the view ends without an impact effect and without refilling the gun's
// pierce budget.
void PlayerBullet::OnBecameInvisible() {
    destroyMe();
}

void PlayerBullet::Enable() {
    if (BoxCollider2D* box = GetComponent<BoxCollider2D>()) box->setEnabled(true);
}

// Unlike destroyMe alone, this shows the impact effect first, subject to the spawn permit for
// isSpawn bullets.
void PlayerBullet::DestroyBullet() {
    impact(transform().position(), true);
    destroyMe();
}

// ---- building blocks ----

void PlayerBullet::spawn(const Ref<GameObject>& tmpl, Vec3 at, float rot) {
    // An unset template is skipped silently, so callers pass optional effects without testing
    // them.
    if (GameObject* t = tmpl.get()) Instantiate(t, at, rot);
}

// Callers keep using the bullet after this: the splash branch of OnCollisionEnter2D runs areaHit
// next, and areaHit goes on through its list. Destruction must therefore not free the object
// within the call.
void PlayerBullet::destroyMe() {
    Destroy(gameObject());
}

// Takes the permit as it tests it. The flag sits on the player and is shared by all bullets, so of
// several isSpawn bullets landing together only the first shows its effect, until the flag is
// raised again. Without a player there is no permit.
bool PlayerBullet::spawnPermit() {
    PlayerController* p = player();
    if (!p || !p->canSpawnEffect) return false;
    p->canSpawnEffect = false;
    return true;
}

// Each call draws again and stores the roll in critChance, so a caller must keep the result for
// one hit instead of asking twice; otherwise the damage and the effects could disagree.
bool PlayerBullet::critRoll() {
    critChance = Random::Range(0, 100);
    const PlayerController* p = player();
    return isCritical(gunCritRate, p ? p->playerCritRate : 0, critChance);
}

// Does not look at the enemy's health; callers decide whether a dead one may be hit. A critical
// hit shows two effects, the bullet's own at critAt and the enemy's at its critPoint, and uses the
// other damage popup.
void PlayerBullet::enemyHit(EnemyController& e, bool crit, bool noBlood, Vec3 critAt,
                            float critRot) {
    const int amount = crit ? finalDmg : avgDmg;
    if (noBlood)
        e.DamageEnemyNoBlood(amount);
    else
        e.DamageEnemy(amount);
    if (!crit) {
        e.DamagePop(amount);
        return;
    }
    spawn(critEffect, critAt, critRot);
    if (GameObject* point = e.critPoint.get())
        spawn(e.critEffect, point->transform().position(), 0);
    e.DamagePop2(amount);
}

void PlayerBullet::miniBossHit(MiniBossController& m, bool crit, Vec3 critAt, float critRot) {
    const int amount = crit ? finalDmg : avgDmg;
    m.DamageEnemy(amount);
    if (!crit) {
        m.DamagePop(amount);
        return;
    }
    spawn(critEffect, critAt, critRot);
    if (GameObject* point = m.critPoint.get())
        spawn(m.critEffect, point->transform().position(), point->transform().rotation());
    m.DamagePop2(amount);
}

// Both health values are read before any damage is dealt, so the result means that something
// living was hit, even if the hit killed it. An object with both components takes both hits on the
// same critical roll.
bool PlayerBullet::targetHit(EnemyController* e, MiniBossController* m, bool crit, bool noBlood,
                             Vec3 critAt, float critRot) {
    const bool enemy = e && e->health > 0;
    const bool miniBoss = m && m->health > 0;
    if (enemy) enemyHit(*e, crit, noBlood, critAt, critRot);
    if (miniBoss) miniBossHit(*m, crit, critAt, critRot);
    return enemy || miniBoss;
}

void PlayerBullet::bossHit(BossController& b, bool crit, Vec3 critAt, float critRot) {
    const int amount = crit ? finalDmg : avgDmg;
    b.TakeDamage(amount);
    if (!crit) {
        b.DamagePop(amount);
        return;
    }
    spawn(critEffect, critAt, critRot);
    if (GameObject* point = b.critPoint.get())
        spawn(b.critEffect, point->transform().position(), point->transform().rotation());
    b.DamagePop2(amount);
}

// A splash bullet deals its area hit instead of a direct one, except for particles, which always
// hit directly. The boss is looked up through the parents, so a tagged child collider counts for
// its boss. The roll happens only once a boss is found.
void PlayerBullet::touchBoss(GameObject* target, Hook hook, Vec3 critAt, bool critOnTarget) {
    if (isSplash && hook != Hook::Particle) {
        areaHit(hook, "Boss", target);
        return;
    }
    BossController* b = target->GetComponentInParent<BossController>();
    if (!b) return;
    const bool crit = critRoll();
    const float rot = transform().rotation();
    bossHit(*b, crit, critAt, hook == Hook::Trigger ? 0 : rot);
    if (crit && critOnTarget) spawn(onCritEffect, target->transform().position(), rot);
}

// A burning enemy cannot be frozen, nor a frozen one set burning.
void PlayerBullet::burnAndFreeze(EnemyController& e, bool fire, bool ice) {
    // Fire is tried first, so when both are asked for and neither is active, the flame lights and
    // then blocks the ice. A caller that wants ice to win must make two calls, ice first.
    if (fire && e.flameEffect.get() && !activeSelf(e.iceEffect)) e.flameEffect->SetActive(true);
    if (ice && e.iceEffect.get() && !activeSelf(e.flameEffect)) e.iceEffect->SetActive(true);
}

void PlayerBullet::stun(EnemyController* e) {
    if (e && stunDuration != 0) e->Stunned(stunDuration);
}

// Pushes the target away from the player, not from the bullet. The count rounds up: a duration of
// 0.25 with a delta of 0.1 passes at 0, 0.1 and 0.2, so three forces are applied as one, and a
// knockbackForce of 4 gives 12.
void PlayerBullet::push(GameObject* target) {
    // One force per frame delta that fits into the push's length, all at once. A delta of 0 (a
    // paused game) would never add up to the length, so it pushes nothing.
    const float dt = Time::deltaTime();
    if (dt <= 0 || knockbackDuration <= 0 || !target) return;
    Rigidbody2D* rb = target->GetComponent<Rigidbody2D>();
    PlayerController* p = player();
    if (!rb || !p) return;
    int times = 0;
    for (float sum = 0; sum < knockbackDuration; sum += dt) {
        ++times;
        if (sum + dt == sum) break;  // a delta too small to count up any further
    }
    const Vec2 to = flat(target->transform().position() - p->transform().position());
    const float len = to.magnitude();
    // A target right on top of the player has no direction to be pushed in, and dividing by its
    // length would fail.
    if (len <= 0.00001f) return;
    rb->AddForce(to * (knockbackForce * static_cast<float>(times) / len));
}

void PlayerBullet::impact(Vec3 at, bool permitRule) {
    if (!impactEffect.get()) return;
    // The permit is asked for last, after the template check, so that a bullet without an impact
    // effect does not use it up for the others.
    if (permitRule && isSpawn && !spawnPermit()) return;
    spawn(impactEffect, at, 0);
}

// Hits everything within explosiveRadius, with options chosen by hook and tag; an empty tag stands
// for walls and other objects. The touched object gets no special treatment in the damage, since
// it is hit only if the circle finds it, and serves just as the place for onCritEffect.
void PlayerBullet::areaHit(Hook hook, const char* tag, GameObject* touched) {
    // The values are positional, in the order stun, aliveEnemies, stopEnemies, onCrit; reordering
    // the fields of AreaRules would silently change every row.
    static constexpr AreaRules kCollisionEnemy{false, true, true, false};
    static constexpr AreaRules kCollisionOther{false, true, false, false};
    static constexpr AreaRules kCollisionBoss{false, false, false, false};
    static constexpr AreaRules kTriggerTargets{true, false, true, true};
    static constexpr AreaRules kTriggerEnemy{true, true, true, true};
    static constexpr AreaRules kTriggerOther{false, false, false, false};
    static constexpr AreaRules kStayEnemy{true, true, true, false};
    static constexpr AreaRules kStayBoss{true, false, true, false};
    static constexpr AreaRules kParticle{true, false, true, false};
    const std::string_view t = tag;
    AreaRules rules{};
    switch (hook) {
        case Hook::Collision:
            rules = t == "Enemy" ? kCollisionEnemy : t == "Boss" ? kCollisionBoss : kCollisionOther;
            break;
        case Hook::Trigger:
            rules = t == "Enemy"                 ? kTriggerEnemy
                    : t == "Boss" || t == "Dirt" ? kTriggerTargets
                                                 : kTriggerOther;
            break;
        case Hook::Stay:
            rules = t == "Enemy" ? kStayEnemy : kStayBoss;
            break;
        case Hook::Particle:
            rules = kParticle;
            break;
    }

    // Mini bosses have rules of their own: whether only living ones are hit, whether an
    // explode-plus bullet stops at one that survives, and the critical effect at the touched
    // object.
    struct {
        bool alive, stop, onCrit;
    } miniRules{};
    switch (hook) {
        case Hook::Collision:
            // The values are alive, stop and onCrit. A solid hit on "Dirt" gives true, true,
            // false: only living mini bosses are hit, and an explode-plus bullet ends at one that
            // survives. On "Enemy" the first turns false, and on a wall the second does.
            miniRules = {t != "Enemy" && t != "Boss", !t.empty(), false};
            break;
        case Hook::Trigger:
            // Dirt shares its enemy rules with "Boss", including onCrit, so it has to be excluded
            // here to keep mini bosses from triggering the effect.
            miniRules = {t == "Enemy", !t.empty(), rules.onCrit && t != "Dirt"};
            break;
        case Hook::Stay:
            miniRules = {t == "Enemy", true, false};
            break;
        case Hook::Particle:
            miniRules = {false, true, false};
            break;
    }

    // Cleared before any damage is dealt, so a bullet splashes once; if it survives, its later
    // contacts take the direct branches.
    isSplash = false;
    const Vec3 here = transform().position();
    const float rot = transform().rotation();
    Physics2D::OverlapCircleAll(flat(here), explosiveRadius, overlaps_, Physics2D::AllLayers);
    // Damage may spawn effects and drops with colliders of their own; the list is this hit's.
    for (std::size_t i = 0; i < overlaps_.size(); ++i) {
        Collider2D* c = overlaps_[i];
        GameObject* o = c ? c->gameObject() : nullptr;
        if (!o) continue;
        if (DestructibleTile* tile = o->GetComponent<DestructibleTile>()) tile->BulletCollide();
        EnemyController* e = o->GetComponent<EnemyController>();
        if (e && (!rules.aliveEnemies || e->health > 0)) {
            // The stun comes before the damage, so it reaches the enemy even when this hit kills
            // it.
            if (rules.stun) stun(e);
            // Every target gets its own roll, so one blast can be critical for some and not for
            // others.
            const bool crit = critRoll();
            enemyHit(*e, crit, hook == Hook::Particle, here, rot);
            if (crit && rules.onCrit && touched)
                spawn(onCritEffect, touched->transform().position(), rot);
            // The health is read after the damage: an explode-plus bullet passes through what it
            // kills and ends at what survives. The loop still goes on to the remaining colliders.
            if (isExplodePlus && rules.stopEnemies && e->health > 0) destroyMe();
        }
        if (MiniBossController* m = o->GetComponent<MiniBossController>();
            m && (!miniRules.alive || m->health > 0)) {
            const bool crit = critRoll();
            miniBossHit(*m, crit, here, rot);
            if (crit && miniRules.onCrit && touched)
                spawn(onCritEffect, touched->transform().position(), rot);
            if (isExplodePlus && miniRules.stop && m->health > 0) destroyMe();
        }
        // Only a solid bullet's blast reaches a boss, and not while it dodges through a dash.
        BossController* b = hook == Hook::Collision ? o->GetComponent<BossController>() : nullptr;
        const GhostEffect* dash = b ? b->ghostEffect.get() : nullptr;
        // A dodge needs an active dash without noDodge; a boss with no ghost effect can be hit at
        // any time.
        if (b && !(dash && dash->isActive && !dash->noDodge)) {
            bossHit(*b, critRoll(), here, rot);
            if (isExplodePlus && b->currentHealth > 0) destroyMe();
        }
    }
}

// ---- contacts ----

void PlayerBullet::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* target = collision.gameObject;
    if (!target) return;
    PlayerController* p = player();
    if (isExplode)
        if (CameraController* cam = camera.get()) cam->camShake();
    // Contacts from the solid and trigger hooks set this flag on the player; particle contacts do
    // not.
    if (p) p->isShooting = true;
    // The reference came from the gun and may name the shared template. Only a live copy in the
    // scene may be destroyed, since later bullets still need the template.
    if (GameObject* ex = explosive.get(); ex && !ex->isTemplate() && ex->activeInHierarchy())
        Destroy(ex);

    const Vec3 here = transform().position();
    if (target->CompareTag("Enemy")) {
        collisionEnemy(target);
    } else if (target->CompareTag("Boss")) {
        impact(here, true);
        touchBoss(target, Hook::Collision, here, triggerOnCrit);
        // Only piercing saves a solid bullet here; unlike with enemies, isExplodePlus alone does
        // not.
        if (!isPenetrate) destroyMe();
    } else if (target->CompareTag("Dirt")) {
        collisionDirt(target);
    } else if (isSplash) {
        // Spawned directly instead of through impact, so the blast shows its effect even when an
        // isSpawn bullet would get no permit.
        spawn(impactEffect, here, 0);
        destroyMe();
        areaHit(Hook::Collision, "", target);
    } else {
        impact(here, true);
        destroyMe();
    }
}

void PlayerBullet::collisionEnemy(GameObject* target) {
    const Vec3 here = transform().position();
    const float rot = transform().rotation();
    EnemyController* e = target->GetComponent<EnemyController>();
    if (e) {
        // The kill is predicted before any damage, from the normal amount only: avgDmg 60 against
        // health 60 triggers the effect, while a critical hit that kills from a higher health does
        // not.
        if (triggerOnKill && avgDmg >= e->health)
            spawn(onKillEffect, target->transform().position(), target->transform().rotation());
        burnAndFreeze(*e, isFire, isIce);
    }
    impact(here, true);
    stun(e);
    push(target);
    if (isSplash) {
        areaHit(Hook::Collision, "Enemy", target);
    } else {
        const bool crit = critRoll();
        // Read before targetHit, which may bring the health to 0: the critical effects below
        // belong to an enemy that was alive when struck. It also proves that e is set when it is
        // used there.
        const bool enemyAlive = e && e->health > 0;
        // targetHit deals the damage, so it has to stand before crit in this condition; the other
        // way round, normal hits would be skipped.
        if (targetHit(e, target->GetComponent<MiniBossController>(), crit, false, here, rot) &&
            crit) {
            if (triggerOnCrit)
                spawn(onCritEffect, target->transform().position(), target->transform().rotation());
            if (enemyAlive) {
                // Two calls, ice first, so with both flags set ice wins over fire, unless the
                // enemy was already burning.
                burnAndFreeze(*e, false, IceOnCrit);
                burnAndFreeze(*e, FireOnCrit, false);
            }
        }
    }
    if (!isPenetrate && !isExplodePlus) destroyMe();
}

void PlayerBullet::collisionDirt(GameObject* target) {
    DestructibleTile* tile = target->GetComponent<DestructibleTile>();
    // Shop goods leave the bullet and the tile untouched: no effect, no damage, and the bullet is
    // not destroyed.
    if (tile && tile->isShopItem) return;
    const Vec3 here = transform().position();
    impact(here, true);
    if (isSplash) {
        areaHit(Hook::Collision, "Dirt", target);
    } else {
        // Only without a splash, because areaHit already calls BulletCollide on the tiles it finds
        // and this one would be struck twice.
        if (tile) tile->BulletCollide();
        spawn(impactDirtEffect, here, transform().rotation());
    }
    if (!isPenetrate && !isExplodePlus) destroyMe();
}

// Runs before the tag is looked at, so a piercing bullet also pays for walls, dirt and shop goods.
// With a budget of 3 shared by two bullets, two contacts by one and one by the other bring it to
// 0, and Update then ends whichever are halfPen.
void PlayerBullet::onTriggerContact() {
    if (PlayerController* p = player()) p->isShooting = true;
    if (isExplode)
        if (CameraController* cam = camera.get()) cam->camShake();
    if (isPenetrate)
        if (Gun* g = currentGunData.get()) g->bulletHealth -= 1;
}

// Enemies, bosses and dirt do not stop a trigger bullet by themselves; it ends at a wall, when the
// pierce budget runs out or, if it is explode-plus, at a survivor of its area hit.
void PlayerBullet::OnTriggerEnter2D(Collider2D* other) {
    GameObject* target = other ? other->gameObject() : nullptr;
    if (!target) return;
    onTriggerContact();

    if (target->CompareTag("Enemy")) {
        triggerEnemy(target, false);
    } else if (target->CompareTag("Boss")) {
        touchBoss(target, Hook::Trigger,
                  dotDmg ? target->transform().position() : transform().position(), true);
        // A damage-over-time bullet shows its impact at the boss instead of at its own position,
        // unless isSpawn is set.
        const Vec3 at =
            isSpawn || !dotDmg ? transform().position() : target->transform().position();
        impact(at, true);
    } else if (target->CompareTag("Dirt")) {
        triggerDirt(target);
    } else {
        // The area hit must come before wallHit, which ends the bullet.
        if (isSplash) areaHit(Hook::Trigger, "", target);
        if (!dotDmg) impact(transform().position(), true);
        wallHit();
    }
}

// Only damage-over-time bullets act here, and every stay contact is a full hit with its own roll
// and pierce cost. Dirt has no branch and counts as a wall, so such a bullet needs isShockwave or
// an IgnoreWall component to outlast it.
void PlayerBullet::OnTriggerStay2D(Collider2D* other) {
    if (!dotDmg) return;
    GameObject* target = other ? other->gameObject() : nullptr;
    if (!target) return;
    onTriggerContact();

    if (target->CompareTag("Enemy")) {
        triggerEnemy(target, true);
    } else if (target->CompareTag("Boss")) {
        touchBoss(target, Hook::Stay, target->transform().position(), false);
        impact(target->transform().position(), false);
    } else {
        wallHit();
    }
}

// Serves both the first touch and the stay contacts. With stay set, onKillEffect and onCritEffect
// are left out, so they do not repeat for as long as the contact lasts.
void PlayerBullet::triggerEnemy(GameObject* target, bool stay) {
    const Vec3 here = transform().position();
    const Vec3 there = target->transform().position();
    const float rot = transform().rotation();
    EnemyController* e = target->GetComponent<EnemyController>();
    if (e) {
        if (!stay && triggerOnKill && avgDmg >= e->health) spawn(onKillEffect, there, rot);
        burnAndFreeze(*e, isFire, isIce);
    }
    stun(e);
    push(target);
    if (isSplash) {
        areaHit(stay ? Hook::Stay : Hook::Trigger, "Enemy", target);
    } else {
        const bool crit = critRoll();
        // targetHit must come first here too, as it does the damage. A lasting bullet puts its
        // critical effect at the enemy, any other at itself.
        if (targetHit(e, target->GetComponent<MiniBossController>(), crit, false,
                      stay || dotDmg ? there : here, 0) &&
            crit && !stay)
            spawn(onCritEffect, there, rot);
    }
    // Stay contacts pass false, so they neither wait for the spawn permit nor use it up.
    if (stay)
        impact(there, false);
    else if (isSpawn)
        impact(here, true);
    else
        impact(dotDmg ? there : here, true);
}

void PlayerBullet::triggerDirt(GameObject* target) {
    DestructibleTile* tile = target->GetComponent<DestructibleTile>();
    if (tile && tile->isShopItem) return;
    if (isSplash) {
        areaHit(Hook::Trigger, "Dirt", target);
        return;
    }
    if (tile) tile->BulletCollide();
    // The two effects appear only as a pair: if either template is unset, neither is shown. They
    // bypass the spawn permit.
    if (impactDirtEffect.get() && impactEffect.get() && !dotDmg) {
        spawn(impactEffect, transform().position(), 0);
        spawn(impactDirtEffect, transform().position(), transform().rotation());
    }
}

// Walls and everything else stop trigger bullets (shockwaves and wall-proof shots excepted); the
// gun's pierce budget refills for the next volley.
void PlayerBullet::wallHit() {
    // Returning here also skips the refill, so bullets that ignore walls never restore the budget
    // they spend.
    if (isShockwave || GetComponent<IgnoreWall>()) return;
    destroyMe();
    // The refill reaches the gun's other bullets still in flight as well, since the budget is
    // shared.
    if (Gun* g = currentGunData.get()) g->bulletHealth = g->initBulletHealth;
}

// Particle contacts skip onTriggerContact, so they cost no pierce budget and shake no camera.
// Hitting an enemy does not end the bullet either, apart from an explode-plus splash that leaves a
// survivor.
void PlayerBullet::OnParticleCollision(GameObject* other) {
    if (!other) return;
    if (other->CompareTag("Skeleton")) destroyMe();
    if (other->CompareTag("Enemy")) {
        particleEnemy(other);
    } else if (other->CompareTag("Dirt")) {
        particleDirt(other);
    }
    if (other->CompareTag("Boss")) touchBoss(other, Hook::Particle, transform().position(), false);
}

void PlayerBullet::particleEnemy(GameObject* target) {
    const Vec3 here = transform().position();
    EnemyController* e = target->GetComponent<EnemyController>();
    if (e) burnAndFreeze(*e, isFire, isIce);
    stun(e);
    push(target);
    if (isSplash) {
        areaHit(Hook::Particle, "Enemy", target);
    } else {
        const bool crit = critRoll();
        // The fourth argument selects the damage call without blood, as areaHit does for
        // particles. The result is ignored because particle hits have no extra critical effects.
        targetHit(e, target->GetComponent<MiniBossController>(), crit, true, here,
                  transform().rotation());
    }
    impact(here, false);
}

// Follows triggerDirt, but a damage-over-time bullet shows its effects here too.
void PlayerBullet::particleDirt(GameObject* target) {
    DestructibleTile* tile = target->GetComponent<DestructibleTile>();
    if (tile && tile->isShopItem) return;
    if (isSplash) {
        areaHit(Hook::Particle, "Dirt", target);
        return;
    }
    if (tile) tile->BulletCollide();
    if (impactDirtEffect.get() && impactEffect.get()) {
        spawn(impactEffect, transform().position(), 0);
        spawn(impactDirtEffect, transform().position(), transform().rotation());
    }
}

MD_REGISTER_COMPONENT(PlayerBullet)

}  // namespace md
