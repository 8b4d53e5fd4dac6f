/*
 * Runs an enemy from its first frame to its removal. Each Update counts down stuns, steers the
 * path agent, aims the gun, picks a movement direction, fires when the target is in range and then
 * tends the flame and ice effects. These stages talk through shared fields: canMove and stunned
 * gate movement and aiming, visible gates most behaviour, and shotCounter spaces the shots. Damage
 * arrives from outside through DamageEnemy or DamageEnemyNoBlood; the hit that takes health to
 * zero or below calls die, then leaveRemains, and schedules Destroy. The order inside Update
 * matters, since later stages overwrite what earlier ones chose.
 */
#include "enemies/EnemyController.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "bosses/BossController.h"
#include "enemies/DamagePlayer.h"
#include "enemies/EnemyBodyPart.h"
#include "enemies/EnemyBullet.h"
#include "enemies/HomingProjectile.h"
#include "enemies/LineOfSight.h"
#include "enemies/RotateCircle.h"
#include "enemies/SnakeManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/pathfinding/PathComponents.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "progression/ExpManager.h"
#include "run/LevelManager.h"
#include "run/TimerController.h"
#include "ui/GameSettings.h"
#include "ui/Hud.h"
#include "weapons/TriggerCC.h"

namespace md {

Ref<EnemyController> EnemyController::instance;

namespace {

// An isAppear enemy stays hidden until the player is this close.
constexpr float kAppearDistance = 7;
// Beyond this distance a gun carrier needs a clear line of sight; nearer than that it may move
// without one.
constexpr float kSightCheckDistance = 4;
constexpr float kRaidChaseRange = 80;
// Close enough to a decoy to stop, so the chaser does not keep pushing towards a point it already
// stands on.
constexpr float kDecoyArriveDistance = 0.5f;
// Radius of the random offset given to drops and also to damage numbers, so that several do not
// land on one spot.
constexpr float kDropScatter = 0.5f;
// Seconds between the killing hit and the removal of the object.
constexpr float kDeathRemovalDelay = 1;

float dist(Vec3 a, Vec3 b) {
    return (a - b).magnitude();
}

GameObject* playerObject() {
    PlayerController* p = PlayerController::instance.get();
    return p ? p->gameObject() : nullptr;
}

Text* firstLabel(GameObject* o) {
    return o ? o->GetComponentInChildren<Text>(true) : nullptr;
}

}  // namespace

void DamageUI::describe(ClassBuilder<DamageUI>& b) {
    b.field("damageNumber", &DamageUI::damageNumber).field("critNumber", &DamageUI::critNumber);
}

// Spawns a copy of the player's number template near the hit and writes the amount into its
// critical or ordinary label. A zero amount, a missing player or a missing template shows nothing.
void DamageUI::Pop(Vec3 at, int number, bool crit) {
    if (number == 0) return;
    PlayerController* pc = PlayerController::instance.get();
    if (!pc || !pc->damageUI.get()) return;
    GameObject* copy =
        Instantiate(pc->damageUI.get(), at + Random::insideUnitSphere() * kDropScatter, 0);
    DamageUI* ui = copy ? copy->GetComponentInChildren<DamageUI>(true) : nullptr;
    if (!ui) return;
    GameObject* label = crit ? ui->critNumber.get() : ui->damageNumber.get();
    if (Text* t = label ? label->GetComponent<Text>() : nullptr) t->text = std::to_string(number);
}

// ResetColor and Destroy are also called by name through Invoke further down, so these strings and
// those calls have to change together.
void EnemyController::describe(ClassBuilder<EnemyController>& b) {
    b.field("theRB", &EnemyController::theRB)
        .field("moveSpeed", &EnemyController::moveSpeed)
        .field("critPoint", &EnemyController::critPoint)
        .field("muzzlePoint", &EnemyController::muzzlePoint)
        .field("critEffect", &EnemyController::critEffect)
        .field("dizzyEffect", &EnemyController::dizzyEffect)
        .field("Shadow", &EnemyController::Shadow)
        .field("shouldWander", &EnemyController::shouldWander)
        .field("shouldJump", &EnemyController::shouldJump)
        .field("shouldRunAway", &EnemyController::shouldRunAway)
        .field("shouldChasePlayer", &EnemyController::shouldChasePlayer)
        .field("shouldShoot", &EnemyController::shouldShoot)
        .field("shouldChaseShoot", &EnemyController::shouldChaseShoot)
        .field("shouldTurn", &EnemyController::shouldTurn)
        .field("unlimitedMove", &EnemyController::unlimitedMove)
        .field("isSlime", &EnemyController::isSlime)
        .field("isMimic", &EnemyController::isMimic)
        .field("isFloat", &EnemyController::isFloat)
        .field("isBomb", &EnemyController::isBomb)
        .field("isAppear", &EnemyController::isAppear)
        .field("isSplitFire", &EnemyController::isSplitFire)
        .field("isFireAll", &EnemyController::isFireAll)
        .field("hasGun", &EnemyController::hasGun)
        .field("specialAtk", &EnemyController::specialAtk)
        .field("stunImmune", &EnemyController::stunImmune)
        .field("global", &EnemyController::global)
        .field("rangeToChasePlayer", &EnemyController::rangeToChasePlayer)
        .field("runawayRange", &EnemyController::runawayRange)
        .field("wanderLength", &EnemyController::wanderLength)
        .field("pauseLength", &EnemyController::pauseLength)
        .field("anim", &EnemyController::anim)
        .field("health", &EnemyController::health)
        .field("deathSplatters", &EnemyController::deathSplatters)
        .field("specialEffects", &EnemyController::specialEffects)
        .field("bloodEffect", &EnemyController::bloodEffect)
        .field("initialEffect", &EnemyController::initialEffect)
        .field("afterEffect", &EnemyController::afterEffect)
        .field("flameEffect", &EnemyController::flameEffect)
        .field("iceEffect", &EnemyController::iceEffect)
        .field("fireOnDeath", &EnemyController::fireOnDeath)
        .field("Coins", &EnemyController::Coins)
        .field("Gems", &EnemyController::Gems)
        .field("Bullet", &EnemyController::Bullet)
        .field("noAimBullet", &EnemyController::noAimBullet)
        .field("shootEffect", &EnemyController::shootEffect)
        .field("firePoint", &EnemyController::firePoint)
        .field("droolPoint", &EnemyController::droolPoint)
        .field("firePoints", &EnemyController::firePoints)
        .field("firePoints2", &EnemyController::firePoints2)
        .field("gunArm", &EnemyController::gunArm)
        .field("gunArm2", &EnemyController::gunArm2)
        .field("effectOnGun", &EnemyController::effectOnGun)
        .field("timeBetweenShots", &EnemyController::timeBetweenShots)
        .field("rangeToShootPlayer", &EnemyController::rangeToShootPlayer)
        .field("theBody", &EnemyController::theBody)
        .field("theBody2", &EnemyController::theBody2)
        .field("bodyParts", &EnemyController::bodyParts)
        .field("flashTime", &EnemyController::flashTime)
        .field("visible", &EnemyController::visible)
        .field("canMove", &EnemyController::canMove)
        .field("isObject", &EnemyController::isObject)
        .field("isTwoObjects", &EnemyController::isTwoObjects)
        .field("expPoints", &EnemyController::expPoints)
        .field("canSee", &EnemyController::canSee)
        .field("decoyVisible", &EnemyController::decoyVisible)
        .field("hasWeapon", &EnemyController::hasWeapon)
        .field("shootWhenPause", &EnemyController::shootWhenPause)
        .field("isBossSummon", &EnemyController::isBossSummon)
        .field("noAimDecoy", &EnemyController::noAimDecoy)
        .field("stunned", &EnemyController::stunned)
        .field("decoys", &EnemyController::decoys)
        .field("stopAnim", &EnemyController::stopAnim)
        .field("raidElite", &EnemyController::raidElite)
        .field("isTailed", &EnemyController::isTailed)
        .field("tailSet", &EnemyController::tailSet)
        .op("FireBullet", &EnemyController::FireBullet)
        .op("DoSpecialAtk", &EnemyController::DoSpecialAtk)
        .op("DoChildSpecialAtk", &EnemyController::DoChildSpecialAtk)
        .op("RunWhenHit", &EnemyController::RunWhenHit)
        .op("ChaseWhenHit", &EnemyController::ChaseWhenHit)
        .op("stopForSec", &EnemyController::stopForSec)
        .op("InvincOn", &EnemyController::InvincOn)
        .op("InvincOff", &EnemyController::InvincOff)
        .op("SelfDestruct", &EnemyController::SelfDestruct)
        .op("DamageEnemy", &EnemyController::DamageEnemy)
        .op("DamageEnemyNoBlood", &EnemyController::DamageEnemyNoBlood)
        .op("DamagePop", &EnemyController::DamagePop)
        .op("DamagePop2", &EnemyController::DamagePop2)
        .op("Stunned", &EnemyController::Stunned)
        .op("EndStun", &EnemyController::EndStun)
        .op("Freeze", &EnemyController::Freeze)
        .op("ResetColor", &EnemyController::ResetColor)
        .op("DestroyEnemy", &EnemyController::DestroyEnemy)
        .op("Destroy", &EnemyController::Destroy);
}

// ---- helpers ----

Vec3 EnemyController::playerPosition() const {
    // Without a player this returns the enemy's own position, which makes every distance to the
    // player zero. Code that reacts to closeness therefore also has to test that a player exists.
    GameObject* p = playerObject();
    return p ? p->transform().position() : transform().position();
}

bool EnemyController::fadingIn() const {
    return Hud::get().fadingIn();
}

// ---- start ----

void EnemyController::Start() {
    // The enemy that started last holds the static reference, so it does not identify a particular
    // enemy when several are alive.
    instance = this;
    // The colour is saved before any hit can tint the body; ResetColor later restores this value.
    if (SpriteRenderer* body = theBody.get()) originColor = body->color;
    // Pauses vary by a quarter either way: a pauseLength of 2 gives between 1.5 and 2.5 seconds. A
    // nonzero pauseCounter is also what starts the wander cycle, which begins with a pause.
    if (shouldWander) pauseCounter = Random::Range(pauseLength * 0.75f, pauseLength * 1.25f);
    canMove = true;
    decoyVisible = true;
    noAimDecoy = false;
    if (auto* mover = GetComponent<PathMover>()) mover->maxSpeed = moveSpeed;
    // Off-screen enemies cost no physics until a camera first sees them.
    if (!visible)
        if (Rigidbody2D* rb = theRB.get()) rb->setSimulated(false);
}

// ---- frame update ----

void EnemyController::Update() {
    const float dt = Time::deltaTime();
    GameObject* player = playerObject();
    const Vec3 self = transform().position();

    // Must come before movement: while a stun counts down it sets canMove to false for this same
    // frame.
    if (startStun) stunCountdown();
    if (isTailed) keepTailUnderSet();

    // A homing flyer steers itself; it stops steering while stunned, and its effects keep
    // their own upright or along-the-body turn.
    if (HomingProjectile* homing = GetComponent<HomingProjectile>()) {
        if (GameObject* flame = flameEffect.get())
            flame->transform().setRotation(transform().rotation());
        if (GameObject* ice = iceEffect.get()) ice->transform().setRotation(360);
        homing->setEnabled(!stunned);
    }

    // The decoy is gone: the next one is trusted again.
    if (!decoys.get() && !decoyVisible) {
        decoyVisible = true;
        noAimDecoy = false;
    }

    const bool fading = fadingIn();
    // Rewritten on every frame of the fade, so the countdown to the first shot starts from 2 once
    // the scene is visible.
    if (fading && shouldShoot) shotCounter = 2;

    // Path-following chase: the agent walks, this only sets where to and how fast. During the
    // fade-in the agent is held, so nobody walks in on a player who cannot see yet.
    if ((shouldChasePlayer || shouldChaseShoot) && fading)
        if (auto* mover = GetComponent<PathMover>()) mover->maxSpeed = 0;
    if ((shouldChasePlayer || shouldChaseShoot) && !fading) {
        auto* setter = GetComponent<DestinationSetter>();
        auto* mover = GetComponent<PathMover>();
        if (setter) {
            // A decoy takes over as the destination, but the speed below is still decided by the
            // distance to the player.
            setter->target = decoys.get() ? decoys.get() : player;
            const float toPlayer = dist(self, playerPosition());
            if (mover) {
                // Pure chasers run inside rangeToChasePlayer and stop outside it, while
                // chase-shooters do the reverse and close in only until they reach it. With a
                // range of 5 and the player 8 away, the first stands and the second walks. If both
                // flags are set, the second assignment wins.
                if (shouldChasePlayer)
                    mover->maxSpeed =
                        toPlayer > rangeToChasePlayer ? 0.f : (stunned ? 0.f : moveSpeed);
                if (shouldChaseShoot)
                    mover->maxSpeed = (toPlayer > rangeToChasePlayer && visible)
                                          ? (stunned ? 0.f : moveSpeed)
                                          : 0.f;
            }
        }
    }

    if (shouldTurn && health >= 1 && !stunned) {
        const Vec3 target = decoys.get() ? decoys->transform().position() : playerPosition();
        // A scale of 1 faces left and -1 faces right. The whole scale is replaced, so any other
        // size set on the object is lost here.
        const bool right = target.x > self.x;
        transform().setLocalScale(right ? Vec3{-1, 1, 1} : Vec3{1, 1, 1});
        if (GameObject* arm2 = gunArm2.get())
            arm2->transform().setLocalScale(right ? Vec3{1, 1, 1} : Vec3{1, -1, 1});
    }

    // Until the reveal, canMove is forced off on every frame, which keeps the movement and
    // shooting block closed. Clearing isAppear at the end makes the reveal happen once.
    if (isAppear) {
        visible = false;
        canMove = false;
        // The player test is needed because playerPosition falls back to this enemy's own
        // position, a distance of zero that would trigger the reveal.
        if (dist(self, playerPosition()) <= kAppearDistance && player) {
            // Only the first four effects are switched on; further entries are ignored.
            for (size_t i = 0; i < specialEffects.size() && i < 4; ++i)
                SetActive(specialEffects[i], true);
            if (GameObject* e = initialEffect.get()) Instantiate(e, self, transform().rotation());
            if (SpriteRenderer* body = theBody.get()) body->gameObject()->SetActive(true);
            if (auto* box = GetComponent<BoxCollider2D>()) box->setEnabled(true);
            SetActive(Shadow, true);
            visible = canMove = true;
            isAppear = false;
        }
    }

    if (hasGun && health >= 1) {
        GameObject* arm = gunArm.get();
        // Sight is judged from the gun arm. A missing arm or a missing LineOfSight counts as a
        // blocked view.
        LineOfSight* sight = arm ? arm->GetComponent<LineOfSight>() : nullptr;
        const bool clear = sight && sight->canSee;
        if (!stunned && decoys.get() && decoyVisible) {
            const Vec3 d = decoys->transform().position();
            gunDirection = (d - self).xy();
            if (dist(d, self) > kSightCheckDistance && !clear) {
                // Giving up on the decoy lets the next block aim at the player within the same
                // frame. The decision holds until the decoy reference empties, even if the view
                // clears before that.
                decoyVisible = false;
                noAimDecoy = true;
            } else {
                face(d, true);
            }
        }
        if (!stunned && !(decoys.get() && decoyVisible)) {
            const Vec3 p = playerPosition();
            // Set before face, which turns the gun arm along this direction.
            gunDirection = (p - self).xy();
            face(p, true);
            if (dist(p, self) > kSightCheckDistance) {
                if (clear) {
                    canMove = true;
                } else {
                    // With the view blocked at a distance the enemy stands still. Clearing
                    // moveDirection matters because the movement block is then skipped and would
                    // not reset it.
                    canMove = false;
                    moveDirection = {};
                    if (Animator* a = anim.get()) a->SetBool("isMoving", false);
                }
            } else {
                canMove = true;
            }
        }
        if (isSplitFire)
            if (GameObject* fp = firePoint.get()) {
                // Mirrors the fire point with the body. The exact comparisons work because face
                // writes exactly 1 or -1.
                const float sx = transform().localScale().x;
                if (sx == 1) fp->transform().setLocalScale({1, 1, 1});
                if (sx == -1) fp->transform().setLocalScale({-1, 1, 1});
            }
    }

    LevelManager* level = LevelManager::instance.get();
    // In a raid the chase range is raised to at least 80 and the movement modes stop depending on
    // visibility, except that global enemies keep their own unlimitedMove setting.
    if (level && level->isRaid) {
        if (!global) unlimitedMove = true;
        if (shouldChasePlayer && rangeToChasePlayer < kRaidChaseRange)
            rangeToChasePlayer = kRaidChaseRange;
    }

    // Start switched physics off for unseen enemies; the first sighting switches it on. Leaving
    // the screen clears visible but does not switch physics off again.
    if (global || (theBody.get() && theBody->isVisible())) {
        visible = true;
        if (Rigidbody2D* rb = theRB.get()) rb->setSimulated(true);
    } else {
        visible = false;
    }

    const bool playerActive = player && player->activeInHierarchy();
    // The main decision block: one mode sets moveDirection, fleeing may override it, then the
    // velocity is applied and shots are considered. It needs an active player even when a decoy is
    // the target.
    if (playerActive && canMove) {
        moveDirection = {};
        const Vec3 p = playerPosition();
        const float toPlayer = dist(self, p);
        // With a DestinationSetter the path agent does the chasing, so the direct chase below is
        // skipped.
        const bool hasSetter = GetComponent<DestinationSetter>() != nullptr;
        if (fading && (shouldChasePlayer || shouldChaseShoot)) {
            // Chasers stand still until the scene has faded in.
        } else if (shouldChasePlayer && !hasSetter) {
            GameObject* decoy = decoys.get();
            // An enemy free to move anywhere follows a decoy it cannot see; others need
            // decoyVisible.
            const bool decoyCounts = decoy && (unlimitedMove || decoyVisible);
            // A decoy out of chase range is ignored and the player is tested instead. A decoy in
            // range wins even when the player is nearer.
            if (decoyCounts && dist(decoy->transform().position(), self) < rangeToChasePlayer) {
                const Vec3 d = decoy->transform().position();
                if (dist(d, self) > kDecoyArriveDistance) moveDirection = d - self;
            } else if (toPlayer < rangeToChasePlayer) {
                moveDirection = p - self;
            }
        } else if (shouldChaseShoot) {
            // Advances the shot timer only when it is called, and reports whether a shot is due;
            // the caller then has to reload shotCounter. Placed last in a condition, it leaves the
            // timer untouched whenever the earlier tests fail.
            auto standAndCount = [&]() {
                shotCounter -= dt;
                return shotCounter <= 0;
            };
            if (unlimitedMove) {
                GameObject* decoy = decoys.get();
                if (decoy && dist(decoy->transform().position(), self) >= rangeToChasePlayer) {
                    // A decoy already within range does not end the approach: the next test still
                    // sends the enemy after a distant player. It stands and shoots only when
                    // neither is too far.
                    moveDirection = decoy->transform().position() - self;
                } else if (toPlayer >= rangeToChasePlayer) {
                    moveDirection = p - self;
                } else if (standAndCount()) {
                    shotCounter = timeBetweenShots;
                    if (Animator* a = anim.get()) a->SetTrigger("Firing");
                    spawnBullet(Bullet.get(), firePoint.get(), nullptr);
                }
            } else if (visible) {
                GameObject* decoy = (decoys.get() && decoyVisible) ? decoys.get() : nullptr;
                const Vec3 t = decoy ? decoy->transform().position() : p;
                const float toTarget = dist(t, self);
                if (toTarget >= rangeToChasePlayer) {
                    moveDirection = t - self;
                    // The timer also runs during the approach, so an enemy that walked long enough
                    // can fire as soon as it is in range.
                    shotCounter -= dt;
                } else if (toTarget < rangeToShootPlayer && standAndCount()) {
                    shotCounter = timeBetweenShots;
                    if (Animator* a = anim.get()) a->SetTrigger("Firing");
                    // With specialAtk only the Firing trigger is set here and no bullet is
                    // spawned.
                    if (!specialAtk) spawnBullet(Bullet.get(), firePoint.get(), decoy);
                }
            }
        } else if (shouldWander && visible) {
            // Two counters take turns. When the walk runs out it fills pauseCounter, and the pause
            // test right below starts on the same frame; when the pause runs out it fills
            // wanderCounter for the next frame. A wanderLength of 4 gives walks of 3 to 5 seconds.
            if (wanderCounter > 0) {
                wanderCounter -= dt;
                moveDirection = wanderDirection;
                if (Animator* a = anim.get()) a->SetBool("isMoving", true);
                if (wanderCounter <= 0)
                    pauseCounter = Random::Range(pauseLength * 0.75f, pauseLength * 1.25f);
            }
            if (pauseCounter > 0) {
                pauseCounter -= dt;
                if (Animator* a = anim.get()) a->SetBool("isMoving", false);
                // A shooting range of zero means no distance can pass the firing test below, which
                // silences the enemy while it pauses. shootWhenPause then overrides this with 15.
                if (isFireAll || hasGun) rangeToShootPlayer = 0;
                if (shootWhenPause) rangeToShootPlayer = 15;
                if (pauseCounter <= 0) {
                    // Replaces the configured range for good: after the first pause these enemies
                    // use 15 with hasWeapon and 10 without.
                    if (isFireAll || hasGun) rangeToShootPlayer = hasWeapon ? 15.f : 10.f;
                    wanderCounter = Random::Range(wanderLength * 0.75f, wanderLength * 1.25f);
                    // The length of this random vector does not affect the speed, because the
                    // direction is normalized before it is used.
                    wanderDirection = {Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f), 0};
                }
            }
        }

        // Fleeing overrides whatever was chosen above for this frame.
        GameObject* threatDecoy = (decoys.get() && decoyVisible) ? decoys.get() : nullptr;
        const Vec3 threat = threatDecoy ? threatDecoy->transform().position() : p;
        if (visible && shouldRunAway && dist(threat, self) < runawayRange) {
            // Points from the threat towards the enemy, straight away from it.
            moveDirection = self - threat;
            // A mimic shoots only while it flees, whereas an enemy with hasWeapon holds its fire
            // then and resumes afterwards. Both therefore overwrite the configured shouldShoot on
            // each pass through this block.
            if (isMimic) shouldShoot = true;
            if (hasWeapon) {
                shouldShoot = false;
                // Drawn anew on each fleeing frame, so the wander that follows does not lead back
                // along the old course.
                if (shouldWander)
                    wanderDirection = {Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f), 0};
            }
        } else {
            if (isMimic) shouldShoot = false;
            if (hasWeapon) shouldShoot = true;
        }

