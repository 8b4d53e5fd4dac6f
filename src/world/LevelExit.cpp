/*
 * Runs one level exit: it stays closed for a short time, opens, and on the player's first contact
 * winds the level down and hands over to LevelManager. Start disables the box and schedules
 * Activate, which enables it. OnTriggerEnter2D then does the rest in one pass, with isInvinc as
 * its one-way latch. Contacts between the player and the stopped layers remain off after that
 * until RestorePlayerContacts is called.
 */
#include "world/LevelExit.h"

#include <vector>

#include "enemies/EnemyController.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "player/PlayerController.h"
#include "progression/CharTracker.h"
#include "run/GameRules.h"
#include "run/LevelManager.h"
#include "run/TimerController.h"
#include "ui/Hud.h"
#include "ui/TutorialController.h"

namespace md {

Ref<LevelExit> LevelExit::instance;

void LevelExit::describe(ClassBuilder<LevelExit>& b) {
    b.field("isBonus", &LevelExit::isBonus)
        .field("isCenter", &LevelExit::isCenter)
        .field("isInvinc", &LevelExit::isInvinc)
        .op("Activate", &LevelExit::Activate)
        .op("DestroyPlayer", &LevelExit::DestroyPlayer);
}

void LevelExit::Start() {
    // Start runs when the exit is first active, so an exit switched on late (after the last
    // round) is closed for its first seconds too.
    if (auto* box = GetComponent<BoxCollider2D>()) box->setEnabled(false);
    instance = this;
    Invoke("Activate", kClosedSeconds);
    isInvinc = false;
}

void LevelExit::RestorePlayerContacts() {
    for (int layer : rules::kExitStoppedLayers)
        Physics2D::IgnoreLayerCollision(rules::kPlayerLayer, layer, false);
}

bool LevelExit::MovePlayerOffCentredExit(GameObject* exitObject) {
    if (!exitObject) return false;
    auto* exit = exitObject->GetComponent<LevelExit>();
    PlayerController* player = PlayerController::instance.get();
    if (!exit || !exit->isCenter || !player) return false;
    Transform& at = player->transform();
    const Vec3 pos = at.position();
    if (math::distance(pos, exitObject->transform().position()) >= kCentredClearance) return false;
    // The push is added to the player's own x, not the exit's. With the exit at x 10, a player at
    // 8.5 is 1.5 away and lands at 12.5, now 2.5 away. The offset before the push is above -2, so
    // adding 4 clears kCentredClearance from either side.
    at.setPosition({pos.x + kCentredPush, pos.y, pos.z});
    return true;
}

void LevelExit::Activate() {
    if (auto* box = GetComponent<BoxCollider2D>()) box->setEnabled(true);
}

void LevelExit::DestroyPlayer() {
    // The tag search is the fallback for when no controller is registered as the instance.
    GameObject* player = PlayerController::instance ? PlayerController::instance->gameObject()
                                                    : FindWithTag("Player");
    if (player) Destroy(player);
}

void LevelExit::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->CompareTag("Player")) return;
    auto* box = GetComponent<BoxCollider2D>();
    if (box && !box->enabled()) return;  // still closed
    // Entering is final: a second entry (another of the player's colliders, a push back in)
    // must not save, fade and leave the level twice.
    if (isInvinc) return;
    isInvinc = true;

    LevelManager* session = LevelManager::instance.get();
    // The player object is destroyed only on leaving the tutorial or when the next level is the
    // camp. On other paths it is left in place.
    if (rules::isTutorial(Engine::get().activeSceneName())) {
        if (TutorialController* tutorial = TutorialController::instance.get())
            tutorial->cantMove = true;
        Invoke("DestroyPlayer", kDestroyPlayerDelay);
    } else if (session && rules::isCamp(session->nextLevel)) {
        Invoke("DestroyPlayer", kDestroyPlayerDelay);
    }

    PlayerController* player = PlayerController::instance.get();
    // A mole caught in mid-dash has the dash ended here, with the counter at 0 before ResetMole
    // runs and before canMove is cleared below.
    if (player && player->isMole && player->dashCounter > 0) {
        Animator* a = player->anim ? player->anim.get() : player->GetComponent<Animator>();
        if (a) a->Play("End Dash", -1, 0);
        player->dashCounter = 0;
        player->ResetMole();
    }

    if (CharTracker* profile = CharTracker::instance.get()) profile->SavePlayer();
    Hud::get().startFadeToBlack();

    if (TimerController* timer = TimerController::instance.get()) timer->timerGoing = false;
    if (player) player->canMove = false;
    if (EnemyController* enemy = EnemyController::instance.get()) enemy->canMove = false;

    // These settings belong to the layers, not to this exit, so RestorePlayerContacts has to walk
    // the same list to undo them.
    for (int layer : rules::kExitStoppedLayers)
        Physics2D::IgnoreLayerCollision(rules::kPlayerLayer, layer);

    std::vector<GameObject*> bullets;
    Engine::get().findAllWithTag("Bullets", bullets);
    for (GameObject* b : bullets) Destroy(b);

    if (session) StartCoroutine(isBonus ? session->BonusLevel() : session->LevelEnd());
}

MD_REGISTER_COMPONENT(LevelExit)

}  // namespace md
