/*
 * Runs the player avatar: walking, aiming, carrying guns and ammunition, and the dash and ultimate
 * of whichever character is flagged. Requests arrive as flags such as useSkill and changeGun,
 * which Update reads in the order movement, aim, guns, ultimate, dash. Dash and ultimate each use
 * a pair of counters, one for the running time and one for the cooldown, lowered by frame time.
 * What a dash takes away, such as collisions and the gun, comes back through calls delayed by
 * name, chiefly CollideAgain and MoveAgain.
 */
#include "player/PlayerController.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Text.h"
#include "player/CameraController.h"
#include "player/GhostEffect.h"
#include "player/PlayerHealth.h"
#include "progression/ArtifactManager.h"
#include "progression/PickupManager.h"
#include "progression/ShopItem.h"
#include "progression/TraitManager.h"
#include "run/GameRules.h"
#include "run/LevelManager.h"
#include "ui/Hud.h"
#include "ui/SkillButton.h"
#include "weapons/Gun.h"

namespace md {

Ref<PlayerController> PlayerController::instance;

namespace {

// The largest finite float, used as the starting best distance in autoAim so that the first
// candidate at an ordinary distance is nearer.
constexpr float kMaxFloat = 3.4028235e38f;
constexpr float kAutoAimRange = 2;
// Reach of a gun whose isPenetrate is set: a target at 2.5 is aimed at with such a gun but not
// with another, whose reach is 2.
constexpr float kPenetrateAimRange = 3;
constexpr int kAmmoCap = 1000;
constexpr int kBandolierAmmoCap = 1500;

// The ultimate.
constexpr float kUltInvinc = 0.5f;        // a moment of safety as it starts
constexpr float kLeftCrackShift = 0.35f;  // the crack art is centred for a right-facing avatar
// Added to moveSpeed, not multiplied: a walking speed of 5 becomes 7.
constexpr float kBunnyUltSpeed = 2;
constexpr float kBunnyUltCrit = 0.15f;
constexpr float kBunnyUltCritTrait = 0.2f;
constexpr float kBunnyUltDashCooldown = 0.2f;
constexpr float kBunnyUltDashCooldownTrait = 0.5f;  // the longer dash of the trait rests longer
// The Bunny's dash.
constexpr float kBunnyDashDamage = 0.2f;
// The Mole's burrow.
constexpr float kBurrowEndInvinc = 0.7f;
constexpr const char* kBurrowSortingLayer = "Objects";
constexpr int kBurrowSortingOrder = -2;  // under the terrain's objects
// Equal to kBurrowEndInvinc: the dash layers collide again 0.7 s after the burrow ends, the same
// span that its end writes into invincCount. A change to one calls for a look at the other.
constexpr float kMoleCollideAgain = 0.7f;
constexpr float kMoleMoveAgain = 0.5f;
// The Raccoon's spin.
constexpr float kSpinMoveAgain = 0.5f;
// Delay after the dash for characters other than the Mole, which has its own above.
constexpr float kCollideAgain = 0.5f;

// Trait entries the abilities read (entry n is trait n + 1 of the character's list).
constexpr int kBunnyDashDamageSlot = 3;
constexpr int kBunnyUltCritSlot = 4;
constexpr int kBunnyDashStyleSlot = 5;
constexpr int kMoleCrackSlot = 3;
constexpr int kRaccoonBigDecoySlot = 3;
constexpr int kRaccoonExtraSpawnSlot = 5;

// Entry `slot` of one character's trait list is 1: that trait is owned.
bool traitOwned(SharedIntList TraitManager::*list, int slot) {
    // The list is picked by a member pointer, so one test serves the Bunny, Mole and Raccoon
    // lists. Anything missing counts as not owned: no TraitManager, no list, or a list too short
    // for the slot.
    const TraitManager* traits = TraitManager::instance.get();
    if (!traits) return false;
    const SharedIntList& l = traits->*list;
    return l && slot >= 0 && static_cast<std::size_t>(slot) < l->size() &&
           (*l)[static_cast<std::size_t>(slot)] == 1;
}

// The empty check comes first because there would be no index to draw. The upper bound of Range
// has to be exclusive here: with three entries the draw must give 0, 1 or 2. The drawn reference
// may itself be empty, so callers test the result.
GameObject* randomTemplate(const std::vector<Ref<GameObject>>& list) {
    if (list.empty()) return nullptr;
    return list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))].get();
}

// The HUD's next-gun image shows the gun the switch button would take in hand: slot 1 from the
// default gun, else `nextGun`; blank while there is none.
void showNextGun(const std::vector<Ref<Gun>>& guns, int current, int next) {
    // With two guns, leaving the default gives current 1 and next 1; the slot then equals the gun
    // in hand and the image is blanked. With three guns, current 1 and next 2 show slot 2.
    const int slot = current == 0 ? 1 : next;
    Gun* gun = slot > 0 && slot != current && slot < static_cast<int>(guns.size())
                   ? guns[static_cast<std::size_t>(slot)].get()
                   : nullptr;
    if (gun)
        Hud::get().showNextGun(gun->gunUI);
    else
        Hud::get().hideNextGun();
}

// Without a LevelManager the answer is no, so play time runs there.
bool inCamp() {
    LevelManager* session = LevelManager::instance.get();
    return session && session->isCamp;
}

void setAnimBool(Animator* a, const char* name, bool value) {
    if (a) a->SetBool(name, value);
}

// A gun's own sprite, or the first among its children when it has none of its own.
SpriteRenderer* gunSprite(Gun* g, bool childrenToo) {
    if (!g) return nullptr;
    if (SpriteRenderer* own = g->GetComponent<SpriteRenderer>()) return own;
    return childrenToo ? g->GetComponentInChildren<SpriteRenderer>(true) : nullptr;
}

bool bandolier() {
    ArtifactManager* artifacts = ArtifactManager::instance.get();
    return artifacts && artifacts->hasBandolier;
}

}  // namespace

