/*
 * Turns the held fire button into shots: every frame Update reads the button and hands over to the
 * firing routine of a mode that Start picked once from the gun's flags. A shot is put together
 * from small shared steps (flash, bullet, spread, smoke, paying ammunition) and sets shotCounter,
 * the pause that has to run out before the next one. Ammunition and the burst count live in the
 * player, not here, so they are shared by the guns that use them. A twin fires through a delayed
 * SecondFire, and a sub weapon takes its timing from its main gun's shotCounter.
 */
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

// Set in Start, so it points to the gun that started last, which need not be the one in the
// player's hand.
Ref<Gun> Gun::instance;

namespace {

// Seconds between a shot and the twin's answer to it. The long delay belongs to homing guns and
// those with dualDelay, the small one to burst rifles with smallDualDelay, the charged one to
// chargedShot.
constexpr float kLongTwinDelay = 0.5f;
constexpr float kSmallTwinDelay = 0.15f;
constexpr float kTwinDelay = 0.05f;
constexpr float kChargedTwinDelay = 0.03f;
// Seconds taken off timeBetweenShots at each step of a gun that speeds up while firing.
constexpr float kRampStep = 0.002f;
// A gun slower than this plays its long firing animation ("isFiring2") between shots.
constexpr float kSlowGunSeconds = 2;

// Looked up afresh on each call and null when there is no player, so callers have to test it.
PlayerController* player() {
    return PlayerController::instance.get();
}

// An empty reference counts as inactive. The check covers the parents too, so a twin under a
// hidden object does not fire.
bool active(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g && g->activeInHierarchy();
}

}  // namespace

void GunDef::describe(StructBuilder<GunDef>& b) {
    b.field("costPerShot", &GunDef::costPerShot)
        .field("anim", &GunDef::anim)
        .field("mainGun", &GunDef::mainGun)
        .field("gun2", &GunDef::gun2)
        .field("bulletFire", &GunDef::bulletFire)
        .field("explosive", &GunDef::explosive)
        .field("muzzleFlash", &GunDef::muzzleFlash)
        .field("smokeEffect", &GunDef::smokeEffect)
        .field("specialEffect", &GunDef::specialEffect)
        .field("specialBullet", &GunDef::specialBullet)
        .field("firePoint", &GunDef::firePoint)
        .field("firePoint2", &GunDef::firePoint2)
        .field("firePoint3", &GunDef::firePoint3)
        .field("muzzlePoint", &GunDef::muzzlePoint)
        .field("smokePoint", &GunDef::smokePoint)
        .field("smokePoint2", &GunDef::smokePoint2)
        .field("firePointDual", &GunDef::firePointDual)
        .field("firePointDual2", &GunDef::firePointDual2)
        .field("firePointDual3", &GunDef::firePointDual3)
        .field("muzzlePointDual", &GunDef::muzzlePointDual)
        .field("timeBetweenShots", &GunDef::timeBetweenShots)
        .field("coolDown", &GunDef::coolDown)
        .field("maxFR", &GunDef::maxFR)
        .field("doSpin", &GunDef::doSpin)
        .field("infiniteAmmo", &GunDef::infiniteAmmo)
        .field("isSpread", &GunDef::isSpread)
        .field("isRapidFire", &GunDef::isRapidFire)
        .field("isPenetrate", &GunDef::isPenetrate)
        .field("isExplode", &GunDef::isExplode)
        .field("isRifle", &GunDef::isRifle)
        .field("isCharged", &GunDef::isCharged)
        .field("isRevolver", &GunDef::isRevolver)
        .field("isLasting", &GunDef::isLasting)
        .field("isRapidCharged", &GunDef::isRapidCharged)
        .field("gunUI", &GunDef::gunUI)
        .field("weaponName", &GunDef::weaponName)
        .field("maxCounter", &GunDef::maxCounter)
        .field("maxStacks", &GunDef::maxStacks)
        .field("initBulletHealth", &GunDef::initBulletHealth)
        .field("chargeTime", &GunDef::chargeTime)
        .field("isDual", &GunDef::isDual)
        .field("isHoming", &GunDef::isHoming)
        .field("dualDelay", &GunDef::dualDelay)
        .field("smallDualDelay", &GunDef::smallDualDelay)
        .field("isStacks", &GunDef::isStacks)
        .field("isAddFR", &GunDef::isAddFR)
        .field("newColor", &GunDef::newColor)
        .field("Crosshair", &GunDef::Crosshair)
        .field("playSound", &GunDef::playSound)
        .field("audio1", &GunDef::audio1)
        .field("audio2", &GunDef::audio2)
        .field("audio3", &GunDef::audio3)
        .field("subBody", &GunDef::subBody)
        .field("subBody2", &GunDef::subBody2)
        .field("subBody3", &GunDef::subBody3)
        .field("subGun", &GunDef::subGun)
        .field("isSub", &GunDef::isSub)
        .field("isSecondary", &GunDef::isSecondary)
        .field("initialAnim", &GunDef::initialAnim);
}