        // Normalizing removes the distance from the vector; otherwise a far target would mean a
        // faster enemy.
        moveDirection = moveDirection.normalized();
        if (Rigidbody2D* rb = theRB.get()) rb->setVelocity(moveDirection.xy() * moveSpeed);

        PlayerController* pc = PlayerController::instance.get();
        // Nobody fires into the fade-in, not even a mimic that has only just started to run.
        if (shouldShoot && visible && !fading && pc && pc->isShooting) {
            // Both ends are excluded: with a chase range of 3 and a shooting range of 10, a target
            // at 7 is fired at, while one at 3 or at 10 is not.
            auto inBand = [&](float d) { return d < rangeToShootPlayer && d > rangeToChasePlayer; };
            if (threatDecoy) {
                const float toDecoy = dist(threatDecoy->transform().position(), self);
                // The player must also be farther away than the chase range, so a player standing
                // close stops the fire at the decoy.
                if (inBand(toDecoy) && toPlayer > rangeToChasePlayer) {
                    shotCounter -= dt;
                    if (shotCounter <= 0) fireAt(threatDecoy, true);
                } else if (!hasWeapon && inBand(toPlayer) && toDecoy > rangeToShootPlayer) {
                    shotCounter -= dt;
                    if (shotCounter <= 0) fireAt(nullptr, true);
                }
            } else if (inBand(toPlayer)) {
                shotCounter -= dt;
                if (shotCounter <= 0) fireAt(nullptr, true);
            }
        }
    } else if (Rigidbody2D* rb = theRB.get()) {
        // A body keeps its last velocity, so an enemy that may not move has to be stopped
        // explicitly.
        rb->setVelocity({0, 0});
    }

    // The threshold is a squared length, equal to a direction about 0.00001 long, so rounding
    // residue does not count as movement.
    const bool moving = moveDirection.sqrMagnitude() >= 9.9999994e-11f;
    if (Animator* a = anim.get()) a->SetBool("isMoving", moving);
    // Leaves a blob on each moving frame. The time scale test stops the trail from piling up in
    // one spot while the game is paused.
    if (moving && isSlime && health >= 1 && Time::timeScale() != 0)
        if (GameObject* blood = bloodEffect.get())
            if (GameObject* drool = droolPoint.get())
                Instantiate(blood, drool->transform().position(), drool->transform().rotation());

    // Runs after movement, so a freeze that begins now holds the enemy from the next frame on.
    statusUpkeep();

    if (health < 1) SetActive(dizzyEffect, false);

    // A summon does not outlive the boss that called it.
    if (isBossSummon)
        if (BossController* boss = BossController::instance.get(); boss && boss->currentHealth < 1)
            md::Destroy(gameObject());
}