// Pairs members with text names. The op names are also the strings handed to Invoke and
// InvokeRepeating in this class (OldPosition, CollideAgain, MoveAgain, DeactivateGun, EnableGun),
// so a rename has to touch both places. Working state such as dashDamage_, ultCrit_ and burrowed_
// is left out.
void PlayerController::describe(ClassBuilder<PlayerController>& b) {
    b.field("moveSpeed", &PlayerController::moveSpeed)
        .field("moveInput", &PlayerController::moveInput)
        .requiredField("theRB", &PlayerController::theRB)
        .requiredField("gunArm", &PlayerController::gunArm)
        .field("theCam", &PlayerController::theCam)
        .field("camera", &PlayerController::camera)
        .field("anim", &PlayerController::anim)
        .field("fireRate", &PlayerController::fireRate)
        .field("playerCritRate", &PlayerController::playerCritRate)
        .field("playerDamage", &PlayerController::playerDamage)
        .field("gunCrit1", &PlayerController::gunCrit1)
        .field("gunCrit2", &PlayerController::gunCrit2)
        .field("critDmg1", &PlayerController::critDmg1)
        .field("critDmg2", &PlayerController::critDmg2)
        .field("playerHealthBonus", &PlayerController::playerHealthBonus)
        .requiredField("theBody", &PlayerController::theBody)
        .field("theShadow", &PlayerController::theShadow)
        .field("redScreen", &PlayerController::redScreen)
        .field("noBullet", &PlayerController::noBullet)
        .field("activeMoveSpeed", &PlayerController::activeMoveSpeed)
        .field("buffDuration", &PlayerController::buffDuration)
        .field("Ammo", &PlayerController::Ammo)
        .field("ammo1", &PlayerController::ammo1)
        .field("ammo2", &PlayerController::ammo2)
        .field("bomb1", &PlayerController::bomb1)
        .field("dashSpeed", &PlayerController::dashSpeed)
        .field("dashLength", &PlayerController::dashLength)
        .field("dashCooldown", &PlayerController::dashCooldown)
        .field("dashInvinc", &PlayerController::dashInvinc)
        .field("ultCooldown", &PlayerController::ultCooldown)
        .field("ultLength", &PlayerController::ultLength)
        .field("dashCoolCounter", &PlayerController::dashCoolCounter)
        .field("initCooldown", &PlayerController::initCooldown)
        .field("dashCounter", &PlayerController::dashCounter)
        .field("ultCounter", &PlayerController::ultCounter)
        .field("ultCoolCounter", &PlayerController::ultCoolCounter)
        .field("oldPos", &PlayerController::oldPos)
        .field("canMove", &PlayerController::canMove)
        .field("availableGuns", &PlayerController::availableGuns)
        .field("currentGun", &PlayerController::currentGun)
        .field("nextGun", &PlayerController::nextGun)
        .field("isDual", &PlayerController::isDual)
        .field("isShooting", &PlayerController::isShooting)
        .field("isKnockedBack", &PlayerController::isKnockedBack)
        .field("isBunny", &PlayerController::isBunny)
        .field("isMole", &PlayerController::isMole)
        .field("isFox", &PlayerController::isFox)
        .field("isRaccoon", &PlayerController::isRaccoon)
        .field("isCpt", &PlayerController::isCpt)
        .field("isUltActive", &PlayerController::isUltActive)
        .field("AOEDmg", &PlayerController::AOEDmg)
        .field("playerEffects", &PlayerController::playerEffects)
        .field("dizzyEffect", &PlayerController::dizzyEffect)
        .field("Grenade", &PlayerController::Grenade)
        .field("grenadePin", &PlayerController::grenadePin)
        .field("ultAura", &PlayerController::ultAura)
        .field("Shockwave", &PlayerController::Shockwave)
        .field("groundCrack", &PlayerController::groundCrack)
        .field("heldGuns", &PlayerController::heldGuns)
        .field("earthquakeEffect", &PlayerController::earthquakeEffect)
        .field("spawnSeconds", &PlayerController::spawnSeconds)
        .field("resetSeconds", &PlayerController::resetSeconds)
        .field("Decoy", &PlayerController::Decoy)
        .field("spawnObjects", &PlayerController::spawnObjects)
        .field("spawnObjects2", &PlayerController::spawnObjects2)
        .field("longerDecoy", &PlayerController::longerDecoy)
        .field("flashEffect", &PlayerController::flashEffect)
        .field("deathSprite", &PlayerController::deathSprite)
        .field("ogSprite", &PlayerController::ogSprite)
        .field("currentMaterial", &PlayerController::currentMaterial)
        .requiredField("mainCam", &PlayerController::mainCam)
        .field("nearestEnemy", &PlayerController::nearestEnemy)
        .field("bosses", &PlayerController::bosses)
        .field("enemies", &PlayerController::enemies)
        .field("useSkill", &PlayerController::useSkill)
        .field("changeGun", &PlayerController::changeGun)
        .field("changeDefaultGun", &PlayerController::changeDefaultGun)
        .field("buyItem", &PlayerController::buyItem)
        .field("isAutoAim", &PlayerController::isAutoAim)
        .field("gunCounter", &PlayerController::gunCounter)
        .field("gunsHeld", &PlayerController::gunsHeld)
        .field("trailEffect", &PlayerController::trailEffect)
        .field("reviveCount", &PlayerController::reviveCount)
        .field("gunDisabled", &PlayerController::gunDisabled)
        .field("confirmBuy", &PlayerController::confirmBuy)
        .field("confirmAdBuy", &PlayerController::confirmAdBuy)
        .field("expBuff", &PlayerController::expBuff)
        .field("partsBuff", &PlayerController::partsBuff)
        .field("damageUI", &PlayerController::damageUI)
        .field("lvlUpText", &PlayerController::lvlUpText)
        .field("expText", &PlayerController::expText)
        .field("playerLight", &PlayerController::playerLight)
        .field("ultCrack", &PlayerController::ultCrack)
        .field("moleUltCrack", &PlayerController::moleUltCrack)
        .field("playTime", &PlayerController::playTime)
        .field("gunSwitch", &PlayerController::gunSwitch)
        .field("sound1", &PlayerController::sound1)
        .field("canSpawnEffect", &PlayerController::canSpawnEffect)
        .field("dustEffect", &PlayerController::dustEffect)
        .field("dustPosition", &PlayerController::dustPosition)
        .field("buff1", &PlayerController::buff1)
        .field("buff2", &PlayerController::buff2)
        .field("faceRight", &PlayerController::faceRight)
        .op("OldPosition", &PlayerController::OldPosition)
        .op("CantMove", &PlayerController::CantMove)
        .op("CanMove", &PlayerController::CanMove)
        .op("MoveAgain", &PlayerController::MoveAgain)
        .op("AfterDash", &PlayerController::AfterDash)
        .op("CollideAgain", &PlayerController::CollideAgain)
        .op("createSmoke", &PlayerController::createSmoke)
        .op("playSound1", &PlayerController::playSound1)
        .op("Stunned", &PlayerController::Stunned)
        .op("flashColor", &PlayerController::flashColor)
        .op("EndUlt", &PlayerController::EndUlt)
        .op("ResetMole", &PlayerController::ResetMole)
        .op("Earthquake", &PlayerController::Earthquake)
        .op("buffMsg", &PlayerController::buffMsg)
        .op("SwitchGun", &PlayerController::SwitchGun)
        .op("AddAmmo", &PlayerController::AddAmmo)
        .op("EnableGun", &PlayerController::EnableGun)
        .op("DeactivateGun", &PlayerController::DeactivateGun)
        .op("StopGunAnim", &PlayerController::StopGunAnim)
        .op("StartGunAnim", &PlayerController::StartGunAnim)
        .op("fireAgain", &PlayerController::fireAgain);
}