// The definition's fields are registered as part of the gun, followed by its running state.
// SecondFire is also started by name through Invoke, so its string here and in those calls must
// stay the same.
void Gun::describe(ClassBuilder<Gun>& b) {
    b.part<GunDef>()
        .field("shotCounter", &Gun::shotCounter)
        .field("canShoot", &Gun::canShoot)
        .field("disableGun", &Gun::disableGun)
        .field("counter", &Gun::counter)
        .field("stacksCounter", &Gun::stacksCounter)
        .field("bulletHealth", &Gun::bulletHealth)
        .field("isAgainstWall", &Gun::isAgainstWall)
        .field("ogFRValue", &Gun::ogFRValue)
        .field("timeNotFiring", &Gun::timeNotFiring)
        .field("notFiringCounter", &Gun::notFiringCounter)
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
    // The slot is the player's currentGun, not anything stored in this gun. No player or an index
    // outside the list reads as 0, which blocks a shot unless it costs nothing or ammunition is
    // infinite.
    PlayerController* p = player();
    if (!p || p->currentGun < 0 || p->currentGun >= static_cast<int>(p->Ammo.size())) return 0;
    return p->Ammo[static_cast<std::size_t>(p->currentGun)];
}

void Gun::addAmmo(int delta) {
    // Uses the same guard as ammo(), so a bad slot is left alone. The sum is not limited here and
    // may go below 0 until clamp() runs.
    PlayerController* p = player();
    if (!p || p->currentGun < 0 || p->currentGun >= static_cast<int>(p->Ammo.size())) return;
    p->Ammo[static_cast<std::size_t>(p->currentGun)] += delta;
}

bool Gun::firePressed() const {
    FireButton* b = FireButton::instance.get();
    return b && b->pressed;
}

// ---- hooks ----

Gun::FireMode Gun::shotModeOf(const GunDef& def) {
    // The order of the tests decides when several flags are set: rapid fire beats charged, and
    // charged beats rifle. A gun with both isCharged and isRifle is therefore Charged, and its
    // rifle flag then only affects details such as sounds.
    if (def.isRapidFire) return def.isRevolver ? FireMode::Revolver : FireMode::Burst;
    if (def.isCharged) return def.isRapidCharged ? FireMode::RapidCharged : FireMode::Charged;
    return def.isRifle ? FireMode::Rifle : FireMode::Standard;
}