// Turns the body, gun arm and gun effect towards the target, then points the arm along
// gunDirection, which the caller must have set first. A target exactly above or below counts as
// being on the right.
void EnemyController::face(Vec3 target, bool /*flipGunArm*/) {
    GameObject* arm = gunArm.get();
    GameObject* fx = effectOnGun.get();
    if (target.x < transform().position().x) {
        transform().setLocalScale({1, 1, 1});
        if (arm) arm->transform().setLocalScale({1, 1, 1});
        if (fx) fx->transform().setLocalScale({1, 1, 1});
    } else {
        transform().setLocalScale({-1, 1, 1});
        if (arm) arm->transform().setLocalScale({-1, 1, 1});
        if (fx) fx->transform().setLocalScale({1, -1, 1});
    }
    if (arm) arm->transform().setUp(gunDirection);
}

// One shot or volley of the frame update, at the decoy when one is given, else at the player.
void EnemyController::fireAt(GameObject* decoyTarget, bool withEffect) {
    // Reloading the timer here covers all three firing styles, so callers need not do it.
    // isFireAll takes precedence over isSplitFire.
    shotCounter = timeBetweenShots;
    Animator* a = anim.get();
    if (isFireAll) {
        for (const Ref<GameObject>& fp : firePoints) {
            spawnBullet(Bullet.get(), fp.get(), nullptr);
            if (a) a->SetTrigger("Firing");
        }
    } else if (isSplitFire) {
        // The fire point is turned before the volley leaves, because bullets copy the rotation of
        // the point they spawn from.
        if (GameObject* fp = firePoint.get()) {
            const Vec3 target =
                decoyTarget ? decoyTarget->transform().position() : playerPosition();
            fp->transform().setUp((target - fp->transform().position()).xy().normalized());
        }
        for (const Ref<GameObject>& fp : firePoints) {
            spawnBullet(Bullet.get(), fp.get(), decoyTarget);
            if (a) a->SetTrigger("Firing");
        }
        // The second set of points uses the unaimed bullet, so no decoy is passed on.
        for (const Ref<GameObject>& fp : firePoints2) {
            spawnBullet(noAimBullet.get(), fp.get(), nullptr);
            if (a) a->SetTrigger("Firing");
        }
    } else {
        if (a) a->SetTrigger("Firing");
        spawnBullet(Bullet.get(), firePoint.get(), decoyTarget);
        if (withEffect)
            if (GameObject* fx = shootEffect.get())
                if (GameObject* muzzle = muzzlePoint.get())
                    Instantiate(fx, muzzle->transform().position(), muzzle->transform().rotation());
    }
}

