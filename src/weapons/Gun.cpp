#include "weapons/Gun.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "player/PlayerController.h"
#include "run/GameRules.h"
#include "ui/FireButton.h"
#include "ui/Hud.h"
#include "weapons/PlayerBullet.h"

namespace md {

Ref<Gun> Gun::instance;

namespace {

constexpr float kLongTwinDelay = 0.5f;
constexpr float kSmallTwinDelay = 0.15f;
constexpr float kTwinDelay = 0.05f;
constexpr float kChargedTwinDelay = 0.03f;
constexpr float kRampStep = 0.002f;
// A gun slower than this plays its long firing animation ("isFiring2") between shots.
constexpr float kSlowGunSeconds = 2;

PlayerController* player() {
    return PlayerController::instance.get();
}

bool active(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g && g->activeInHierarchy();
}

}  // namespace

void Gun::describe(ClassBuilder<Gun>& b) {
    b.field("costPerShot", &Gun::costPerShot)
        .field("anim", &Gun::anim)
        .field("mainGun", &Gun::mainGun)
        .field("gun2", &Gun::gun2)
        .field("bulletFire", &Gun::bulletFire)
        .field("explosive", &Gun::explosive)
        .field("muzzleFlash", &Gun::muzzleFlash)
        .field("smokeEffect", &Gun::smokeEffect)
        .field("specialEffect", &Gun::specialEffect)
        .field("specialBullet", &Gun::specialBullet)
        .field("firePoint", &Gun::firePoint)
        .field("firePoint2", &Gun::firePoint2)
        .field("firePoint3", &Gun::firePoint3)
        .field("muzzlePoint", &Gun::muzzlePoint)
        .field("smokePoint", &Gun::smokePoint)
        .field("smokePoint2", &Gun::smokePoint2)
        .field("firePointDual", &Gun::firePointDual)
        .field("firePointDual2", &Gun::firePointDual2)
        .field("firePointDual3", &Gun::firePointDual3)
        .field("muzzlePointDual", &Gun::muzzlePointDual)
        .field("timeBetweenShots", &Gun::timeBetweenShots)
        .field("coolDown", &Gun::coolDown)
        .field("shotCounter", &Gun::shotCounter)
        .field("maxFR", &Gun::maxFR)
        .field("doSpin", &Gun::doSpin)
        .field("infiniteAmmo", &Gun::infiniteAmmo)
        .field("isSpread", &Gun::isSpread)
        .field("isRapidFire", &Gun::isRapidFire)
        .field("canShoot", &Gun::canShoot)
        .field("isPenetrate", &Gun::isPenetrate)
        .field("isExplode", &Gun::isExplode)
        .field("isRifle", &Gun::isRifle)
        .field("isCharged", &Gun::isCharged)
        .field("isRevolver", &Gun::isRevolver)
        .field("isLasting", &Gun::isLasting)
        .field("isRapidCharged", &Gun::isRapidCharged)
        .field("disableGun", &Gun::disableGun)
        .field("gunUI", &Gun::gunUI)
        .field("weaponName", &Gun::weaponName)
        .field("counter", &Gun::counter)
        .field("maxCounter", &Gun::maxCounter)
        .field("stacksCounter", &Gun::stacksCounter)
        .field("maxStacks", &Gun::maxStacks)
        .field("bulletHealth", &Gun::bulletHealth)
        .field("initBulletHealth", &Gun::initBulletHealth)
        .field("chargeTime", &Gun::chargeTime)
        .field("isDual", &Gun::isDual)
        .field("isHoming", &Gun::isHoming)
        .field("dualDelay", &Gun::dualDelay)
        .field("smallDualDelay", &Gun::smallDualDelay)
        .field("isStacks", &Gun::isStacks)
        .field("isAddFR", &Gun::isAddFR)
        .field("newColor", &Gun::newColor)
        .field("isAgainstWall", &Gun::isAgainstWall)
        .field("ogFRValue", &Gun::ogFRValue)
        .field("Crosshair", &Gun::Crosshair)
        .field("timeNotFiring", &Gun::timeNotFiring)
        .field("notFiringCounter", &Gun::notFiringCounter)
        .field("playSound", &Gun::playSound)
        .field("audio1", &Gun::audio1)
        .field("audio2", &Gun::audio2)
        .field("audio3", &Gun::audio3)
        .field("subBody", &Gun::subBody)
        .field("subBody2", &Gun::subBody2)
        .field("subBody3", &Gun::subBody3)
        .field("subGun", &Gun::subGun)
        .field("isSub", &Gun::isSub)
        .field("isSecondary", &Gun::isSecondary)
        .field("initialAnim", &Gun::initialAnim)
        .op("FireSubWeapon", &Gun::FireSubWeapon)
        .op("SecondFire", &Gun::SecondFire)
        .op("ReleaseCharge", &Gun::ReleaseCharge)
        .op("delayFire", &Gun::delayFire)
        .op("resetCount", &Gun::resetCount)
        .op("ResetCharge", &Gun::ResetCharge)
        .op("AddFR", &Gun::AddFR)
        .op("ResetFR", &Gun::ResetFR)
        .op("BulletRecharge", &Gun::BulletRecharge)
        .op("AddHealth", &Gun::AddHealth)
        .op("ResetHealth", &Gun::ResetHealth)
        .op("stopShoot", &Gun::stopShoot)
        .op("StopCharge", &Gun::StopCharge)
        .op("effectFixed", &Gun::effectFixed)
        .op("DisableGun", &Gun::DisableGun)
        .op("FireGun", &Gun::FireGun)
        .op("playSound1", &Gun::playSound1)
        .op("playSound2", &Gun::playSound2)
        .op("WallBool", &Gun::WallBool);
}

// ---- player state ----

int Gun::ammo() const {
    PlayerController* p = player();
    if (!p || p->currentGun < 0 || p->currentGun >= static_cast<int>(p->Ammo.size())) return 0;
    return p->Ammo[static_cast<std::size_t>(p->currentGun)];
}

void Gun::addAmmo(int delta) {
    PlayerController* p = player();
    if (!p || p->currentGun < 0 || p->currentGun >= static_cast<int>(p->Ammo.size())) return;
    p->Ammo[static_cast<std::size_t>(p->currentGun)] += delta;
}

bool Gun::firePressed() const {
    FireButton* b = FireButton::instance.get();
    return b && b->pressed;
}

// ---- hooks ----

void Gun::Start() {
    instance = this;
    if (GameObject* twin = gun2.get()) twin->SetActive(false);
    if (isRapidFire) {
        counter = 0;
        setBool("isSpin", false);
        canShoot = true;
    }
    if (isAddFR) ogFRValue = timeBetweenShots;
    timeNotFiring = 1.5f;
    isAgainstWall = false;
    PlayerBullet::setUpLayers();
}

void Gun::Update() {
    PlayerController* p = player();
    const bool pressed = firePressed();

    if (!isSecondary && p)
        if (GameObject* none = p->noBullet.get())
            none->SetActive(pressed && ammo() < costPerShot && canShoot);

    if (initialAnim) {
        Animator* a = anim.get();
        if (pressed && disableGun) {
            if (a && ammoOk()) a->SetTrigger("PreFire");
        } else if (a) {
            a->ResetTrigger("PreFire");
        }
    }

    // A burrowing Mole cannot fire the rapid chargers.
    if (isRapidCharged && p && p->isMole && p->activeMoveSpeed == p->dashSpeed) canShoot = false;

    if (isHoming) {
        const std::optional<Vec2> aim = Hud::get().aimStick();
        if (GameObject* fp = firePoint.get(); fp && aim)
            fp->transform().setRotation(std::atan2(aim->y, aim->x) * kRad2Deg - 90);
    }

    if (isDual)
        if (GameObject* twin = gun2.get()) twin->SetActive(true);

    // The HUD's per-frame ammunition step stays out of the camp, the tutorial and the title.
    if (rules::isTimedScene(SceneManager::activeSceneName()) && p) {
        if (Gun* hand = p->gunInHand()) {
            Hud& hud = Hud::get();
            hud.showInfiniteAmmo(hand->infiniteAmmo);
            if (!hand->infiniteAmmo) hud.showAmmo(ammo());
        }
    }

    if (mainGun.get()) {
        Gun* m = mainGun->GetComponent<Gun>();
        // The sub weapon follows its gun: it fires only in the moment right after a main shot.
        if (m && m->shotCounter > 0 && m->shotCounter < m->timeBetweenShots) {
            if (shotCounter <= 0) {
                FireSubWeapon();
                if (!pressed) setBool("isFiring", false);
            } else {
                setBool("isFiring", false);
                shotCounter -= Time::deltaTime();
            }
        }
    } else if (isRapidFire) {
        burstMode(false);
    } else if (isCharged) {
        chargedMode();
    } else {
        standardMode();
    }
}

// ---- burst ----

void Gun::burstMode(bool subWeapon) {
    PlayerController* p = player();
    if (shotCounter > 0) {
        shotCounter -= Time::deltaTime();
        setBool("isFiring", false);
        if (p && p->gunCounter == maxCounter) {
            canShoot = false;
            p->gunCounter = 0;
            StartCoroutine(delayFire(), "delayFire");
        }
        return;
    }
    if (!p || !p->canMove || (disableGun && !subWeapon)) return;
    burstShot(subWeapon, false);
}

// One burst shot, revolver or rifle variant; `fromCharge` is the rapid charger's delayed shot.
void Gun::burstShot(bool subWeapon, bool fromCharge) {
    PlayerController* p = player();
    if (!p) return;
    const bool pressed = firePressed();
    bool fired = false;
    if (isRevolver) {
        SpriteRenderer* sr = GetComponent<SpriteRenderer>();
        const bool still = sr && sr->sprite.find("Still") != std::string::npos;
        if (pressed && canShoot && ammoOk() && still) {
            p->gunCounter += 1;
            setBool("isFiring", true);
            bullet();
            flash();
            if (active(gun2)) Invoke("SecondFire", twinDelay());
            fired = true;
        }
    } else if (isRifle && pressed && canShoot && ammoOk()) {
        p->gunCounter += 1;
        if (Animator* a = anim.get()) a->SetTrigger("Fire");
        if (!subWeapon) setBool("isFiring", true);
        if (subWeapon) {
            bullet();
            flash();
        } else if (isLasting) {
            lastingBullet();
        } else {
            bullet();
            flash();
        }
        if (!subWeapon) smoke();
        if (active(gun2)) {
            float delay = twinDelay();
            if (!subWeapon && !fromCharge && delay == kTwinDelay && smallDualDelay)
                delay = kSmallTwinDelay;
            Invoke("SecondFire", delay);
        }
        fired = true;
    }
    if (!fired) return;
    addAmmo(-costPerShot);
    ammoText();
    clamp();
    shotCounter = timeBetweenShots;
}

Routine Gun::delayFire() {
    setBool("isSpin", true);
    co_await Wait(coolDown);
    canShoot = true;
    setBool("isSpin", false);
}

Routine Gun::resetCount() {
    co_await Wait(0.1);
    counter = 0;
}

// ---- charged ----

void Gun::chargedMode() {
    PlayerController* p = player();
    if (!p || !p->canMove) return;
    const bool ready = ammoOk() && !p->gunDisabled;
    if (firePressed()) {
        notFiringCounter = timeNotFiring;
        if (!ready) return;
        setBool("isFiring", true);
        if (isRifle && playSound) sounds(true, false, false);
        StartCoroutine(ReleaseCharge(), "ReleaseCharge");
    } else if (notFiringCounter > 0) {
        notFiringCounter -= Time::deltaTime();
        if (!ready) return;
        if (isRifle && playSound) sounds(false, true, false);
        setBool("isFiring", true);
        StartCoroutine(ReleaseCharge(), "ReleaseCharge");
    } else {
        ResetCharge();
        if (playSound) sounds(false, false, true);
    }
}

Routine Gun::ReleaseCharge() {
    const std::uint32_t generation = chargeGeneration_;
    co_await Wait(chargeTime);
    if (generation != chargeGeneration_) co_return;

    if (ammo() < costPerShot) {
        if (playSound) sounds(false, false, true);
        setBool("isFiring", false);
        ++chargeGeneration_;  // the siblings still waiting will not fire
    }
    if (isRapidCharged) {
        PlayerController* p = player();
        if (shotCounter > 0) {
            shotCounter -= Time::deltaTime();
            if (p && p->gunCounter == maxCounter) {
                canShoot = false;
                p->gunCounter = 0;
                StartCoroutine(delayFire(), "delayFire");
            }
        } else if (p && p->canMove) {
            burstShot(false, true);
        }
        co_return;
    }
    if (shotCounter > 0) {
        shotCounter -= Time::deltaTime();
        if (shotCounter < kSlowGunSeconds && timeBetweenShots > kSlowGunSeconds)
            setBool("isFiring2", false);
        co_return;
    }
    PlayerController* p = player();
    if (!firePressed() || !p || p->gunDisabled) co_return;
    chargedShot();
}

void Gun::chargedShot() {
    // A stacking gun's count picks the special bullet (and the muzzle's tint) first.
    GameObject* special = isStacks ? specialCount() : nullptr;
    flash();
    bullet(special);
    spread();
    addAmmo(-costPerShot);
    if (timeBetweenShots > kSlowGunSeconds) setBool("isFiring2", true);
    setBool("isFiring", true);
    setBool("isSpin", doSpin);
    if (active(gun2)) {
        Invoke("SecondFire", kChargedTwinDelay);
        if (isSpread) dualSpread();
    }
    shotCounter = timeBetweenShots;
    ammoText();
    clamp();
}

void Gun::ResetCharge() {
    StopCoroutine("ReleaseCharge");
    ++chargeGeneration_;
    setBool("isFiring", false);
    if (timeBetweenShots > kSlowGunSeconds) {
        setBool("isFiring2", false);
        shotCounter = 0;
    }
}

// ---- standard ----

void Gun::standardMode() {
    PlayerController* p = player();
    if (!p || !p->canMove) return;
    if (shotCounter > 0) {
        setBool("isFiring", false);
        shotCounter -= Time::deltaTime();
        return;
    }
    if (!firePressed()) {
        setBool("isFiring", false);
        if (playSound)
            if (GameObject* a1 = audio1.get()) a1->SetActive(false);
        if (isAddFR) timeBetweenShots = ogFRValue;
        return;
    }
    pierceRefill();
    if (!ammoOk()) return;
    if (!isRifle) {
        spread();
        if (isLasting) {
            lastingBullet();
        } else {
            flash();
            bullet();
        }
        spend();
        clamp();
        return;
    }
    if (playSound)
        if (GameObject* a1 = audio1.get()) a1->SetActive(true);
    if (isAddFR && timeBetweenShots >= maxFR) timeBetweenShots -= kRampStep;
    // A stacking gun's count picks the special bullet (and the muzzle's tint) first.
    GameObject* special = isStacks ? specialCount() : nullptr;
    flash();
    bullet(special);
    smoke();
    spread();
    spend();
    clamp();
}

// ---- sub weapon ----

void Gun::FireSubWeapon() {
    if (!mainGun.get()) return;
    PlayerController* p = player();
    if (isRapidFire) {
        burstMode(true);
    } else if (isCharged) {
        if (firePressed()) {
            if (p && p->canMove && ammoOk()) {
                setBool("isFiring", true);
                StartCoroutine(ReleaseCharge(), "ReleaseCharge");
            }
        } else {
            StopCoroutine("ReleaseCharge");
            ++chargeGeneration_;
            setBool("isFiring", false);
        }
    } else {
        subWeaponStandard();
    }
}

void Gun::subWeaponStandard() {
    if (!firePressed()) {
        setBool("isFiring", false);
        return;
    }
    pierceRefill();
    if (!ammoOk()) return;
    flash();
    bullet();
    if (isRifle) smoke();
    spread();
    spend();
    clamp();
}

// ---- the twin ----

void Gun::SecondFire() {
    GameObject* fp = firePointDual.get();
    GameObject* mp = muzzlePointDual.get();
    if (isLasting) {
        if (GameObject* b = bulletFire.get(); b && fp) Instantiate(b, &fp->transform());
        if (GameObject* f = muzzleFlash.get(); f && mp) Instantiate(f, &mp->transform());
        return;
    }
    // The twin fires parallel to the main gun.
    GameObject* main = firePoint.get();
    if (GameObject* b = bulletFire.get(); b && fp)
        Instantiate(b, fp->transform().position(),
                    main ? main->transform().rotation() : fp->transform().rotation());
    if (GameObject* f = muzzleFlash.get(); f && mp)
        Instantiate(f, mp->transform().position(), mp->transform().rotation());
    if (GameObject* s = smokeEffect.get(); s && active(smokePoint2))
        Instantiate(s, smokePoint2->transform().position(), 0);
}

// ---- shot steps ----

void Gun::flash() {
    GameObject* f = muzzleFlash.get();
    GameObject* at = muzzlePoint.get();
    if (f && at) Instantiate(f, at->transform().position(), at->transform().rotation());
}

GameObject* Gun::bullet(GameObject* tmpl) {
    if (!tmpl) tmpl = bulletFire.get();
    GameObject* at = firePoint.get();
    if (!tmpl || !at) return nullptr;
    return Instantiate(tmpl, at->transform().position(), at->transform().rotation());
}

void Gun::lastingBullet() {
    if (GameObject* b = bulletFire.get(); b && firePoint.get())
        Instantiate(b, &firePoint->transform());
    if (GameObject* f = muzzleFlash.get(); f && muzzlePoint.get())
        Instantiate(f, &muzzlePoint->transform());
}

void Gun::spread() {
    if (!isSpread) return;
    GameObject* b = bulletFire.get();
    if (!b) return;
    for (GameObject* at : {firePoint2.get(), firePoint3.get()})
        if (at) Instantiate(b, at->transform().position(), at->transform().rotation());
}

void Gun::dualSpread() {
    GameObject* b = bulletFire.get();
    if (!b) return;
    for (GameObject* at : {firePointDual2.get(), firePointDual3.get()})
        if (at) Instantiate(b, at->transform().position(), at->transform().rotation());
}

void Gun::smoke() {
    GameObject* s = smokeEffect.get();
    if (!s) return;
    if (GameObject* at = smokePoint.get()) Instantiate(s, at->transform().position(), 0);
    if (active(smokePoint2) && !dualDelay) Instantiate(s, smokePoint2->transform().position(), 0);
}

void Gun::pierceRefill() {
    if ((isPenetrate || isExplode) && bulletHealth < initBulletHealth)
        bulletHealth = initBulletHealth;
}

bool Gun::ammoOk() const {
    return infiniteAmmo || ammo() >= costPerShot;
}

void Gun::ammoText() {
    // While the infinite-ammunition marker is up the count stays blank.
    Hud& hud = Hud::get();
    if (!hud.showsInfiniteAmmo()) hud.showAmmo(ammo());
}

void Gun::clamp() {
    if (ammo() < 1) addAmmo(-ammo());
}

float Gun::twinDelay() const {
    return isHoming || dualDelay ? kLongTwinDelay : kTwinDelay;
}

void Gun::spend() {
    // Guns with infinite ammunition spend too; the clamp keeps the slot at 0.
    addAmmo(-costPerShot);
    setBool("isFiring", true);
    setBool("isSpin", doSpin);
    if (active(gun2)) {
        Invoke("SecondFire", twinDelay());
        if (isSpread) dualSpread();
    }
    shotCounter = timeBetweenShots;
    ammoText();
}

GameObject* Gun::specialCount() {
    stacksCounter += 1;
    GameObject* tmpl = bulletFire.get();
    if (stacksCounter == maxStacks) {
        stacksCounter = 0;
        tmpl = specialBullet.get();
    }
    // The muzzle's glow tells the player that the next shot is the special one.
    if (GameObject* m = muzzlePoint.get(); m && m->transform().childCount() > 0)
        if (SpriteRenderer* sr = m->GetComponentInChildren<SpriteRenderer>(true);
            sr && sr->gameObject() != m)
            sr->color = maxStacks == stacksCounter + 1 ? newColor : Color::white();
    return tmpl;
}

void Gun::setBool(const char* name, bool value) {
    if (Animator* a = anim.get()) a->SetBool(name, value);
}

void Gun::sounds(bool a1, bool a2, bool a3) {
    if (GameObject* s = audio1.get()) s->SetActive(a1);
    if (GameObject* s = audio2.get()) s->SetActive(a2);
    if (GameObject* s = audio3.get()) s->SetActive(a3);
}

// ---- animation events and other callers ----

void Gun::AddFR() {
    if (timeBetweenShots >= maxFR) timeBetweenShots -= kRampStep;
}

void Gun::ResetFR() {
    timeBetweenShots = ogFRValue;
}

void Gun::BulletRecharge() {
    if (bulletHealth < initBulletHealth) bulletHealth = initBulletHealth;
}

void Gun::AddHealth() {
    PlayerController* p = player();
    if (!isPenetrate || !p || !p->isDual) return;
    initBulletHealth *= 2;
    if (bulletHealth < initBulletHealth) bulletHealth = initBulletHealth;
}

void Gun::ResetHealth() {
    if (!isPenetrate) return;
    initBulletHealth *= 0.5f;
    if (bulletHealth < initBulletHealth) bulletHealth = initBulletHealth;
}

void Gun::effectFixed() {
    if (GameObject* e = specialEffect.get(); e && muzzlePoint.get())
        Instantiate(e, &muzzlePoint->transform());
}

void Gun::playSound1() {
    if (GameObject* s = audio1.get())
        Instantiate(s, transform().position(), transform().rotation());
}

void Gun::playSound2() {
    if (GameObject* s = audio2.get())
        Instantiate(s, transform().position(), transform().rotation());
}

void Gun::OnTriggerEnter2D(Collider2D* other) {
    if (other && other->CompareTag("Wall")) isAgainstWall = true;
}

void Gun::OnTriggerStay2D(Collider2D* other) {
    if (other && other->CompareTag("Wall")) isAgainstWall = true;
}

void Gun::OnTriggerExit2D(Collider2D* other) {
    if (other && other->CompareTag("Wall")) isAgainstWall = false;
}

MD_REGISTER_COMPONENT(Gun)

}  // namespace md
