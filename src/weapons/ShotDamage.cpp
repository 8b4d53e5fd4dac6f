/*
 * Settles what a projectile's hit is worth and delivers it to an enemy, a mini boss or a boss. The
 * amounts are fixed first, a critical roll then decides between them, and the hit functions take
 * the chosen amount from their caller without checking it against the roll. Nothing is kept here
 * between calls: results go back through reference parameters, and player and artifact bonuses are
 * looked up afresh, a missing player counting as no bonus.
 */
#include "weapons/ShotDamage.h"

#include "bosses/BossController.h"
#include "bosses/MiniBossController.h"
#include "enemies/DamagePlayer.h"
#include "enemies/EnemyController.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "player/PlayerController.h"
#include "progression/ArtifactManager.h"
#include "weapons/Gun.h"
#include "weapons/PlayerBullet.h"

namespace md::shot {

namespace {
constexpr float kDamageArtifactBonus = 0.15f;

bool activeSelf(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g && g->activeSelf();
}
}  // namespace

// Adds the critical bonuses into `d` itself, so a second call on the same Damage would add them
// twice. With a bonus of 0.5 and draws low 45 and extra 48, avgDmg is 69; critDamage 1.5 gives
// 103.5, rounded half to even to 104. The artifact then adds 10 and 16, for 79 and 120.
void fix(Damage& d) {
    d.bulletDamage2 = PlayerBullet::lowerDamage(d.bulletDamage);
    PlayerController* p = PlayerController::instance.get();
    if (p) {
        const Gun* hand = p->gunInHand();
        // An empty hand takes the non-rifle bonuses.
        if (hand && hand->isRifle) {
            d.gunCritRate += p->gunCrit2;
            d.critDamage += p->critDmg2;
        } else {
            d.gunCritRate += p->gunCrit1;
            d.critDamage += p->critDmg1;
        }
    }
    // Two separate draws: one is the base damage, the other is what the player's bonus scales.
    const int low = Random::Range(d.bulletDamage, d.bulletDamage2);
    const int extra = Random::Range(d.bulletDamage, d.bulletDamage2);
    const float bonus = p ? p->playerDamage : 0;
    d.avgDmg = math::roundHalfEven(bonus * static_cast<float>(extra) + static_cast<float>(low));
    d.finalDmg = math::roundHalfEven(d.critDamage * static_cast<float>(d.avgDmg));
    // finalDmg already comes from avgDmg without this bonus, so each amount gains it once; doing
    // this before the critical multiplication would raise criticals twice.
    if (ArtifactManager* a = ArtifactManager::instance.get(); a && a->hasDmg) {
        d.avgDmg += math::roundHalfEven(static_cast<float>(d.avgDmg) * kDamageArtifactBonus);
        d.finalDmg += math::roundHalfEven(static_cast<float>(d.finalDmg) * kDamageArtifactBonus);
    }
}

bool roll(float gunCritRate, int& lastRoll) {
    lastRoll = Random::Range(0, 100);
    const PlayerController* p = PlayerController::instance.get();
    return PlayerBullet::isCritical(gunCritRate, p ? p->playerCritRate : 0, lastRoll);
}

void spawn(const Ref<GameObject>& tmpl, Vec3 at, float rot) {
    if (GameObject* t = tmpl.get()) Instantiate(t, at, rot);
}

void enemyHit(EnemyController& e, int amount, bool crit, bool noBlood, bool critStyleNumber,
              const CritFx& fx) {
    if (noBlood)
        e.DamageEnemyNoBlood(amount);
    else
        e.DamageEnemy(amount);
    if (crit) {
        spawn(fx.shotEffect, fx.at, fx.rotation);
        if (GameObject* point = e.critPoint.get())
            spawn(e.critEffect, point->transform().position(), 0);
    }
    // Either flag is enough for the critical-style number here, while a mini boss's number follows
    // critStyleNumber alone.
    if (crit || critStyleNumber)
        e.DamagePop2(amount);
    else
        e.DamagePop(amount);
}

void miniBossHit(MiniBossController& m, int amount, int shown, bool crit, bool critStyleNumber,
                 const CritFx& fx) {
    m.DamageEnemy(amount);
    if (crit) {
        spawn(fx.shotEffect, fx.at, fx.rotation);
        if (GameObject* point = m.critPoint.get())
            spawn(m.critEffect, point->transform().position(), point->transform().rotation());
    }
    if (critStyleNumber)
        m.DamagePop2(shown);
    else
        m.DamagePop(shown);
}

void bossHit(BossController& b, int amount, int shown, bool crit, const CritFx& fx) {
    b.TakeDamage(amount);
    if (!crit) {
        b.DamagePop(shown);
        return;
    }
    spawn(fx.shotEffect, fx.at, fx.rotation);
    if (GameObject* point = b.critPoint.get())
        spawn(b.critEffect, point->transform().position(), point->transform().rotation());
    b.DamagePop2(shown);
}

void burnAndFreeze(EnemyController& e, bool fire, bool ice) {
    // Fire is handled first, so a shot with both on an unaffected enemy that has both effects
    // lights the flame, and the ice test below then finds it active and does nothing.
    if (fire && e.flameEffect.get() && !activeSelf(e.iceEffect)) e.flameEffect->SetActive(true);
    if (ice && e.iceEffect.get() && !activeSelf(e.flameEffect)) e.iceEffect->SetActive(true);
}

void push(GameObject* target, float force, float duration) {
    PlayerController* p = PlayerController::instance.get();
    if (!target || !p || duration <= 0) return;
    float used = 0;
    DamagePlayer::Push(target->GetComponent<Rigidbody2D>(), p->transform().position(),
                       target->transform().position(), force, duration, used);
}

}  // namespace md::shot