// Spawns one bullet and keeps it from colliding with its shooter and with the rest of its volley.
// A missing template or fire point is skipped, so empty entries in a list of points do no harm.
void EnemyController::spawnBullet(GameObject* tmpl, GameObject* at, GameObject* decoyTarget) {
    if (!tmpl || !at) return;
    GameObject* copy = Instantiate(tmpl, at->transform().position(), at->transform().rotation());
    if (!copy) return;
    // Muzzles sit on or inside the body, and an aimed shot may cross it on its way out: a shot
    // never ends on the enemy that fired it. Nor on its own volley, whose shots may leave from
    // one point.
    // Buffers kept between shots, so that firing allocates nothing once warm.
    static std::vector<Collider2D*> theirs, mine;
    // Both buffers are shared by all enemies and still hold the previous shot's colliders, some of
    // which may be gone by now, so each is cleared before it is refilled.
    theirs.clear();
    copy->GetComponentsInChildren<Collider2D>(theirs, true);
    mine.clear();
    gameObject()->GetComponentsInChildren<Collider2D>(mine, true);
    for (Collider2D* m : mine)
        for (Collider2D* t : theirs) Physics2D::IgnoreCollision(m, t);
    // The first shot of a new frame empties the list, so a volley is whatever this enemy spawns
    // within one frame.
    if (volleyFrame_ != Time::frameCount()) {
        volley_.clear();
        volleyFrame_ = Time::frameCount();
    }
    for (const Ref<GameObject>& sibling : volley_)
        if (GameObject* other = sibling.get()) {
            // The buffer is reused for the sibling's colliders; the shooter's own were dealt with
            // above.
            mine.clear();
            other->GetComponentsInChildren<Collider2D>(mine, true);
            for (Collider2D* o : mine)
                for (Collider2D* t : theirs) Physics2D::IgnoreCollision(o, t);
        }
    // Added after the loop so the bullet is not paired with itself. The third shot of a volley is
    // thus paired with the first two.
    volley_.emplace_back(copy);
    if (!decoyTarget) return;
    if (auto* b = copy->GetComponent<EnemyBullet>()) {
        // EnemyBullet::Start reads these fields to choose its target, so they are written right
        // after the spawn. Once sight of the decoy has been lost, noAimDecoy leaves aimDecoy
        // false.
        b->aimDecoy = !noAimDecoy;
        if (b->aimDecoy) b->allyDecoy = decoyTarget;
    }
}