// Publishes the instance and keeps the object alive across scene loads, so its guns, ammunition
// and counters carry over.
void PlayerController::Awake() {
    instance = this;
    DontDestroyOnLoad(gameObject());
}

void PlayerController::Start() {
    canSpawnEffect = true;
    isShooting = true;
    theCam = Camera::main();
    // Samples the x position five times a second; dashRequest compares the current x with the
    // sample to tell which way the avatar is moving.
    InvokeRepeating("OldPosition", 0.2f, 0.2f);
    // activeMoveSpeed is the speed Update applies; moveSpeed stays untouched as the base to which
    // the ends of dash and ultimate return.
    activeMoveSpeed = moveSpeed;
    setAmmoLabel();
    Hud::get().showGrenades(bomb1);
    if (Gun* g = gunInHand()) Hud::get().showCurrentGun(g->gunUI);
    showNextGun(availableGuns, currentGun, nextGun);
    useSkill = false;
    // Remembers the normal dash cooldown, since the Bunny's ultimate overwrites dashCooldown and
    // EndUlt puts this value back.
    initCooldown = dashCooldown;
    // The level's isChangeLight flag picks the dimmer 1.5; without a LevelManager the light gets
    // 2.5.
    LevelManager* session = LevelManager::instance.get();
    if (Light2D* light = playerLight.get())
        light->intensity = session && session->isChangeLight ? 1.5f : 2.5f;
    if (inCamp()) playTime = 0;
    faceRight = true;
}

// Null when currentGun lies outside the list or the slot's reference is empty, so callers check
// before use.
Gun* PlayerController::gunInHand() const {
    if (currentGun < 0 || currentGun >= static_cast<int>(availableGuns.size())) return nullptr;
    return availableGuns[static_cast<std::size_t>(currentGun)].get();
}

// Does nothing when Ammo has no entry for the slot, so Start may call it before AddAmmo has grown
// the list.
void PlayerController::setAmmoLabel() {
    if (currentGun >= 0 && currentGun < static_cast<int>(Ammo.size()))
        Hud::get().showAmmo(Ammo[static_cast<std::size_t>(currentGun)]);
}

// The order of steps matters. Velocity is set before the dash request, so a dash speeds the body
// up from the next frame. The ultimate runs before the dash, so when both start in one frame the
// dash speed is written last and holds.
void PlayerController::Update() {
    const Hud& hud = Hud::get();
    Rigidbody2D* body = theRB.get();

    // A locked or paused avatar stands still, and so do its dash and ultimate counters.
    if (!canMove || hud.paused()) {
        // Velocity has to be zeroed explicitly, or the body would keep drifting with the one set
        // in the last free frame.
        if (body) body->setVelocity({0, 0});
        setAnimBool(anim.get(), "isMoving", false);
        return;
    }

    if (!inCamp()) playTime += Time::deltaTime();

    // However far the stick is pushed, the avatar walks at full speed.
    const Vec2 stick = hud.moveStick().value_or(Vec2{});
    // The small threshold avoids dividing by a length of almost zero. A stick at (0.3, 0.4)
    // becomes (0.6, 0.8), which has length 1.
    moveInput = stick.magnitude() > 0.00001f ? stick.normalized() : Vec2{0, 0};
    if (body) body->setVelocity(moveInput * activeMoveSpeed);

    const Vec2 d = hud.aimStick().value_or(Vec2{});
    // Facing is a mirrored x scale. The arm also flips in y on the left side, because a gun turned
    // to about 180 degrees would otherwise be drawn upside down. At d.x 0 the last facing stays.
    // faceRight and the trail's isTurned are written here and not in mirror(), so automatic aiming
    // leaves both alone.
    if (d.x < 0) {
        transform().setLocalScale({-1, 1, 1});
        if (GameObject* arm = gunArm.get()) arm->transform().setLocalScale({-1, -1, 1});
        if (GhostEffect* t = trailEffect.get()) t->isTurned = true;
        faceRight = false;
    } else if (d.x > 0) {
        transform().setLocalScale({1, 1, 1});
        if (GameObject* arm = gunArm.get()) arm->transform().setLocalScale({1, 1, 1});
        if (GhostEffect* t = trailEffect.get()) t->isTurned = false;
        faceRight = true;
    }

    // A released stick reads (0, 0) and leaves the arm where it was.
    const float a = std::atan2(d.y, d.x) * kRad2Deg;
    // The angle is in degrees, counted from the right: (0, 1) gives 90 and (-1, 0) gives 180.
    if (a != 0)
        if (GameObject* arm = gunArm.get()) arm->transform().setRotation(a);

    // A mouse, or a pad's right stick while it is pushed, points the gun where the player
    // means; automatic aiming turning it elsewhere (even at an enemy behind dirt) would send
    // the shots away from the pointer. Fingers and a pad left alone keep automatic aiming.
    if (isAutoAim) autoAim(d, a, !hud.aimStickSteeredByDevice());

    gunRequests();

    ultimateStep();

    if (useSkill) dashRequest(d);
    // Not an else: a dash requested just above begins to count down in this same frame, and one
    // that ends here begins its cooldown in this frame too.
    if (dashCounter > 0) dashCountdown();
    if (dashCoolCounter > 0) dashCooldownStep();

    setAnimBool(anim.get(), "isMoving", moveInput != Vec2{0, 0});
}