void Gun::Start() {
    instance = this;
    // Two modes are kept. shotMode_ says how this gun shoots, while fireMode_ says who drives it:
    // with a mainGun set it becomes SubWeapon, and FireSubWeapon goes back to shotMode_ for the
    // shot. Flags changed after Start do not alter either.
    shotMode_ = shotModeOf(*this);
    fireMode_ = mainGun.get() ? FireMode::SubWeapon : shotMode_;
    if (GameObject* twin = gun2.get()) twin->SetActive(false);
    if (shotMode_ == FireMode::Burst || shotMode_ == FireMode::Revolver) {
        counter = 0;
        setBool("isSpin", false);
        canShoot = true;
    }
    // Must be stored before the first shot, since the ramp shortens timeBetweenShots itself and
    // releasing the button restores it from this copy.
    if (isAddFR) ogFRValue = timeBetweenShots;
    // Seconds a charged gun stays wound up after the button is let go.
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

    // The PreFire trigger is raised only while the gun is disabled and the button is held.
    // Otherwise it is cleared each frame, so that an unused trigger cannot start the animation
    // later.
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

    // The fire point follows the stick directly. The 90 degrees come off because rotation 0 stands
    // for straight up here: a stick at (1, 0) gives 0 - 90 = -90. With no aim the last rotation
    // stays.
    if (isHoming) {
        const std::optional<Vec2> aim = Hud::get().aimStick();
        if (GameObject* fp = firePoint.get(); fp && aim)
            fp->transform().setRotation(std::atan2(aim->y, aim->x) * kRad2Deg - 90);
    }

    // Start switched the twin off, and this brings it back each frame while isDual holds. The
    // shots then ask only whether gun2 is active.
    if (isDual)
        if (GameObject* twin = gun2.get()) twin->SetActive(true);

    // The HUD's per-frame ammunition step stays out of the camp, the tutorial and the title.
    if (rules::isTimedScene(SceneManager::activeSceneName()) && p) {
        // Each running gun comes through here, but the marker follows the gun in hand and the
        // count follows the player's current slot, so they agree on what is shown.
        if (Gun* hand = p->gunInHand()) {
            Hud& hud = Hud::get();
            hud.showInfiniteAmmo(hand->infiniteAmmo);
            if (!hand->infiniteAmmo) hud.showAmmo(ammo());
        }
    }

    switch (fireMode_) {
        case FireMode::SubWeapon:
            subWeaponMode(pressed);
            break;
        case FireMode::Burst:
        case FireMode::Revolver:
            burstMode(false);
            break;
        case FireMode::Charged:
        case FireMode::RapidCharged:
            chargedMode();
            break;
        case FireMode::Standard:
        case FireMode::Rifle:
            standardMode();
            break;
    }
}

// ---- sub weapon ----

void Gun::subWeaponMode(bool pressed) {
    // The main gun's counter opens the window. With 0.5 seconds between shots, the fresh value 0.5
    // is still outside, the next frame's 0.48 is inside, and 0 closes it again.
    Gun* m = mainGun.get() ? mainGun->GetComponent<Gun>() : nullptr;
    // The sub weapon follows its gun: it fires only in the moment right after a main shot.
    if (!m || m->shotCounter <= 0 || m->shotCounter >= m->timeBetweenShots) return;
    if (shotCounter <= 0) {
        FireSubWeapon();
        if (!pressed) setBool("isFiring", false);
    } else {
        // This cooldown runs only inside the main gun's window, so a sub weapon slower than its
        // main gun needs several main shots before it is ready.
        setBool("isFiring", false);
        shotCounter -= Time::deltaTime();
    }
}

void Gun::FireSubWeapon() {
    if (!mainGun.get()) return;
    // Chooses by shotMode_, because fireMode_ is SubWeapon here. The true passed to burstMode lets
    // the sub weapon fire even with disableGun set.
    switch (shotMode_) {
        case FireMode::Burst:
        case FireMode::Revolver:
            burstMode(true);
            break;
        case FireMode::Charged:
        case FireMode::RapidCharged:
            subWeaponCharged();
            break;
        case FireMode::Standard:
        case FireMode::Rifle:
            subWeaponStandard();
            break;
        case FireMode::SubWeapon:
            break;  // a gun's own shots are never of this mode
    }
}

// No spin-down and no sounds: the sub weapon charges only while the input is held.
void Gun::subWeaponCharged() {
    PlayerController* p = player();
    // Each held frame starts one more ReleaseCharge. Letting go stops them by name and raises the
    // generation, so one that still wakes up ends without a shot.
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
}

void Gun::subWeaponStandard() {
    if (!firePressed()) {
        setBool("isFiring", false);
        return;
    }
    // The pierce value is refilled before the bullet exists, so a shot never starts with what an
    // earlier one left over.
    pierceRefill();
    if (!ammoOk()) return;
    flash();
    bullet();
    if (shotMode_ == FireMode::Rifle) smoke();
    spread();
    spend();
    clamp();
}

// ---- burst ----

void Gun::burstMode(bool subWeapon) {
    PlayerController* p = player();
    // The burst limit is tested during the pause after a shot. With maxCounter 6 the sixth shot
    // sets gunCounter to 6, and the next frame closes canShoot, zeroes the count and starts the
    // cooldown. Because it is zeroed at once, later frames of the same pause do not start a second
    // delayFire.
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
    // disableGun holds back the gun itself but not a shot made as a sub weapon.
    if (!p || !p->canMove || (disableGun && !subWeapon)) return;
    burstShot(subWeapon, false);
}