// ---- attacks called by animations ----

void EnemyController::FireBullet() {
    // Has no health test, because die calls it for fireOnDeath when health is already zero or
    // below. Without isFireAll that final volley does not happen.
    if (!isFireAll) return;
    for (const Ref<GameObject>& fp : firePoints) spawnBullet(Bullet.get(), fp.get(), nullptr);
}

// Fires a single bullet without touching shotCounter. It bypasses spawnBullet, so only one circle
// collider on each side is told to ignore the other.
void EnemyController::DoSpecialAtk() {
    if (health <= 0 || !Bullet.get() || !firePoint.get()) return;
    Transform& fp = firePoint->transform();
    GameObject* copy = Instantiate(Bullet.get(), fp.position(), fp.rotation());
    auto* mine = GetComponent<CircleCollider2D>();
    auto* theirs = copy ? copy->GetComponent<CircleCollider2D>() : nullptr;
    if (mine && theirs) Physics2D::IgnoreCollision(mine, theirs);
}

void EnemyController::DoChildSpecialAtk() {
    if (health <= 0 || !Bullet.get() || !firePoint.get()) return;
    Transform& fp = firePoint->transform();
    GameObject* copy = Instantiate(Bullet.get(), fp.position(), fp.rotation());
    if (!copy) return;
    if (auto* dp = copy->GetComponent<DamagePlayer>()) {
        // The spawned hurt area is tied to this enemy, so that it can follow its owner rather than
        // stay where it appeared.
        dp->parentEnemy = gameObject();
        dp->followEnemy = true;
    }
    auto* mine = GetComponent<CircleCollider2D>();
    auto* theirs = copy->GetComponent<BoxCollider2D>();
    if (mine && theirs) Physics2D::IgnoreCollision(mine, theirs);
}