// Sets scales and nothing else. An x of exactly 0 names no side, so the present facing is kept.
void PlayerController::mirror(float x) {
    GameObject* arm = gunArm.get();
    if (x < 0) {
        transform().setLocalScale({-1, 1, 1});
        if (arm) arm->transform().setLocalScale({-1, -1, 1});
    } else if (x > 0) {
        transform().setLocalScale({1, 1, 1});
        if (arm) arm->transform().setLocalScale({1, 1, 1});
    }
}

void PlayerController::aimWithStick(Vec2 d, float a) {
    mirror(d.x);
    if (a != 0)
        if (GameObject* arm = gunArm.get()) arm->transform().setRotation(a);
}

// Unlike aimWithStick, this applies an angle of 0: here it means a target straight to the right,
// or on the avatar's own spot, and not a released stick.
void PlayerController::faceTarget(Vec2 u, float b) {
    mirror(u.x);
    if (GameObject* arm = gunArm.get()) arm->transform().setRotation(b);
}

// Points the arm at the nearest tagged enemy or boss within reach and falls back to the stick when
// there is none. With turnArm false it still refreshes bosses, enemies and nearestEnemy, but
// leaves facing and arm as the pointer set them.
void PlayerController::autoAim(Vec2 d, float a, bool turnArm) {
    SetActive(gunArm, true);
    // Looked up anew every frame (enemies come and go all the time), into buffers kept across
    // frames so the look-up does not allocate.
    FindGameObjectsWithTag("Boss", bossList_);
    FindGameObjectsWithTag("Enemy", enemyList_);
    const std::vector<GameObject*>& bossList = bossList_;
    const std::vector<GameObject*>& enemyList = enemyList_;
    bosses.assign(bossList.begin(), bossList.end());
    enemies.assign(enemyList.begin(), enemyList.end());

    Gun* current = Gun::instance.get();
    const bool penetrate = current && current->isPenetrate;
    const float range = penetrate ? kPenetrateAimRange : kAutoAimRange;
    const Vec3 here = transform().position();
    float best = kMaxFloat;
    float last = -1;
    // Takes one candidate at a time and turns the arm whenever a nearer one within reach is found,
    // so after the scan it points at the nearest. With targets at 1.8, 1.2 and 1.5, the first two
    // turn it and the third is dropped.
    auto consider = [&](GameObject* e) {
        const Vec3 there = e->transform().position();
        const float dist = math::distance(here, there);
        // On a tie the target scanned first stays, and enemies are scanned before bosses.
        if (dist >= best) return;
        nearestEnemy = e;
        Vec3 to = there - here;
        const float len = to.magnitude();
        // A target on the avatar's own spot has no direction; the zero vector avoids the division,
        // gives angle 0 and leaves the facing alone.
        const Vec2 u = len > 0.00001f ? Vec2{to.x / len, to.y / len} : Vec2{};
        const float b = std::atan2(u.y, u.x) * kRad2Deg;
        best = dist;
        if (!turnArm) return;
        // A penetrating gun turns at up to 3; the test further down serves the others at up to 2.
        // Comparing with the last angle skips a second turn when a nearer target lies in the same
        // direction.
        if (penetrate && best <= kPenetrateAimRange && b != last) {
            faceTarget(u, b);
            last = b;
            return;
        }
        if (best <= kAutoAimRange && b != last) {
            faceTarget(u, b);
            last = b;
        }
    };
    for (GameObject* e : enemyList) consider(e);
    for (GameObject* e : bossList) consider(e);
    if (!turnArm) return;

    // nearestEnemy outlives the frame and may still hold an earlier target when this scan found
    // none, so its distance is measured anew. Beyond the gun's reach the stick decides.
    if (GameObject* n = nearestEnemy.get())
        if (math::distance(here, n->transform().position()) > range) aimWithStick(d, a);
    if (enemyList.empty() && bossList.empty()) aimWithStick(d, a);
}

void PlayerController::gunRequests() {
    Gun* hand = gunInHand();
    // The twin gun follows isDual on each pass, so changing the flag is enough to show or hide it
    // in the next unlocked frame.
    if (hand)
        if (GameObject* twin = hand->gun2.get()) twin->SetActive(isDual);

    const int n = static_cast<int>(availableGuns.size());
    const int c = currentGun;
    // Cycles through slots 1 to n - 1 and leaves out the default gun in slot 0, which has its own
    // request. With four guns, the hand goes 1, 2, 3, 1 while nextGun goes 2, 3, 1, 2.
    if (changeGun) {
        changeGun = false;
        if (c == 0 && n >= 2) {
            currentGun = 1;
            // With exactly two guns nextGun equals the gun taken in hand, which showNextGun reads
            // as nothing to offer.
            nextGun = n != 2 ? 2 : 1;
            SwitchGun();
        } else if (c != 0 && n > 2) {
            // Three guns are needed to get here: with two, slot 1 has no other slot to move on to
            // besides the default.
            currentGun = c + 1;
            nextGun = c + 2 < n ? c + 2 : 1;
            if (c + 1 >= n) {
                currentGun = 1;
                nextGun = 2;
            }
            SwitchGun();
        }
    }

    if (changeDefaultGun) {
        if (currentGun != 0 && n >= 1) {
            // The request stays up: the next frame plays the default gun's recoil.
            currentGun = 0;
            nextGun = 1;
            SwitchGun();
        } else if (currentGun == 0) {
            // The recoil restarts from its beginning, and only when the sprite name contains
            // Pistol; the request is dropped either way.
            if (Gun* g = Gun::instance.get()) {
                SpriteRenderer* sr = g->GetComponentInChildren<SpriteRenderer>(true);
                if (sr && sr->sprite.find("Pistol") != std::string::npos)
                    if (Animator* a = g->anim.get()) a->Play("Pistol_Recoil(2)", -1, 0);
            }
            changeDefaultGun = false;
        }
    }
}

