#include "bosses/BossController.h"

#include <string>

#include "bosses/BossAnimationController.h"
#include "enemies/EnemyController.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "player/CameraController.h"
#include "player/GhostEffect.h"
#include "player/PlayerController.h"
#include "progression/ContentManager.h"
#include "progression/ExpManager.h"
#include "run/LevelManager.h"
#include "ui/GameSettings.h"
#include "ui/Hud.h"
#include "world/LevelExit.h"

namespace md {

Ref<BossController> BossController::instance;

namespace {

// The quick shot of a step that asks for one, and the cap of a step that keeps shooting.
constexpr float kQuickShot = 0.1f;
constexpr float kFlashTime = 0.1f;
constexpr float kTeleportDelay = 0.5f;
// Closer than this the boss stops pressing on into the player.
constexpr float kStandOffDistance = 0.5f;
// A glide with a trail is a dash until the boss is this close to its point.
constexpr float kDashArrive = 1;
constexpr float kTeleportAbovePlayer = 2;
constexpr float kMinDirection = 1e-5f;
// Until the entrance ends the hit circle sits far away, so nothing can hit the boss.
constexpr Vec2 kHiddenOffset{0, 1000};
constexpr float kPartsBehind = -50;
constexpr int kHiddenBodyOrder = -10;
constexpr int kShownBodyOrder = 2;

// The pairs of physics layers the fight switches.
constexpr int kBossLayer = 8, kFloatLayer = 12, kBarrierLayer = 15, kDodgeLayer = 7;

float flatDistance(Vec3 a, Vec3 b) {
    return (a - b).xy().magnitude();
}

void setRendererShown(Renderer* r, bool shown) {
    if (r) r->setEnabled(shown);
}

SpriteRenderer* spriteUnder(const Ref<GameObject>& object) {
    GameObject* o = object.get();
    return o ? o->GetComponentInChildren<SpriteRenderer>(true) : nullptr;
}

}  // namespace

bool* BossAction::attack(int number) {
    bool* flags[] = {&Attack1, &Attack2, &Attack3, &Attack4, &Attack5,
                     &Attack6, &Attack7, &Attack8, &Attack9, &Attack10};
    return number >= 1 && number <= 10 ? flags[number - 1] : nullptr;
}

void BossAction::describe(StructBuilder<BossAction>& b) {
    b.field("actionLength1", &BossAction::actionLength1)
        .field("actionLength2", &BossAction::actionLength2)
        .field("attackNum", &BossAction::attackNum)
        .field("resetCD", &BossAction::resetCD)
        .field("shouldMove", &BossAction::shouldMove)
        .field("shouldChasePlayer", &BossAction::shouldChasePlayer)
        .field("moveSpeed", &BossAction::moveSpeed)
        .field("moveToPoints", &BossAction::moveToPoints)
        .field("teleportToPoint", &BossAction::teleportToPoint)
        .field("teleportToPlayer", &BossAction::teleportToPlayer)
        .field("pointToMove", &BossAction::pointToMove)
        .field("shouldShoot", &BossAction::shouldShoot)
        .field("shouldShootPlayer", &BossAction::shouldShootPlayer)
        .field("itemToShoot", &BossAction::itemToShoot)
        .field("itemToShootPlayer", &BossAction::itemToShootPlayer)
        .field("timeBetweenShots", &BossAction::timeBetweenShots)
        .field("resetFireTime", &BossAction::resetFireTime)
        .field("resetShotCount", &BossAction::resetShotCount)
        .field("noGhost", &BossAction::noGhost)
        .field("shotPoints", &BossAction::shotPoints)
        .field("mainShotPoint", &BossAction::mainShotPoint)
        .field("itemsToActive", &BossAction::itemsToActive)
        .field("phaseSwitch", &BossAction::phaseSwitch)
        .field("noTransition", &BossAction::noTransition)
        .field("skipAction", &BossAction::skipAction)
        .field("Attack1", &BossAction::Attack1)
        .field("Attack2", &BossAction::Attack2)
        .field("Attack3", &BossAction::Attack3)
        .field("Attack4", &BossAction::Attack4)
        .field("Attack5", &BossAction::Attack5)
        .field("Attack6", &BossAction::Attack6)
        .field("Attack7", &BossAction::Attack7)
        .field("Attack8", &BossAction::Attack8)
        .field("Attack9", &BossAction::Attack9)
        .field("Attack10", &BossAction::Attack10);
}

void BossSequence::describe(StructBuilder<BossSequence>& b) {
    b.field("actions", &BossSequence::actions)
        .field("endSequenceHealth", &BossSequence::endSequenceHealth);
}

void BossController::describe(ClassBuilder<BossController>& b) {
    b.field("bossAnim", &BossController::bossAnim)
        .field("anim", &BossController::anim)
        .field("isClone", &BossController::isClone)
        .field("animFin", &BossController::animFin)
        .field("actions", &BossController::actions)
        .field("sequences", &BossController::sequences)
        .field("currentSequence", &BossController::currentSequence)
        .field("currentAction", &BossController::currentAction)
        .field("actionCounter", &BossController::actionCounter)
        .field("initialCounter", &BossController::initialCounter)
        .field("rangeFromPlayer", &BossController::rangeFromPlayer)
        .field("shotCounter", &BossController::shotCounter)
        .field("theRB", &BossController::theRB)
        .field("moveDirection", &BossController::moveDirection)
        .field("currentHealth", &BossController::currentHealth)
        .field("deathEffect", &BossController::deathEffect)
        .field("levelExit", &BossController::levelExit)
        .field("exitBarrier", &BossController::exitBarrier)
        .field("healthDrop", &BossController::healthDrop)
        .field("critEffect", &BossController::critEffect)
        .field("Parts", &BossController::Parts)
        .field("Effects", &BossController::Effects)
        .field("Effects2", &BossController::Effects2)
        .field("Drops", &BossController::Drops)
        .field("critPoint", &BossController::critPoint)
        .field("effectPoint1", &BossController::effectPoint1)
        .field("effectPoint2", &BossController::effectPoint2)
        .field("effectPoint3", &BossController::effectPoint3)
        .field("effectPoint4", &BossController::effectPoint4)
        .field("effectPoint5", &BossController::effectPoint5)
        .field("effectPoint6", &BossController::effectPoint6)
        .field("effectPoint7", &BossController::effectPoint7)
        .field("partPoints", &BossController::partPoints)
        .field("theBody", &BossController::theBody)
        .field("theShadow", &BossController::theShadow)
        .field("newSprite", &BossController::newSprite)
        .field("originColor", &BossController::originColor)
        .field("vectorDis", &BossController::vectorDis)
        .field("isFloat", &BossController::isFloat)
        .field("hasGun", &BossController::hasGun)
        .field("endStartAnim", &BossController::endStartAnim)
        .field("noDodge", &BossController::noDodge)
        .field("lastBoss", &BossController::lastBoss)
        .field("stopTeleport", &BossController::stopTeleport)
        .field("canMove", &BossController::canMove)
        .field("secondPhase", &BossController::secondPhase)
        .field("startAnimPlaying", &BossController::startAnimPlaying)
        .field("phaseSwitch", &BossController::phaseSwitch)
        .field("gunArm", &BossController::gunArm)
        .field("weapons", &BossController::weapons)
        .field("gunDirection", &BossController::gunDirection)
        .field("ghostEffect", &BossController::ghostEffect)
        .field("createNumb", &BossController::createNumb)
        .field("randomNumb", &BossController::randomNumb)
        .field("expPoints", &BossController::expPoints)
        .field("unlockChar1", &BossController::unlockChar1)
        .field("unlockChar2", &BossController::unlockChar2)
        .field("codeToUnlock", &BossController::codeToUnlock)
        .field("Message", &BossController::Message)
        .field("noHealth", &BossController::noHealth)
        .field("cutAnim", &BossController::cutAnim)
        .op("TakeDamage", &BossController::TakeDamage)
        .op("DamagePop", &BossController::DamagePop)
        .op("DamagePop2", &BossController::DamagePop2)
        .op("ChangePhase", &BossController::ChangePhase)
        .op("CheckAtkNumber", &BossController::CheckAtkNumber)
        .op("ResetCD", &BossController::ResetCD)
        .op("ResetColor", &BossController::ResetColor)
        .op("ReleaseCharge", &BossController::ReleaseCharge)
        .op("Teleport", &BossController::Teleport)
        .op("MoveAgain", &BossController::MoveAgain)
        .op("EndStartAnimation", &BossController::EndStartAnimation);
}

float BossController::stepLength(const BossAction& step) {
    return Random::Range(step.actionLength1, step.actionLength2);
}

BossAction* BossController::currentStep() {
    if (currentAction < 0 || currentAction >= static_cast<int>(actions.size())) return nullptr;
    return &actions[static_cast<std::size_t>(currentAction)];
}

CircleCollider2D* BossController::hitCircle() const {
    return GetComponent<CircleCollider2D>();
}

void BossController::Awake() {
    instance = this;
}

void BossController::Start() {
    stopTeleport = canMove = startAnimPlaying = phaseSwitch = createNumb = true;
    endStartAnim = noHealth = false;

    if (currentSequence >= 0 && currentSequence < static_cast<int>(sequences.size()))
        actions = sequences[static_cast<std::size_t>(currentSequence)].actions;
    currentAction = 0;
    if (const BossAction* first = currentStep()) actionCounter = stepLength(*first);

    if (SpriteRenderer* body = theBody.get()) originColor = body->color;
    Hud::get().showBossHealth(currentHealth, currentHealth);
    if (Animator* own = anim.get()) own->setEnabled(false);

    Physics2D::IgnoreLayerCollision(kBossLayer, kFloatLayer, isFloat);
    Physics2D::IgnoreLayerCollision(kBossLayer, kBarrierLayer, true);

    // Hidden and out of reach until the entrance has played.
    if (CircleCollider2D* circle = hitCircle()) circle->setOffset(kHiddenOffset);
    if (SpriteRenderer* body = theBody.get()) {
        body->setEnabled(false);
        body->sortingLayer = "Ground";
        body->sortingOrder = kHiddenBodyOrder;
    }
    setRendererShown(theShadow.get(), false);
    setRendererShown(spriteUnder(gunArm), false);
    if (GameObject* parts = Parts.get()) {
        Vec3 p = parts->transform().localPosition();
        p.z = kPartsBehind;
        parts->transform().setLocalPosition(p);
    }
    if (!weapons.empty()) setRendererShown(spriteUnder(weapons.front()), false);
}

void BossController::setMoving(bool moving) {
    BossAnimationController* ctrl = bossAnim.get();
    if (!ctrl || ctrl->noMoving) return;
    if (Animator* a = ctrl->anim.get()) a->SetBool("isMoving", moving);
}

void BossController::setGhost(bool on) {
    if (GhostEffect* g = ghostEffect.get()) g->isActive = on;
}

void BossController::Update() {
    PlayerController* player = PlayerController::instance.get();
    const Vec3 here = transform().position();
    const Vec3 there = player ? player->transform().position() : here;

    if (currentHealth < 1) {
        Physics2D::IgnoreLayerCollision(kBossLayer, kDodgeLayer, true);
        if (cutAnim && !noHealth) {
            noHealth = true;
            TakeDamage(0);
        }
    }

    if (hasGun && currentHealth > 0 && player) {
        gunDirection = (there - here).xy();
        const Vec3 facing = there.x > here.x ? Vec3{1, 1, 1} : Vec3{-1, 1, 1};
        transform().setLocalScale(facing);
        if (GameObject* arm = gunArm.get()) {
            arm->transform().setLocalScale(facing);
            if (gunDirection.magnitude() > kMinDirection) arm->transform().setUp(gunDirection);
        }
    }

    if (!canMove) return;

    const float toPlayer = player ? flatDistance(there, here) : 0;
    const bool inRange = player && toPlayer < rangeFromPlayer;

    if (inRange && !endStartAnim && startAnimPlaying) {
        BossAnimationController* ctrl = BossAnimationController::instance.get();
        if (!ctrl) {
            if (Animator* own = anim.get()) {
                own->setEnabled(true);
                own->SetTrigger("Start");
            }
        } else if (Animator* a = ctrl->anim.get()) {
            const LevelManager* level = LevelManager::instance.get();
            const bool storyOpen = level && level->storyCode == 0;
            a->SetTrigger(lastBoss && storyOpen ? "Start2" : "Start");
        }
        startAnimPlaying = false;
        if (LevelManager* level = LevelManager::instance.get(); level && level->isTallBoss)
            if (CameraController* cam =
                    player ? CameraController::of(player->mainCam.get()) : nullptr)
                cam->shiftCam();
    }

    BossAction* step = currentStep();
    if (!step) return;

    step->shouldMove = !(toPlayer > 0 && toPlayer < kStandOffDistance);

    if (step->resetShotCount && shotCounter > kQuickShot) shotCounter = kQuickShot;
    if (step->resetFireTime) {
        shotCounter = kQuickShot;
        step->resetFireTime = false;
    }

    if (step->skipAction && !phaseSwitch && secondPhase) {
        step->actionLength1 = step->actionLength2 = 0;
        currentAction = (currentAction + 1) % static_cast<int>(actions.size());
        step = currentStep();
    }

    if (!inRange || !endStartAnim) return;

    Hud::get().showBossBar(true);
    rangeFromPlayer = 100;

    if (actionCounter > 0) {
        runStep(*step, Time::deltaTime());
        return;
    }

    if (animFin) {
        const BossSequence* phase =
            currentSequence >= 0 && currentSequence < static_cast<int>(sequences.size())
                ? &sequences[static_cast<std::size_t>(currentSequence)]
                : nullptr;
        if (phase && phase->endSequenceHealth >= currentHealth && !step->noTransition) {
            ChangePhase();
            return;
        }
    }
    for (std::size_t i = 0; i < step->itemsToActive.size() && i < 2; ++i)
        SetActive(step->itemsToActive[i], false);
    setGhost(false);
    nextStep();
    setMoving(false);
    if (!animFin)
        if (BossAnimationController* ctrl = bossAnim.get()) ctrl->playMovingSound = true;
}

void BossController::runStep(BossAction& step, float dt) {
    for (std::size_t i = 0; i < step.itemsToActive.size() && i < 2; ++i)
        SetActive(step.itemsToActive[i], true);
    actionCounter -= dt;
    moveDirection = {};

    PlayerController* player = PlayerController::instance.get();
    const Vec3 here = transform().position();
    GhostEffect* ghost = ghostEffect.get();
    if (step.shouldMove) {
        if (step.shouldChasePlayer && player) {
            setMoving(true);
            const Vec2 d = (player->transform().position() - here).xy();
            moveDirection = d.magnitude() < kMinDirection ? Vec2{} : d.normalized();
            if (ghost) {
                Physics2D::IgnoreLayerCollision(kDodgeLayer, kBossLayer, true);
                ghost->isActive = true;
            }
        }
        if (step.moveToPoints) {
            setMoving(true);
            const Vec3 target = step.pointToMove ? step.pointToMove->transform().position() : here;
            // Not normalised: the boss slows down as it arrives.
            moveDirection = (target - here).xy();
            if (ghost && !step.noGhost) {
                if (flatDistance(target, here) > kDashArrive) {
                    if (BossAnimationController* ctrl = bossAnim.get()) ctrl->playDashSound();
                    ghost->isActive = true;
                    if (!noDodge) Physics2D::IgnoreLayerCollision(kDodgeLayer, kBossLayer, true);
                } else {
                    ghost->isActive = false;
                    Physics2D::IgnoreLayerCollision(kDodgeLayer, kBossLayer, false);
                }
            }
        }
        if (step.teleportToPoint && stopTeleport) Invoke("Teleport", kTeleportDelay);
    }
    if (Rigidbody2D* rb = theRB.get()) rb->setVelocity(moveDirection * step.moveSpeed);

    if (step.shouldShoot || step.shouldShootPlayer) {
        shotCounter -= dt;
        if (shotCounter <= 0) {
            shotCounter = step.timeBetweenShots;
            shoot(step);
        }
    }

    if (BossAnimationController* ctrl = bossAnim.get()) {
        for (int n = 1; n <= 10; ++n) {
            bool* request = step.attack(n);
            if (*request) {
                *ctrl->attackRequest(n) = true;
                *request = false;
            }
        }
        if (step.phaseSwitch && phaseSwitch) {
            ctrl->phaseSwitch = true;
            step.phaseSwitch = false;
        }
    }
}

void BossController::shoot(BossAction& step) {
    Animator* gunAnim = hasGun && bossAnim ? bossAnim->anim.get() : nullptr;
    if (step.shouldShoot) {
        if (GameObject* item = step.itemToShoot.get())
            for (const Ref<GameObject>& point : step.shotPoints)
                if (GameObject* p = point.get())
                    Instantiate(item, p->transform().position(), p->transform().rotation());
        if (gunAnim) gunAnim->SetTrigger("Attack");
    }
    if (step.shouldShootPlayer) {
        GameObject* item = step.itemToShootPlayer.get();
        if (GameObject* p = step.mainShotPoint.get(); item && p)
            Instantiate(item, p->transform().position(), p->transform().rotation());
        if (gunAnim) gunAnim->SetTrigger("Attack");
    }
}

void BossController::nextStep() {
    if (actions.empty()) return;
    currentAction = (currentAction + 1) % static_cast<int>(actions.size());
    stopTeleport = true;
    CheckAtkNumber();
    ResetCD();
    actionCounter = stepLength(*currentStep());
}

void BossController::CheckAtkNumber() {
    if (BossAction* step = currentStep())
        if (bool* flag = step->attack(step->attackNum)) *flag = true;
}

void BossController::ResetCD() {
    if (BossAction* step = currentStep(); step && step->resetCD == 1) step->resetFireTime = true;
}

void BossController::ResetColor() {
    if (SpriteRenderer* body = theBody.get()) body->color = originColor;
}

void BossController::ReleaseCharge() {
    if (ChargingEffect* charge = ChargingEffect::instance.get()) charge->CreateBlast();
}

void BossController::Teleport() {
    const BossAction* step = currentStep();
    if (!step) return;
    if (step->teleportToPlayer) {
        if (PlayerController* player = PlayerController::instance.get()) {
            const Vec3 p = player->transform().position();
            transform().setPosition({p.x, p.y + kTeleportAbovePlayer, 0});
        }
        stopTeleport = false;
    } else if (GameObject* point = step->pointToMove.get()) {
        transform().setPosition(point->transform().position());
    }
}

void BossController::EndStartAnimation() {
    endStartAnim = true;
    if (SpriteRenderer* body = theBody.get()) {
        body->setEnabled(true);
        body->sortingLayer = "Player";
        body->sortingOrder = kShownBodyOrder;
    }
    setRendererShown(theShadow.get(), true);
    rangeFromPlayer = 100;
    if (CircleCollider2D* circle = hitCircle()) {
        circle->setEnabled(true);
        circle->setOffset({0, 0});
    }
}

void BossController::ChangePhase() {
    const int last = static_cast<int>(sequences.size()) - 1;
    if (currentSequence < 0 || currentSequence >= last) return;
    if (currentHealth > sequences[static_cast<std::size_t>(currentSequence)].endSequenceHealth)
        return;

    if (ChargingEffect* charge = ChargingEffect::instance.get(); charge && charge->isEnemy)
        Destroy(charge->gameObject());

    ++currentSequence;
    actions = sequences[static_cast<std::size_t>(currentSequence)].actions;
    currentAction = 0;
    actionCounter = actions.empty() ? 0 : stepLength(actions.front());

    if (currentSequence == last) {
        secondPhase = true;
        SpriteRenderer* body = theBody.get();
        if (body && !newSprite.empty()) body->sprite = newSprite;
        BossAnimationController* ctrl = bossAnim.get();
        if (ctrl && ctrl->Idle1 && body && body->sprite == newSprite) {
            ctrl->Idle1 = false;
            ctrl->Idle2 = true;
            if (Animator* a = ctrl->anim.get()) a->SetBool("Idle1", false);
        }
    }
}

void BossController::TakeDamage(int damage) {
    currentHealth -= damage;
    if (SpriteRenderer* body = theBody.get(); body && GameSettings::hitFlash())
        body->color = Color::red();
    Invoke("ResetColor", kFlashTime);

    if (currentHealth <= 0) {
        // Several contacts of one step (or an area and a zone) may all land on a boss at 0:
        // they still count and show their numbers, but the boss dies once.
        if (!deathRun_) die();
    } else if (!animFin) {
        ChangePhase();
    }
    Hud::get().showBossHealth(currentHealth);
}

void BossController::die() {
    deathRun_ = true;
    LevelManager* level = LevelManager::instance.get();
    PlayerController* player = PlayerController::instance.get();
    if (level && level->isTallBoss)
        if (CameraController* cam = player ? CameraController::of(player->mainCam.get()) : nullptr)
            cam->resetCam();
    setMoving(false);

    unlock();

    Physics2D::IgnoreLayerCollision(kBossLayer, kFloatLayer, false);
    Physics2D::IgnoreLayerCollision(kBossLayer, kBarrierLayer, false);
    Physics2D::IgnoreLayerCollision(kDodgeLayer, kBossLayer, false);
    canMove = false;

    grantExp();

    const bool storyOpen = level && level->storyCode == 0;
    if (Animator* own = anim.get()) {
        own->setEnabled(true);
        own->SetBool("isDead", true);
    } else if (BossAnimationController* ctrl = bossAnim.get()) {
        if (Animator* a = ctrl->anim.get())
            a->SetBool(lastBoss && storyOpen ? "isDead2" : "isDead", true);
    }
    if (CircleCollider2D* circle = hitCircle()) circle->setEnabled(false);
    if (Rigidbody2D* rb = theRB.get()) rb->setVelocity({0, 0});

    placeExit();

    if (GhostEffect* g = ghostEffect.get()) g->Deactivate = true;
    Hud::get().showBossBar(false);
    SetActive(levelExit, true);
    SetActive(healthDrop, true);
}

void BossController::unlock() {
    ContentManager* content = ContentManager::instance.get();
    IntList* chars = content ? content->unlockedChars.get() : nullptr;
    if (!chars || codeToUnlock < 0 || codeToUnlock >= static_cast<int>(chars->size())) return;
    const auto index = static_cast<std::size_t>(codeToUnlock);
    const int state = (*chars)[index];
    // Only ever raise a character's state: one already unlocked (2) stays unlocked.
    if (unlockChar1 && state == 0) {
        chars->set(index, 1);
    } else if (unlockChar2 && state != 2) {
        chars->set(index, 2);
        SetActive(Message, true);
    }
}

void BossController::grantExp() {
    if (expPoints <= 0) return;
    if (ExpManager* exp = ExpManager::instance.get()) exp->CollectExp(expPoints);
    PlayerController* pc = PlayerController::instance.get();
    if (!pc || !pc->expText.get()) return;
    GameObject* label = Instantiate(pc->expText.get(), transform().position(), 0);
    if (Text* t = label ? label->GetComponentInChildren<Text>(true) : nullptr)
        t->text = "+" + std::to_string(ExpManager::ScaledExp(expPoints)) + "xp";
}

// The exit opens where the boss fell: it must not open under the player or the boss's body. A
// centred exit keeps its place and the player steps aside instead.
void BossController::placeExit() {
    GameObject* exit = levelExit.get();
    if (!exit) return;
    const LevelExit* rules = exit->GetComponent<LevelExit>();
    if (rules && rules->isCenter) {
        LevelExit::MovePlayerOffCentredExit(exit);
        return;
    }
    PlayerController* player = PlayerController::instance.get();
    const auto near = [&](Vec3 who) {
        return flatDistance(who, exit->transform().position()) < kExitClearance;
    };
    const Vec3 boss = transform().position();
    const bool playerNear = player && near(player->transform().position());
    const auto pushRight = [&](float by) {
        exit->transform().setPosition(exit->transform().position() + Vec3{by, 0, 0});
    };
    if (playerNear) pushRight(near(boss) ? kExitPushBoth : kExitPush);
    if (near(boss)) {
        const bool playerStillNear = player && near(player->transform().position());
        pushRight(playerStillNear ? kExitPushBoth : kExitPush);
    }
}

void BossController::DamagePop(int number) {
    DamageUI::Pop(transform().position(), number, false);
}

void BossController::DamagePop2(int number) {
    DamageUI::Pop(transform().position(), number, true);
}

MD_REGISTER_COMPONENT(BossController)

}  // namespace md