// Adds and later subtracts instead of saving the old value, so overlapping hits unwind correctly:
// from 4, two quick hits give 9 and 14, then 9 and 4 again.
Routine EnemyController::RunWhenHit() {
    runawayRange += 5;
    co_await Wait(1);
    runawayRange -= 5;
}

// Stacks in the same way as RunWhenHit: each hit widens the chase by 10 for two seconds of its
// own.
Routine EnemyController::ChaseWhenHit() {
    rangeToChasePlayer += 10;
    co_await Wait(2);
    rangeToChasePlayer -= 10;
}

Routine EnemyController::stopForSec() {
    co_await Wait(0.5);
    shouldChaseShoot = true;
}

void EnemyController::InvincOn() {
    if (auto* box = GetComponent<BoxCollider2D>()) box->setEnabled(false);
}

void EnemyController::InvincOff() {
    if (auto* box = GetComponent<BoxCollider2D>()) box->setEnabled(true);
}

// Uses the ordinary damage path, so the death still brings its rewards and remains. It kills any
// enemy with at most 100000 health.
void EnemyController::SelfDestruct() {
    DamageEnemy(100000);
}

void EnemyController::OnCollisionEnter2D(const Collision2D& collision) {
    // Removes the enemy directly, without the death sequence: no experience, drops or remains.
    if (collision.gameObject && collision.gameObject->CompareTag("Overlap Box"))
        md::Destroy(gameObject());
}

// ---- damage ----

namespace {

// Health has no clamp, but a subtraction must not wrap round the integer's range.
int subtractHealth(int health, int damage) {
    // The sum is done in 64 bits so it can be compared before narrowing. Health at -2147483640 hit
    // for 100 would pass the lower limit and stays at -2147483648. Negative damage raises health
    // and is held at the upper limit in the same way.
    const std::int64_t v = std::int64_t(health) - damage;
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(v);
}

}  // namespace