// Expects currentGun and nextGun to hold their new values already. It puts away the listed guns,
// the new one included, and then brings out the one in hand, so it need not know which was active
// before.
void PlayerController::SwitchGun() {
    if (GameObject* fx = gunSwitch.get())
        Instantiate(fx, transform().position(), transform().rotation());
    gunCounter = 0;
    Gun* hand = gunInHand();
    if (hand) {
        // Held at false while the guns are swapped and raised again once the new one is active.
        hand->canShoot = false;
        setAnimBool(hand->anim.get(), "isSpin", false);
    }
    Hud& hud = Hud::get();
    for (const Ref<Gun>& ref : availableGuns) {
        Gun* g = ref.get();
        if (!g) continue;
        g->gameObject()->SetActive(false);
        if (Gun* last = Gun::instance.get())
            if (Animator* a = last->anim.get()) a->keepStateOnDisable = true;
        if (hand) setAnimBool(hand->anim.get(), "isSpin", false);
        if (isDual)
            if (GameObject* twin = g->gun2.get()) twin->SetActive(false);
        if (hand) hud.showCurrentGun(hand->gunUI);
    }
    showNextGun(availableGuns, currentGun, nextGun);
    if (!hand) return;
    hand->gameObject()->SetActive(true);
    setAnimBool(hand->anim.get(), "isSpin", false);
    hand->canShoot = true;
    // A charged gun starts again from a shotCounter of 0, not from the value it was put away with.
    if (hand->isCharged) hand->shotCounter = 0;
    if (isDual)
        if (GameObject* twin = hand->gun2.get()) twin->SetActive(true);
}

// Clearing the reference makes a second call do nothing, so a stored gun is reset once.
void PlayerController::RestoreDualBuffGun() {
    if (Gun* gun = dualBuffGun.get()) gun->ResetHealth();
    dualBuffGun = {};
}

void PlayerController::AddAmmo(int ammoNum) {
    // Slot 0 is the default gun and never needs ammunition.
    if (Ammo.size() < 5) Ammo.resize(5, 0);
    // 950 rounds plus 100 end at 1000, or at 1050 with the bandolier, whose cap is higher.
    const int cap = bandolier() ? kBandolierAmmoCap : kAmmoCap;
    // The resize above makes sure that indexes 1 to 4 exist. Each of these slots gets the full
    // amount, whether or not a gun sits in it.
    for (std::size_t i = 1; i <= 4; ++i) {
        Ammo[i] += ammoNum;
        if (Ammo[i] > cap) Ammo[i] = cap;
    }
    setAmmoLabel();
}

// Reached through Invoke from StopGunAnim and hideGunForDash. The gun is looked up when the call
// fires, not when it was scheduled.
void PlayerController::DeactivateGun() {
    Gun* hand = gunInHand();
    if (!hand) return;
    hand->setEnabled(false);
    if (hand->isDual)
        if (Gun* first = hand->GetComponentInChildren<Gun>(true)) first->setEnabled(false);
}

// Affects charged guns alone. The sprite goes at once, while the component stays enabled for
// another half second until DeactivateGun. StartGunAnim is the counterpart.
void PlayerController::StopGunAnim() {
    Gun* hand = gunInHand();
    if (!hand || !hand->isCharged) return;
    gunDisabled = true;
    if (SpriteRenderer* sr = hand->GetComponent<SpriteRenderer>()) sr->setEnabled(false);
    Animator* a = hand->anim.get();
    setAnimBool(a, "isFiring", false);
    // Guns with a timeBetweenShots above 2 also have the isFiring2 state to leave, and their shot
    // counter goes back to 0. hideGunForDash applies the same test.
    if (hand->timeBetweenShots > 2) {
        setAnimBool(a, "isFiring2", false);
        hand->shotCounter = 0;
    }
    Invoke("DeactivateGun", 0.5f);
}

// Component and sprite return at once, and EnableGun follows a second later. Guns that are not
// charged are left alone, as in StopGunAnim.
void PlayerController::StartGunAnim() {
    Gun* hand = gunInHand();
    if (!hand || !hand->isCharged) return;
    if (Gun* last = Gun::instance.get()) {
        if (Animator* a = last->anim.get()) a->keepStateOnDisable = true;
        last->canShoot = true;
        setAnimBool(last->GetComponent<Animator>(), "isSpin", false);
    }
    hand->setEnabled(true);
    if (SpriteRenderer* sr = hand->GetComponent<SpriteRenderer>()) sr->setEnabled(true);
    Invoke("EnableGun", 1.0f);
}

Routine PlayerController::fireAgain() {
    co_await Wait(0.5);
    // Looked up after the wait, so a gun switched to in the meantime is the one released.
    if (Gun* hand = gunInHand()) hand->canShoot = true;
}

// Clears the request first, so one press starts at most one dash, even if the dash or its cooldown
// is still running and the press is refused.
void PlayerController::dashRequest(Vec2 d) {
    useSkill = false;
    isShooting = true;
    // The dash button takes no clicks until the cooldown step enables it again.
    if (SkillButton* button = SkillButton::instance.get()) button->setEnabled(false);

    // A released stick has d.x 0 and counts as aiming right.
    const bool aimRight = d.x >= 0;
    const bool movingLeft = transform().position().x < oldPos;
    if (dashCoolCounter > 0 || dashCounter > 0) return;  // the press is used up

    // Forward means moving the way the stick aims. Aiming right while x went from 5.0 to 5.3 gives
    // true != false, a forward dash; aiming right while x fell to 4.7 gives true != true, a
    // backward one.
    const bool forward = aimRight != movingLeft;
    activeMoveSpeed = dashSpeed;
    dashCounter = dashLength;
    if (PlayerHealth* health = PlayerHealth::instance.get()) health->invincCount = dashInvinc;
    // These contacts stay off beyond the dash itself, until CollideAgain restores them after its
    // delay.
    for (int layer : rules::kDashLayers)
        Physics2D::IgnoreLayerCollision(rules::kPlayerLayer, layer, true);
    startDashVariant(forward, aimRight);
}

