#pragma once
// A gun the player carries, a child of the avatar's gun arm; only the gun in hand is active.
// While active it reads the held fire input, spends the slot's ammunition and spawns its bullet
// template at its fire points with a muzzle flash and smoke. The kind of gun follows from the
// flags on its template, read once when the gun starts (`fireMode`): a standard gun fires at a
// fixed rate while the input is held (a rifle may ramp its rate up and fire a special bullet every
// few shots), a burst gun fires `maxCounter` shots and cools down (a revolver only on its idle
// frame), a charged gun spins up before it fires and spins down after release, and a sub weapon
// fires right after the gun it belongs to. A twin (`gun2`) adds a second, slightly delayed shot
// while the player dual wields. The template's values sit in the `GunDef` part; the counters the
// gun keeps while firing are its own.
#include <cstdint>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteRenderer.h"

namespace md {

class PlayerController;

// What a gun's template sets: its kind flags, costs and rates, its effects, points and sounds.
// Play leaves them alone but for two: the fire-rate bonus and the rifle's ramp lower
// `timeBetweenShots` (`ogFRValue` keeps the start value), and the dual-wield buff doubles
// `initBulletHealth` while it lasts.
struct GunDef {
    int costPerShot = 1;
    Ref<Animator> anim;       // bools "isFiring", "isFiring2", "isSpin"; triggers "Fire", "PreFire"
    Ref<GameObject> mainGun;  // set on a sub weapon: the gun it belongs to
    Ref<GameObject> gun2;     // the twin shown while dual wielding
    Ref<GameObject> bulletFire;
    Ref<GameObject> explosive;  // copied into each bullet at its start
    Ref<GameObject> muzzleFlash;
    Ref<GameObject> smokeEffect;
    Ref<GameObject> specialEffect;  // attached to the muzzle by effectFixed
    Ref<GameObject> specialBullet;  // the bullet of every maxStacks-th shot
    Ref<GameObject> firePoint;
    Ref<GameObject> firePoint2;  // side points of a spread shot
    Ref<GameObject> firePoint3;
    Ref<GameObject> muzzlePoint;
    Ref<GameObject> smokePoint;
    Ref<GameObject> smokePoint2;  // the twin's
    Ref<GameObject> firePointDual;
    Ref<GameObject> firePointDual2;
    Ref<GameObject> firePointDual3;
    Ref<GameObject> muzzlePointDual;
    float timeBetweenShots = 0.2f;
    float coolDown = 0;   // pause after a burst
    float maxFR = 0;      // the fastest the rifle ramp may go
    bool doSpin = false;  // "isSpin" on each shot
    bool infiniteAmmo = false;
    bool isSpread = false;
    bool isRapidFire = false;  // burst gun
    bool isPenetrate = false;  // piercing bullets; also widens automatic aiming to 3 units
    bool isExplode = false;
    bool isRifle = false;
    bool isCharged = false;
    bool isRevolver = false;
    bool isLasting = false;  // a beam: bullet and flash ride on the fire and muzzle points
    bool isRapidCharged = false;
    std::string gunUI;  // HUD sprite
    std::string weaponName;
    int maxCounter = 0;  // shots per burst
    int maxStacks = 0;
    float initBulletHealth = 0;
    float chargeTime = 0;
    bool isDual = false;  // the twin is part of the gun and always shown
    bool isHoming = false;
    bool dualDelay = false;
    bool smallDualDelay = false;
    bool isStacks = false;
    bool isAddFR = false;             // the rifle's fire-rate ramp
    Color newColor = Color::white();  // muzzle tint announcing the special bullet
    Ref<GameObject> Crosshair;
    bool playSound = false;
    Ref<GameObject> audio1;  // looping sounds: firing, spin-down, stop
    Ref<GameObject> audio2;
    Ref<GameObject> audio3;
    Ref<SpriteRenderer> subBody;
    Ref<SpriteRenderer> subBody2;
    Ref<SpriteRenderer> subBody3;
    Ref<GameObject> subGun;  // a sub weapon with its own Gun
    bool isSub = false;
    bool isSecondary = false;  // leaves the out-of-ammunition indicator alone
    bool initialAnim = false;  // plays "PreFire" before firing

    static void describe(StructBuilder<GunDef>& b);
};

class Gun : public Component, public GunDef {
    MD_COMPONENT(Gun, Component)
    // How the gun fires, chosen from its flags once when it starts.
    enum class FireMode {
        Standard,      // at its rate while the input is held
        Rifle,         // the same, with smoke, sounds, the rate ramp and special bullets
        Burst,         // maxCounter shots, then the cooldown
        Revolver,      // a burst gun that fires only on its idle frame
        Charged,       // spins up before it fires, spins down after release
        RapidCharged,  // a charged gun whose delayed shots follow the burst rules
        SubWeapon,     // fires right after the gun it belongs to, in its own flags' way
    };
    // A gun's own way of firing, from its kind flags (a sub weapon's shots follow it too).
    static FireMode shotModeOf(const GunDef& def);
    FireMode fireMode() const { return fireMode_; }

    // The gun whose start hook ran most recently.
    static Ref<Gun> instance;

    // Live state, written while the gun is used; the data may set a starting value.
    float shotCounter = 0;  // seconds until the next shot may leave
    bool canShoot = true;
    bool disableGun = false;  // blocks burst firing; flipped by DisableGun
    int counter = 0;
    int stacksCounter = 0;
    float bulletHealth = 0;  // pierce budget shared by the gun's bullets in flight
    bool isAgainstWall = false;
    float ogFRValue = 0;
    float timeNotFiring = 1.5f;  // spin-down of a charged gun
    float notFiringCounter = 0;

    static void describe(ClassBuilder<Gun>& b);
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

    void FireSubWeapon();
    void SecondFire();
    Routine ReleaseCharge();
    Routine delayFire();
    Routine resetCount();
    void ResetCharge();
    void AddFR();
    void ResetFR();
    void BulletRecharge();
    void AddHealth();
    void ResetHealth();
    void stopShoot() { canShoot = false; }
    void StopCharge() { shotCounter = 0; }
    void effectFixed();
    void DisableGun() { disableGun = !disableGun; }
    void FireGun() {}
    void playSound1();
    void playSound2();
    void WallBool() { isAgainstWall = false; }

  private:
    void subWeaponMode(bool pressed);
    void burstMode(bool subWeapon);
    void burstShot(bool subWeapon, bool fromCharge);
    bool revolverShot();
    bool rifleBurstShot(bool subWeapon, bool fromCharge);
    void chargedMode();
    void subWeaponCharged();
    void chargedShot();
    void standardMode();
    void standardShot();
    void rifleShot();
    void subWeaponStandard();

    // The shot steps every mode is built from.
    void flash();
    GameObject* bullet(GameObject* tmpl = nullptr);
    void lastingBullet();
    void spread();
    void dualSpread();
    void smoke();
    void pierceRefill();
    bool ammoOk() const;
    void ammoText();
    void clamp();
    float twinDelay() const;
    void spend();
    GameObject* specialCount();
    void setBool(const char* name, bool value);
    void sounds(bool a1, bool a2, bool a3);

    int ammo() const;
    void addAmmo(int delta);
    bool firePressed() const;

    FireMode fireMode_ = FireMode::Standard;
    FireMode shotMode_ = FireMode::Standard;
    // ReleaseCharge routines started before this number was last raised are cancelled: one
    // routine may end its siblings without ending itself.
    std::uint32_t chargeGeneration_ = 0;
};

}  // namespace md