// The ordinary hit: it provokes the enemy, flashes it, subtracts health and spawns blood, and
// starts the death sequence when this hit took health from above zero to zero or below. Exactly
// zero counts as dead, so 10 damage on 10 health kills.
void EnemyController::DamageEnemy(int damage) {
    if (shouldChasePlayer) StartCoroutine(ChaseWhenHit());
    if (isMimic) StartCoroutine(RunWhenHit());
    // An empty list of remains draws nothing.
    const int splatter = deathSplatters.empty() ? -1 : Random::Range(0, int(deathSplatters.size()));
    // Healing and zero damage do not flash, and the player can turn flashing off in the settings.
    if (damage > 0 && GameSettings::hitFlash()) {
        if (SpriteRenderer* body = theBody.get()) body->color = Color::red();
        if (isTailed) paintTail(Color::red());
        if (isTwoObjects)
            if (SpriteRenderer* body2 = theBody2.get()) body2->color = Color::red();
    }
    Invoke("ResetColor", flashTime);
    // Read before the subtraction, since afterwards a killing hit and a hit on a corpse look
    // alike.
    const bool wasAlive = health > 0;
    health = subtractHealth(health, damage);
    const int turn = Random::Range(0, 4);
    if (GameObject* blood = bloodEffect.get())
        Instantiate(blood, transform().position(), transform().rotation());
    // Later hits in the same step still subtract, but only the killing one rewards; a corpse
    // healed by a negative amount and hit again does not die twice either.
    if (health > 0 || !wasAlive || dead_) return;
    dead_ = true;
    die(true);
    leaveRemains(splatter, turn);
    Invoke("Destroy", kDeathRemovalDelay);
}

// Lighter variant of DamageEnemy: no blood, no widened chase, and only the main body flashes, not
// the tail or the second body. It shares the dead_ guard, so a mix of both kinds of hit still
// rewards once.
void EnemyController::DamageEnemyNoBlood(int damage) {
    if (isMimic) StartCoroutine(RunWhenHit());
    const int splatter = deathSplatters.empty() ? -1 : Random::Range(0, int(deathSplatters.size()));
    if (damage > 0 && GameSettings::hitFlash())
        if (SpriteRenderer* body = theBody.get()) body->color = Color::red();
    Invoke("ResetColor", flashTime);
    const bool wasAlive = health > 0;
    health = subtractHealth(health, damage);
    const int turn = Random::Range(0, 4);
    if (health > 0 || !wasAlive || dead_) return;
    dead_ = true;
    die(false);
    leaveRemains(splatter, turn);
    Invoke("Destroy", kDeathRemovalDelay);
}

// The death up to the remains: combo, hiding, rewards and the after effect. `full` is the
// ordinary hit; the light one (particles, ricochets) leaves the animator and second body alone.
void EnemyController::die(bool full) {
    // Combo points count only in raid or defence levels and only while more than 1 remains on the
    // timer; a raid elite is worth 5 instead of 1.
    LevelManager* level = LevelManager::instance.get();
    TimerController* timer = TimerController::instance.get();
    if (level && (level->isRaid || level->isDefense) && timer && timer->timeValue > 1)
        level->AddCombo(raidElite ? 5 : 1);
    if (full && stopAnim) {
        if (Animator* a = anim.get()) a->setEnabled(false);
        moveSpeed = 0;
    }
    // Health is already spent at this point, but the fire points and gun arm have not been
    // switched off yet.
    if (fireOnDeath) FireBullet();
    // The object lives on for another second and its Update keeps running, so movement, colliders
    // and sprites have to be shut off one by one.
    canMove = false;
    if (SpriteRenderer* body = theBody.get()) body->gameObject()->SetActive(false);
    if (auto* circle = GetComponent<CircleCollider2D>()) circle->setEnabled(false);
    if (auto* box = GetComponent<BoxCollider2D>()) box->setEnabled(false);
    SetActive(dizzyEffect, false);
    SetActive(Shadow, false);
    if (full) {
        if (Animator* a = anim.get()) a->setEnabled(false);
        if (isTwoObjects)
            if (SpriteRenderer* body2 = theBody2.get()) body2->gameObject()->SetActive(false);
    } else {
        SetActive(iceEffect, false);
        SetActive(flameEffect, false);
    }
    SetActive(gunArm, false);
    if (auto* spinner = GetComponent<RotateCircle>()) spinner->setEnabled(false);

    const Vec3 at = transform().position();
    // Raid kills give neither experience nor coins nor gems.
    if (!(level && level->isRaid)) {
        if (expPoints > 0) {
            if (ExpManager* exp = ExpManager::instance.get()) exp->CollectExp(expPoints);
            PlayerController* pc = PlayerController::instance.get();
            if (pc && pc->expText.get()) {
                // CollectExp receives the unscaled points, while the label shows the scaled
                // amount.
                const int shown = ExpManager::ScaledExp(expPoints);
                GameObject* label = Instantiate(pc->expText.get(), at, 0);
                if (Text* t = firstLabel(label)) t->text = "+" + std::to_string(shown) + "xp";
            }
        }
        // Every filled entry drops, with no chance roll, so listing the same coin three times
        // drops three. The loop goes over pointers to avoid copying the two lists.
        for (const auto* list : {&Coins, &Gems})
            for (const Ref<GameObject>& drop : *list)
                if (GameObject* d = drop.get())
                    Instantiate(d, at + Random::insideUnitSphere() * kDropScatter,
                                transform().rotation());
    }
    if (full) {
        SetActive(iceEffect, false);
        SetActive(flameEffect, false);
    }
    if (GameObject* fx = afterEffect.get()) Instantiate(fx, at, 0);
}

// The chosen remains: a slime also leaves a turned copy; a bomb's entry is a template spawned
// in place, anyone else's a child lying under it, switched on.
void EnemyController::leaveRemains(int splatter, int turn) {
    // The callers pass -1 when the enemy has no remains, which must be caught before it is used as
    // an index.
    if (splatter < 0) return;
    GameObject* entry = deathSplatters[size_t(splatter)].get();
    if (!entry) return;
    // The turn is a quarter step from 0 to 3, so 3 gives 270 degrees.
    if (isSlime) Instantiate(entry, transform().position(), float(turn * 90));
    if (isBomb)
        Instantiate(entry, transform().position(), 0);
    else
        entry->SetActive(true);
}

void EnemyController::DamagePop(int number) {
    DamageUI::Pop(transform().position(), number, false);
}
void EnemyController::DamagePop2(int number) {
    DamageUI::Pop(transform().position(), number, true);
}