// Adds what is special to the Bunny, the Mole and the Raccoon. A character with none of these
// flags gets the plain dash that dashRequest has already set up.
void PlayerController::startDashVariant(bool forward, bool aimRight) {
    Animator* a = anim.get();
    if (isBunny) {
        // The bonus lasts as long as the dash: a playerDamage of 1 becomes 1.2, and dashCountdown
        // takes it off again.
        if (traitOwned(&TraitManager::Bunny, kBunnyDashDamageSlot))
            dashDamage_.add(playerDamage, kBunnyDashDamage);
        const bool styled = traitOwned(&TraitManager::Bunny, kBunnyDashStyleSlot);
        // dash and dash3 are the forward moves, dash2 and dash4 the backward ones; the trait picks
        // the second of each pair.
        if (a) a->SetTrigger(forward ? (styled ? "dash3" : "dash") : (styled ? "dash4" : "dash2"));
    }
    if (isMole) {
        hideGunForDash();
        if (a) a->SetTrigger("dash");
        // ResetMole turns these layers back on as soon as the dash ends, while the dash layers
        // wait for CollideAgain.
        for (int layer : rules::kBurrowLayers)
            Physics2D::IgnoreLayerCollision(rules::kPlayerLayer, layer, true);
        // Each burrow remembers where the body was drawn, unless it is still under from the last.
        if (!burrowed_) {
            if (SpriteRenderer* b = theBody.get())
                bodySorting_ = {b->sortingLayer, b->sortingOrder};
            if (SpriteRenderer* sh = theShadow.get())
                shadowSorting_ = {sh->sortingLayer, sh->sortingOrder};
        }
        // Guards the saved sorting: storing it again while under would keep the burrow's own layer
        // as if it were the normal one.
        burrowed_ = true;
        for (SpriteRenderer* r : {theBody.get(), theShadow.get()}) {
            if (!r) continue;
            r->sortingLayer = kBurrowSortingLayer;
            r->sortingOrder = kBurrowSortingOrder;
        }
    }
    if (isRaccoon) {
        hideGunForDash();
        // For the Raccoon these layers come back with CollideAgain, half a second after the spin,
        // since ResetMole runs for the Mole's dash and not for this one.
        for (int layer : rules::kBurrowLayers)
            Physics2D::IgnoreLayerCollision(rules::kPlayerLayer, layer, true);
        if (a) a->SetTrigger("dash");
        // A decoy already out stays until its own time runs out.
        const std::size_t index =
            (traitOwned(&TraitManager::Raccoon, kRaccoonBigDecoySlot) ? 2u : 0u) +
            (aimRight ? 0u : 1u);
        // Entries 0 and 1 are the decoys for aiming right and left, 2 and 3 the same pair for the
        // trait. Aiming left with the trait gives 2 + 1 = 3. A list too short for the index spawns
        // nothing.
        if (index < Decoy.size())
            if (GameObject* decoy = Decoy[index].get())
                Instantiate(decoy, transform().position(), transform().rotation());
    }
}

// The Mole and the Raccoon put the gun away while they burrow or spin; MoveAgain gives it back.
void PlayerController::hideGunForDash() {
    isShooting = true;
    Gun* hand = gunInHand();
    if (!hand) return;
    // A charged gun is hidden now and disabled a second later by DeactivateGun, whereas an
    // ordinary gun is disabled at once below.
    if (hand->isCharged) {
        gunDisabled = true;
        if (SpriteRenderer* sr = hand->GetComponent<SpriteRenderer>()) sr->setEnabled(false);
        Animator* a = hand->anim.get();
        setAnimBool(a, "isFiring", false);
        if (hand->timeBetweenShots > 2) {
            setAnimBool(a, "isFiring2", false);
            hand->shotCounter = 0;
        }
        Invoke("DeactivateGun", 1.0f);
        return;
    }
    hand->setEnabled(false);
    if (SpriteRenderer* sr = gunSprite(hand, true)) sr->setEnabled(false);
    // subBody2 is looked at only when subBody exists, and subBody3 only when subBody2 does.
    // MoveAgain walks the same chain, so a part added here has to be added there as well.
    if (SpriteRenderer* s1 = hand->subBody.get()) {
        s1->setEnabled(false);
        if (Gun* first = hand->GetComponentInChildren<Gun>(true)) first->setEnabled(false);
        if (SpriteRenderer* s2 = hand->subBody2.get()) {
            s2->setEnabled(false);
            if (SpriteRenderer* s3 = hand->subBody3.get()) s3->setEnabled(false);
        }
    }
    if (GameObject* sub = hand->subGun.get())
        if (Gun* g = sub->GetComponent<Gun>()) g->setEnabled(false);
}

void PlayerController::dashCountdown() {
    dashCounter -= Time::deltaTime();
    Hud::get().lockDash();
    // What follows runs once per dash, in the frame that uses up the counter.
    if (dashCounter > 0) return;
    if (!isMole) {
        Invoke("CollideAgain", kCollideAgain);
        if (isRaccoon) {
            if (Gun* hand = gunInHand()) {
                setAnimBool(hand->anim.get(), "isSpin", false);
                hand->canShoot = true;
            }
            Invoke("MoveAgain", kSpinMoveAgain);
        }
        // Does nothing when the trait gave no bonus, because remove() checks its own flag.
        if (isBunny) dashDamage_.remove(playerDamage);
    } else {
        // The burst comes up where the body sprite is drawn; the avatar's own position is the
        // fallback when there is no sprite.
        SpriteRenderer* b = theBody.get();
        const Vec3 at = b ? b->transform().position() : transform().position();
        const float turn = b ? b->transform().rotation() : transform().rotation();
        // With the trait the crack takes the place of the area damage object and is not added to
        // it.
        if (traitOwned(&TraitManager::Mole, kMoleCrackSlot))
            spawnCrack();
        else if (GameObject* aoe = AOEDmg.get())
            Instantiate(aoe, at, turn);
        if (GameObject* fx = playerEffects.get()) Instantiate(fx, at, turn);
        if (PlayerHealth* health = PlayerHealth::instance.get())
            health->invincCount = kBurrowEndInvinc;
        ResetMole();
    }
    // A dash that ends during the Bunny's ultimate falls back to the raised walking speed: 5 + 2 =
    // 7 and not 5.
    activeMoveSpeed = isUltActive && isBunny ? moveSpeed + kBunnyUltSpeed : moveSpeed;
    // The cooldown is read when the dash ends, so a dash finishing during the Bunny's ultimate
    // gets the shortened rest.
    dashCoolCounter = dashCooldown;
}