// One burst shot, revolver or rifle variant; `fromCharge` is the rapid charger's delayed shot.
// A rapid charger takes the revolver's variant when it carries the revolver flag.
void Gun::burstShot(bool subWeapon, bool fromCharge) {
    // Both variants below use the player without testing it, so this guard has to come first.
    if (!player()) return;
    const bool fired = isRevolver ? revolverShot() : rifleBurstShot(subWeapon, fromCharge);
    // Ammunition and the pause are charged only for a shot that really went off. A refused one
    // leaves shotCounter at or below 0, and the next frame tries again.
    if (!fired) return;
    addAmmo(-costPerShot);
    ammoText();
    clamp();
    shotCounter = timeBetweenShots;
}

bool Gun::revolverShot() {
    SpriteRenderer* sr = GetComponent<SpriteRenderer>();
    // The animation sets the pace: the revolver fires only while the drawn sprite has "Still" in
    // its name. Without a SpriteRenderer it does not fire at all, and renaming those sprites would
    // silence it.
    const bool still = sr && sr->sprite.find("Still") != std::string::npos;
    if (!firePressed() || !canShoot || !ammoOk() || !still) return false;
    player()->gunCounter += 1;
    setBool("isFiring", true);
    bullet();
    flash();
    if (active(gun2)) Invoke("SecondFire", twinDelay());
    return true;
}

// A burst gun that is no revolver fires only with the rifle flag.
bool Gun::rifleBurstShot(bool subWeapon, bool fromCharge) {
    if (!isRifle || !firePressed() || !canShoot || !ammoOk()) return false;
    player()->gunCounter += 1;
    if (Animator* a = anim.get()) a->SetTrigger("Fire");
    if (!subWeapon) setBool("isFiring", true);
    // As a sub weapon the gun fires a free bullet even when isLasting is set, and leaves out the
    // smoke and the isFiring flag.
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
        // The small delay replaces only the plain one: 0.05 becomes 0.15, while a homing or
        // dualDelay gun keeps its 0.5. Comparing floats for equality works because twinDelay
        // returns the constant itself.
        float delay = twinDelay();
        if (!subWeapon && !fromCharge && delay == kTwinDelay && smallDualDelay)
            delay = kSmallTwinDelay;
        Invoke("SecondFire", delay);
    }
    return true;
}

// The burst's cooldown. burstMode or ReleaseCharge has already cleared canShoot, and nothing fires
// from the gun's burst until this sets it again after coolDown seconds.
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
    // Infinite ammunition passes ammoOk, but a disabled gun still may not charge.
    const bool ready = ammoOk() && !p->gunDisabled;
    if (firePressed()) {
        // Refilled on each held frame, even without ammunition, so the wind-down always starts
        // from its full length.
        notFiringCounter = timeNotFiring;
        if (!ready) return;
        setBool("isFiring", true);
        if (isRifle && playSound) sounds(true, false, false);
        // One coroutine is started per frame, not per press. After chargeTime they wake one after
        // another, and that stream both fires the shots and counts down shotCounter.
        StartCoroutine(ReleaseCharge(), "ReleaseCharge");
    } else if (notFiringCounter > 0) {
        // For the 1.5 seconds set in Start the gun goes on charging with the button up. No shot
        // comes from it, as the button is tested again on waking, but pressing again in this time
        // fires without a full new charge.
        notFiringCounter -= Time::deltaTime();
        if (!ready) return;
        if (isRifle && playSound) sounds(false, true, false);
        setBool("isFiring", true);
        StartCoroutine(ReleaseCharge(), "ReleaseCharge");
    } else {
        // The wind-down is over: waiting charges are dropped, and the next press has to wait the
        // whole chargeTime.
        ResetCharge();
        if (playSound) sounds(false, false, true);
    }
}