// Called some time after each hit, whether or not that hit flashed. The second body and the tail
// also receive the colour saved from the main body.
void EnemyController::ResetColor() {
    if (SpriteRenderer* body = theBody.get()) body->color = originColor;
    if (isTwoObjects)
        if (SpriteRenderer* body2 = theBody2.get()) body2->color = originColor;
    if (isTailed) paintTail(originColor);
}

// The segments are created under the crawler's head; they hang under `tailSet` instead, where
// they keep their world poses.
void EnemyController::keepTailUnderSet() {
    GameObject* set = tailSet.get();
    SnakeManager* snake = GetComponentInParent<SnakeManager>();
    if (!set || !snake) return;
    // Entry 0 is the head, which stays where it is, so six entries mean five segments to move.
    const int segments = static_cast<int>(snake->snakeBody.size()) - 1;
    // Spares the reparenting on frames where nothing changed. The test assumes that tailSet has no
    // children besides the segments.
    if (set->transform().childCount() == segments) return;
    for (std::size_t i = 1; i < snake->snakeBody.size(); ++i)
        if (GameObject* segment = snake->snakeBody[i].get())
            segment->transform().SetParent(&set->transform(), true);
}

// Borrows the sprite list of the first body part found. That list is filled a second after the
// part starts, so an earlier hit leaves the tail uncoloured.
void EnemyController::paintTail(Color colour) {
    EnemyBodyPart* part = GetComponentInChildren<EnemyBodyPart>(true);
    if (!part) return;
    for (const Ref<SpriteRenderer>& s : part->bodies)
        if (SpriteRenderer* sprite = s.get()) sprite->color = colour;
}

// ---- stuns and status effects ----

void EnemyController::Stunned(float duration) {
    // A new stun replaces what is left of the old one, even when it is shorter. Immune enemies
    // record the numbers too, but without startStun they are not counted down.
    stunDuration = stunTimer = duration;
    if (isObject || stunImmune) return;
    startStun = true;
    stunned = true;
}

// Does not clear the stun itself; it only makes the next Update run stunCountdown. The private
// endStun, whose name differs just in its first letter, is what resets the state.
void EnemyController::EndStun() {
    startStun = true;
}

void EnemyController::endStun() {
    stunned = false;
    SetActive(dizzyEffect, false);
    startStun = false;
}

// Runs while startStun is set. A stun of 1.5 seconds at half a second per frame goes 1.0, 0.5, 0,
// and the third frame frees the enemy. The dizzy effect is switched on again on each of those
// frames, so the stun keeps it showing.
void EnemyController::stunCountdown() {
    const float dt = Time::deltaTime();
    if (stunDuration != 0) {
        if (stunTimer > 0) {
            stunTimer -= dt;
            stunCooldown = stunTimer;
            canMove = false;
            SetActive(dizzyEffect, true);
            if (stunCooldown <= 0) {
                canMove = true;
                endStun();
            }
        }
        return;
    }
    // Reached only with a zero duration. Time left over from an earlier stun is still served in
    // full; with none left, the stun ends at once.
    if (stunCooldown > 0) {
        stunCooldown -= dt;
        if (stunCooldown <= 0) {
            canMove = true;
            endStun();
        }
    } else if (stunned) {
        canMove = true;
        endStun();
    }
}

// Halving and doubling make overlapping freezes cancel out: a speed of 4 goes to 2, 1, 2 and back
// to 4. A speed set to 0 by death in the meantime stays 0.
Routine EnemyController::Freeze() {
    moveSpeed *= 0.5f;
    co_await Wait(2);
    moveSpeed *= 2;
}

// Ends the flame and ice effects when their TriggerCC has run out or the enemy is dead. The
// duration is only read and refilled here, not counted down.
void EnemyController::statusUpkeep() {
    if (GameObject* flame = flameEffect.get(); flame && flame->activeSelf()) {
        auto* cc = flame->GetComponent<TriggerCC>();
        if (cc && cc->Duration <= 0) {
            // Refilled before switching off, so the next activation does not find an expired
            // duration and end on its first frame.
            cc->Duration = 4;
            flame->SetActive(false);
        }
        if (health < 1) flame->SetActive(false);
    }
    if (GameObject* ice = iceEffect.get(); ice && ice->activeSelf()) {
        // A frozen enemy counts as stunned, and a stunned one stands: without this it would keep
        // walking on frozen legs until the thaw hands its movement back.
        stunned = true;
        canMove = false;
        Animator* a = anim.get();
        if (a) a->setEnabled(false);
        // Only specialAtk enemies have their second sprite hidden under the ice, and the thaw
        // below shows it again.
        SpriteRenderer* body2 = specialAtk ? theBody2.get() : nullptr;
        if (body2) body2->setEnabled(false);
        auto* cc = ice->GetComponent<TriggerCC>();
        if (cc && cc->Duration <= 0) {
            cc->Duration = 4;
            canMove = true;
            stunned = false;
            ice->SetActive(false);
            if (a) a->setEnabled(true);
            if (body2) body2->setEnabled(true);
        }
        // Death removes the ice without the thaw's restoring steps, so the animator stays off.
        if (health < 1) ice->SetActive(false);
    }
}

// ---- removal ----

void EnemyController::DestroyEnemy() {
    // Immediate removal that leaves the first remains, turned by a random quarter, but gives no
    // rewards and does not touch health. The position is read before the object is marked for
    // destruction.
    const Vec3 at = transform().position();
    md::Destroy(gameObject());
    if (!deathSplatters.empty())
        if (GameObject* first = deathSplatters[0].get())
            Instantiate(first, at, float(Random::Range(0, 4) * 90));
}

// The md:: qualifier is required: inside this class a plain Destroy finds this method, which takes
// no argument, and hides the free function.
void EnemyController::Destroy() {
    md::Destroy(gameObject());
}

MD_REGISTER_COMPONENT(DamageUI)
MD_REGISTER_COMPONENT(EnemyController)

}  // namespace md