// Update stops calling this once the counter is spent, so the ready display is set in that last
// frame and not repeated.
void PlayerController::dashCooldownStep() {
    dashCoolCounter -= Time::deltaTime();
    if (SkillButton* button = SkillButton::instance.get()) button->setEnabled(true);
    Hud::get().showDashCooldown(dashCoolCounter);
    if (dashCoolCounter > 0) return;
    Hud::get().showDashReady();
}

void PlayerController::TimedBonus::add(float& stat, float bonus) {
    // Taking a bonus that is still on off first keeps two from stacking when it starts again
    // early.
    if (on) remove(stat);
    before = stat;
    stat += bonus;
    after = stat;
    amount = bonus;
    on = true;
}

void PlayerController::TimedBonus::remove(float& stat) {
    if (!on) return;
    // If nothing else touched the stat, the saved value goes back exactly, with no rounding error
    // left behind. If it changed meanwhile, just the bonus comes off: 0.1 + 0.15 = 0.25, raised
    // elsewhere to 0.35, ends at 0.2.
    stat = stat == after ? before : stat - amount;
    on = false;
}

// isUltActive is both the request and the running state: it starts the ultimate once both counters
// are spent, and EndUlt clears it.
void PlayerController::ultimateStep() {
    Hud& hud = Hud::get();
    const float dt = Time::deltaTime();
    if (isUltActive && ultCounter <= 0 && ultCoolCounter <= 0) startUlt();

    // Also entered in the starting frame, because startUlt has just filled ultCounter.
    if (ultCounter > 0) {
        hud.lockUlt();
        ultCounter -= dt;
        hud.showUltTimer(ultCounter);
        if (isMole) {
            // A quake starts when the timer has run out, and the refill from resetSeconds spaces
            // it from the next.
            if (spawnSeconds > 0) {
                spawnSeconds -= dt;
            } else {
                StartCoroutine(Earthquake(), "Earthquake");
                spawnSeconds = resetSeconds;
            }
        }
        if (ultCounter <= 0) {
            ultCoolCounter = ultCooldown;
            hud.hideUltTimer();
            // Every character's ultimate ends here: one left standing would keep its aura up,
            // start again by itself after each cooldown and keep slow zones off for the run.
            EndUlt();
            // Refilled so that the next ultimate waits a full interval before its first quake and
            // does not inherit what was left of this one.
            if (isMole) spawnSeconds = resetSeconds;
        }
    }

    // A cooldown set just above is already lowered in the same frame.
    if (ultCoolCounter > 0) {
        ultCoolCounter -= dt;
        hud.showUltCooldown(ultCoolCounter);
        if (ultCoolCounter <= 0) hud.showUltReady();
    }
}

// The opening is common to the characters; the Bunny and the Raccoon then add their own part,
// while the Mole's quakes are driven by ultimateStep.
void PlayerController::startUlt() {
    const Vec3 here = transform().position();
    const float turn = transform().rotation();
    if (GameObject* wave = Shockwave.get()) Instantiate(wave, here, turn);
    spawnCrack();
    SetActive(ultAura, true);
    if (PlayerHealth* health = PlayerHealth::instance.get()) health->invincCount = kUltInvinc;
    ultCounter = ultLength;

    if (isBunny) {
        buffMsg();
        activeMoveSpeed = moveSpeed + kBunnyUltSpeed;
        // ultCrit_ keeps the amount given, so EndUlt takes off the right one even if trait
        // ownership changed in between.
        ultCrit_.add(playerCritRate, traitOwned(&TraitManager::Bunny, kBunnyUltCritSlot)
                                         ? kBunnyUltCritTrait
                                         : kBunnyUltCrit);
        // Applies to dashes that end from now on, including one already under way.
        dashCooldown = traitOwned(&TraitManager::Bunny, kBunnyDashStyleSlot)
                           ? kBunnyUltDashCooldownTrait
                           : kBunnyUltDashCooldown;
    }
    if (isRaccoon) {
        SpriteRenderer* b = theBody.get();
        const Vec3 at = b ? b->transform().position() : here;
        const float bodyTurn = b ? b->transform().rotation() : turn;
        if (GameObject* spawn = randomTemplate(spawnObjects)) Instantiate(spawn, at, bodyTurn);
        // The trait adds a second spawn from its own list; the first still appears.
        if (traitOwned(&TraitManager::Raccoon, kRaccoonExtraSpawnSlot))
            if (GameObject* spawn = randomTemplate(spawnObjects2)) Instantiate(spawn, at, bodyTurn);
    }
}

void PlayerController::spawnCrack() {
    GameObject* crack = groundCrack.get();
    if (!crack) return;
    Vec3 at = transform().position();
    // Comparing with exactly -1 relies on the facing code writing -1 or 1 and nothing between.
    // Facing left at x 4, the crack goes to 3.65 and its z becomes 0.
    if (transform().localScale().x == -1) at = {at.x - kLeftCrackShift, at.y, 0};
    Instantiate(crack, at, transform().rotation());
}

void PlayerController::EndUlt() {
    SetActive(ultAura, false);
    isUltActive = false;
    // A dash under way keeps its speed; its own end sets the walking speed.
    if (dashCounter <= 0) activeMoveSpeed = moveSpeed;
    if (isBunny) {
        dashCooldown = initCooldown;
        // Has no effect when no bonus is on, so ending an ultimate twice does not lower the crit
        // rate twice.
        ultCrit_.remove(playerCritRate);
    }
}

// Ends the burrow in two stages: the burrow layers and the drawing order return now, while the
// dash layers and the gun wait for the two delayed calls.
void PlayerController::ResetMole() {
    Invoke("CollideAgain", kMoleCollideAgain);
    Invoke("MoveAgain", kMoleMoveAgain);
    for (int layer : rules::kBurrowLayers)
        Physics2D::IgnoreLayerCollision(rules::kPlayerLayer, layer, false);
    if (Gun* hand = gunInHand()) {
        setAnimBool(hand->anim.get(), "isSpin", false);
        hand->canShoot = true;
    }
    // Without a burrow there is no saved sorting to put back, so the sprites are left as they are.
    if (burrowed_) {
        if (SpriteRenderer* b = theBody.get()) {
            b->sortingLayer = bodySorting_.layer;
            b->sortingOrder = bodySorting_.order;
        }
        if (SpriteRenderer* sh = theShadow.get()) {
            sh->sortingLayer = shadowSorting_.layer;
            sh->sortingOrder = shadowSorting_.order;
        }
        burrowed_ = false;
    }
    activeMoveSpeed = moveSpeed;
}