Routine Gun::ReleaseCharge() {
    // Remembers which charge this belongs to. If the number has moved on during the wait, the
    // charge was cancelled and the coroutine ends.
    const std::uint32_t generation = chargeGeneration_;
    co_await Wait(chargeTime);
    if (generation != chargeGeneration_) co_return;

    if (ammo() < costPerShot) {
        if (playSound) sounds(false, false, true);
        setBool("isFiring", false);
        ++chargeGeneration_;  // the siblings still waiting will not fire
    }
    // A rapid charger never passes through burstMode, so its pause and its burst limit are handled
    // here by the same rules, with burstShot firing once the pause is over.
    if (shotMode_ == FireMode::RapidCharged) {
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
    // Each waking coroutine takes one frame's time off the pause. Nothing else counts it down for
    // a charged gun, so it stands still while no charge is running.
    if (shotCounter > 0) {
        shotCounter -= Time::deltaTime();
        // With 3 seconds between shots, chargedShot raises isFiring2 and this lowers it once less
        // than 2 seconds remain, about 1 second after the shot. Guns at 2 seconds or faster never
        // use the flag.
        if (shotCounter < kSlowGunSeconds && timeBetweenShots > kSlowGunSeconds)
            setBool("isFiring2", false);
        co_return;
    }
    PlayerController* p = player();
    // Much can change during the wait, so the button, the player and the gun's disabled state are
    // tested again right before the shot.
    if (!firePressed() || !p || p->gunDisabled) co_return;
    chargedShot();
}

void Gun::chargedShot() {
    // A stacking gun's count picks the special bullet (and the muzzle's tint) first.
    GameObject* special = isStacks ? specialCount() : nullptr;
    flash();
    // A null special makes bullet() fall back to bulletFire, so guns without stacks need no case
    // of their own.
    bullet(special);
    spread();
    addAmmo(-costPerShot);
    if (timeBetweenShots > kSlowGunSeconds) setBool("isFiring2", true);
    setBool("isFiring", true);
    setBool("isSpin", doSpin);
    if (active(gun2)) {
        // A fixed 0.03 seconds, whatever homing or dualDelay say. With isSpread the twin's side
        // bullets leave at once and only its middle one waits.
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
    // A slow gun gives up the rest of its pause here. The pause would otherwise freeze with the
    // charges stopped, and the next press would have to wait for it on top of the new charge.
    if (timeBetweenShots > kSlowGunSeconds) {
        setBool("isFiring2", false);
        shotCounter = 0;
    }
}

// ---- standard ----

void Gun::standardMode() {
    PlayerController* p = player();
    if (!p || !p->canMove) return;
    // The pause comes before the button, so a held button fires again on the first frame that
    // finds the counter at or below 0, and a press during the pause is not remembered.
    if (shotCounter > 0) {
        setBool("isFiring", false);
        shotCounter -= Time::deltaTime();
        return;
    }
    if (!firePressed()) {
        setBool("isFiring", false);
        if (playSound)
            if (GameObject* a1 = audio1.get()) a1->SetActive(false);
        // The ramp is lost only on a frame with the button up and the pause over. Letting go and
        // pressing again within the pause keeps the speed reached.
        if (isAddFR) timeBetweenShots = ogFRValue;
        return;
    }
    pierceRefill();
    if (!ammoOk()) return;
    if (fireMode_ == FireMode::Rifle)
        rifleShot();
    else
        standardShot();
}

void Gun::standardShot() {
    spread();
    // A lasting bullet brings its own muzzle flash, so flash() is called only in the other branch.
    if (isLasting) {
        lastingBullet();
    } else {
        flash();
        bullet();
    }
    spend();
    clamp();
}

void Gun::rifleShot() {
    if (playSound)
        if (GameObject* a1 = audio1.get()) a1->SetActive(true);
    // Runs before spend(), so this shot's pause is already the shorter one. From 0.1 with maxFR
    // 0.095 the shots give 0.098, 0.096 and 0.094, then it stops: the result may end up to one
    // step below maxFR.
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

// ---- the twin ----

void Gun::SecondFire() {
    // Runs after the delay, so it reads the positions of that moment: the twin's shot follows an
    // arm that has turned since the main shot.
    GameObject* fp = firePointDual.get();
    GameObject* mp = muzzlePointDual.get();
    // Lasting shots are created under the twin's own points and move with them, so no rotation is
    // passed.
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
    // Without a template or a fire point nothing is created and the result is null, yet the caller
    // still pays for the shot.
    if (!tmpl) tmpl = bulletFire.get();
    GameObject* at = firePoint.get();
    if (!tmpl || !at) return nullptr;
    return Instantiate(tmpl, at->transform().position(), at->transform().rotation());
}

// Both objects become children of the gun's points, so they stay on the muzzle while the arm
// turns, unlike the free ones from bullet() and flash().
void Gun::lastingBullet() {
    if (GameObject* b = bulletFire.get(); b && firePoint.get())
        Instantiate(b, &firePoint->transform());
    if (GameObject* f = muzzleFlash.get(); f && muzzlePoint.get())
        Instantiate(f, &muzzlePoint->transform());
}

void Gun::spread() {
    if (!isSpread) return;
    // The side bullets are always the normal one, even when the middle one of the same shot is a
    // special bullet.
    GameObject* b = bulletFire.get();
    if (!b) return;
    for (GameObject* at : {firePoint2.get(), firePoint3.get()})
        if (at) Instantiate(b, at->transform().position(), at->transform().rotation());
}

// Does not test isSpread itself, so callers must do it.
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
    // With dualDelay the second puff is left to SecondFire, so that it appears together with the
    // late shot.
    if (active(smokePoint2) && !dualDelay) Instantiate(s, smokePoint2->transform().position(), 0);
}

void Gun::pierceRefill() {
    // Only raises the value: anything already above the starting health is kept.
    if ((isPenetrate || isExplode) && bulletHealth < initBulletHealth)
        bulletHealth = initBulletHealth;
}

bool Gun::ammoOk() const {
    // With a cost of 3, a slot holding 2 refuses the shot, although clamp() would not empty it.
    return infiniteAmmo || ammo() >= costPerShot;
}

void Gun::ammoText() {
    // While the infinite-ammunition marker is up the count stays blank.
    Hud& hud = Hud::get();
    if (!hud.showsInfiniteAmmo()) hud.showAmmo(ammo());
}

void Gun::clamp() {
    // Adding the negated count brings the slot to exactly 0: a slot at -2 gets 2 added.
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
    // Set after the ramp has been applied. The standard modes wait on it next frame, and a sub
    // weapon attached to this gun reads it as its signal.
    shotCounter = timeBetweenShots;
    ammoText();
}

GameObject* Gun::specialCount() {
    // With maxStacks 5, shots one to four are normal. The fifth reaches 5, takes specialBullet and
    // starts again from 0. After the fourth the count is 4, and 4 + 1 = 5 turns the glow to
    // newColor.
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
    // A gun without an Animator still fires; only the flags are dropped.
    if (Animator* a = anim.get()) a->SetBool(name, value);
}

// Switches the sound objects themselves on and off. Callers turn on one at a time: the first for
// firing, the second for winding down, the third for rest or an empty slot.
void Gun::sounds(bool a1, bool a2, bool a3) {
    if (GameObject* s = audio1.get()) s->SetActive(a1);
    if (GameObject* s = audio2.get()) s->SetActive(a2);
    if (GameObject* s = audio3.get()) s->SetActive(a3);
}

// ---- animation events and other callers ----

void Gun::AddFR() {
    // The same step as in rifleShot, but without asking for isAddFR.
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
    // Doubles the starting health, 3 to 6, and ResetHealth halves it back. The calls must come in
    // pairs, since two in a row give 12.
    initBulletHealth *= 2;
    if (bulletHealth < initBulletHealth) bulletHealth = initBulletHealth;
}

void Gun::ResetHealth() {
    if (!isPenetrate) return;
    initBulletHealth *= 0.5f;
    if (bulletHealth < initBulletHealth) bulletHealth = initBulletHealth;
}

void Gun::effectFixed() {
    // Created under the muzzle point, so the effect moves with the gun.
    if (GameObject* e = specialEffect.get(); e && muzzlePoint.get())
        Instantiate(e, &muzzlePoint->transform());
}

void Gun::playSound1() {
    // Creates a new copy at each call, so quick repeats can overlap, while sounds() only switches
    // the one object.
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
    // Repeated while touching, which matters between two walls: leaving one clears the flag, and
    // contact with the other sets it again.
    if (other && other->CompareTag("Wall")) isAgainstWall = true;
}

void Gun::OnTriggerExit2D(Collider2D* other) {
    if (other && other->CompareTag("Wall")) isAgainstWall = false;
}

MD_REGISTER_COMPONENT(Gun)

}  // namespace md