// Uses the same left shift as spawnCrack, so the quake and the crack line up when facing left. The
// position is read anew for each quake, so quakes follow a walking avatar.
Routine PlayerController::Earthquake() {
    if (GameObject* quake = earthquakeEffect.get()) {
        Vec3 at = transform().position();
        if (transform().localScale().x == -1) at = {at.x - kLeftCrackShift, at.y, 0};
        Instantiate(quake, at, transform().rotation());
    }
    co_await NextFrame();
}

void PlayerController::buffMsg() {
    const Vec3 here = transform().position();
    const float turn = transform().rotation();
    if (GameObject* msg = buff1.get()) Instantiate(msg, here, turn);
    if (GameObject* msg = buff2.get()) Instantiate(msg, here, turn);
}

// Keeps x alone, which is enough for dashRequest to tell left from right.
void PlayerController::OldPosition() {
    oldPos = transform().position().x;
}

// Restores both layer sets whatever the character, so one delayed call serves the plain dash, the
// burrow and the spin. For the Mole, ResetMole has already restored the second set and repeating
// it changes nothing.
void PlayerController::CollideAgain() {
    for (int layer : rules::kDashLayers)
        Physics2D::IgnoreLayerCollision(rules::kPlayerLayer, layer, false);
    for (int layer : rules::kBurrowLayers)
        Physics2D::IgnoreLayerCollision(rules::kPlayerLayer, layer, false);
}

// Scheduled half a second after the dash of the Mole or the Raccoon, to give back what
// hideGunForDash put away and to unlock movement.
void PlayerController::MoveAgain() {
    if (Gun* last = Gun::instance.get()) {
        if (Animator* a = last->anim.get()) {
            a->keepStateOnDisable = true;
            a->SetBool("isSpin", false);
        }
        last->canShoot = true;
        if (last->canShoot) Hud::get().hideGunDisabled();
    }
    SetActive(gunArm, true);
    Gun* hand = gunInHand();
    if (hand && (isMole || isRaccoon)) {
        // The sprite returns at once and EnableGun follows a second later, the same sequence as in
        // StartGunAnim.
        if (hand->isCharged) {
            hand->setEnabled(true);
            if (SpriteRenderer* sr = hand->GetComponent<SpriteRenderer>()) sr->setEnabled(true);
            Invoke("EnableGun", 1.0f);
        }
        if (SpriteRenderer* s1 = hand->subBody.get()) {
            s1->setEnabled(true);
            if (SpriteRenderer* s2 = hand->subBody2.get()) {
                s2->setEnabled(true);
                if (SpriteRenderer* s3 = hand->subBody3.get()) s3->setEnabled(true);
            }
        }
        if (GameObject* sub = hand->subGun.get())
            if (Gun* g = sub->GetComponent<Gun>()) g->setEnabled(true);
    }
    // Outside the character test, so a call for another character also leaves the gun in hand
    // enabled and visible.
    if (hand) {
        hand->setEnabled(true);
        if (SpriteRenderer* sr = gunSprite(hand, true)) sr->setEnabled(true);
    }
    canMove = true;
}

// Unlike the end of the burrow, this has no fallback position: without a body sprite nothing is
// spawned.
void PlayerController::AfterDash() {
    SpriteRenderer* body = theBody.get();
    if (GameObject* aoe = AOEDmg.get(); aoe && body)
        Instantiate(aoe, body->transform().position(), body->transform().rotation());
}

void PlayerController::createSmoke() {
    GameObject* fx = dustEffect.get();
    GameObject* at = dustPosition.get();
    if (!fx || !at) return;
    const Vec3 p = at->transform().position();
    const float r = at->transform().rotation();
    GameObject* copy = Instantiate(fx, p, r);
    if (faceRight) {
        if (copy) {
            // Negating x mirrors the dust and keeps its size: a scale of (2, 2) becomes (-2, 2).
            Vec3 s = copy->transform().localScale();
            copy->transform().setLocalScale({-s.x, s.y, 1});
        }
    } else {
        Instantiate(fx, p, r);
    }
}

void PlayerController::playSound1() {
    if (GameObject* s = sound1.get())
        Instantiate(s, transform().position(), transform().rotation());
}

// Clearing canMove sends Update into its locked branch, so the body stops and the dash and
// ultimate counters pause until movement is unlocked.
Routine PlayerController::Stunned(float duration) {
    isKnockedBack = true;
    canMove = false;
    SetActive(dizzyEffect, true);
    co_await Wait(duration);
    isKnockedBack = false;
    canMove = true;
    SetActive(dizzyEffect, false);
}

Routine PlayerController::flashColor() {
    if (SpriteRenderer* b = theBody.get()) b->color = {1, 1, 0, 1};
    // theBody is read again after the wait, because the reference may have gone empty in that
    // tenth of a second. White then leaves the sprite untinted.
    co_await Wait(0.1);
    if (SpriteRenderer* b = theBody.get()) b->color = {1, 1, 1, 1};
}

void PlayerController::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    GameObject* o = other->gameObject();
    if (o->CompareTag("Shop Item")) {
        // The zone is noted both in PickupManager and on the item itself, so that the item at hand
        // can be told from the others. OnTriggerExit2D has to clear both.
        if (PickupManager* pickups = PickupManager::instance.get()) pickups->inShopZone = true;
        if (ShopItem* item = o->GetComponent<ShopItem>()) item->isInZone = true;
        Hud::get().showInteract(true);
    } else if (o->CompareTag("Pickups")) {
        StartCoroutine(flashColor(), "flashColor");
    }
}

// Reverses the entry for shop items. Pickups need nothing on leaving, since their flash ends by
// itself.
void PlayerController::OnTriggerExit2D(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Shop Item")) return;
    if (PickupManager* pickups = PickupManager::instance.get()) pickups->inShopZone = false;
    if (ShopItem* item = other->gameObject()->GetComponent<ShopItem>()) item->isInZone = false;
    Hud::get().showInteract(false);
}

MD_REGISTER_COMPONENT(PlayerController)

}  // namespace md
