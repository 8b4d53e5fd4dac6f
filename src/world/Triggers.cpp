/*
 * Reacts to the player walking into trigger zones; whatever lacks the Player tag is ignored. Zones
 * work by switching objects on and off and by setting animator parameters, and the later steps of
 * a sequence are separate methods registered by name. A door's opening and closing zones hand over
 * to each other, each switching itself off and its partner on. The story's end stops the player,
 * records and reports the clear time, and saves the profile.
 */
#include "world/Triggers.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/ServiceSettings.h"
#include "engine/platform/services/Services.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "progression/CharTracker.h"
#include "run/GameRules.h"
#include "run/LevelManager.h"
#include "ui/Hud.h"

namespace md {

namespace {
// An empty template spawns nothing, so a door may go without sounds.
void spawnAt(const Ref<GameObject>& original, const Transform& where) {
    if (GameObject* g = original.get()) Instantiate(g, where.position(), where.rotation());
}
}  // namespace

// ---------------------------------------------------------------------------------------------

void EnvironmentController::describe(ClassBuilder<EnvironmentController>& b) {
    b.field("anim", &EnvironmentController::anim)
        .field("wallBox", &EnvironmentController::wallBox)
        .field("eventObject1", &EnvironmentController::eventObject1)
        .field("finalObject1", &EnvironmentController::finalObject1)
        .field("activeEvent1", &EnvironmentController::activeEvent1)
        .op("Event1", &EnvironmentController::Event1);
}

void EnvironmentController::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->CompareTag("Player")) return;
    SetActive(wallBox, true);
    if (Animator* a = anim.get()) a->SetTrigger("Event1");
    // Only the box is switched off, not the object, so Event1 can still be called on this
    // component afterwards.
    if (auto* box = GetComponent<BoxCollider2D>()) box->setEnabled(false);  // fires once
    if (activeEvent1) SetActive(eventObject1, true);
}

// The last step is apart from the trigger: finalObject1 appears when this is called, not when the
// player enters.
void EnvironmentController::Event1() {
    SetActive(finalObject1, true);
}

// ---------------------------------------------------------------------------------------------

void TriggerController::describe(ClassBuilder<TriggerController>& b) {
    b.field("blackScreen", &TriggerController::blackScreen)
        .field("activBox", &TriggerController::activBox)
        .field("deactivBox", &TriggerController::deactivBox)
        .field("Door", &TriggerController::Door)
        .field("Open", &TriggerController::Open)
        .field("Close", &TriggerController::Close)
        .field("activate", &TriggerController::activate)
        .field("deactivate", &TriggerController::deactivate)
        .field("needKey", &TriggerController::needKey)
        .field("isBlackScreen", &TriggerController::isBlackScreen)
        .field("openSound", &TriggerController::openSound)
        .field("closeSound", &TriggerController::closeSound);
}

// Picture and collider change together, so a door that looks open can also be walked through. A
// door that lacks one of the two still gets the other.
void TriggerController::showDoor(const std::string& sprite, bool solid) {
    GameObject* door = Door.get();
    if (!door) return;
    if (auto* r = door->GetComponent<SpriteRenderer>()) r->sprite = sprite;
    if (auto* box = door->GetComponent<BoxCollider2D>()) box->setEnabled(solid);
}

// The door's state is not stored but read from its collider: a disabled box means open. A missing
// door or box counts as not open.
bool TriggerController::doorOpen() const {
    GameObject* door = Door.get();
    auto* box = door ? door->GetComponent<BoxCollider2D>() : nullptr;
    return box && !box->enabled();
}

void TriggerController::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->CompareTag("Player")) return;
    // activate is tested first and returns, so a zone with both flags set only opens.
    if (activate) {
        if (!needKey) {
            if (isBlackScreen) SetActive(blackScreen, false);
            // Arms the closing zone before this one goes, so the door can shut behind the player.
            SetActive(deactivBox, true);
            SetActive(activBox, false);
            showDoor(Open, false);
            spawnAt(openSound, transform());
        } else {
            // With 3 keys the method returns before anything has changed, so the zone stays on and
            // can be entered again with the fourth. A key door differs from a plain one: it leaves
            // the closing zone alone, spawns no sound and lifts the black screen whatever
            // isBlackScreen says.
            LevelManager* session = LevelManager::instance.get();
            // The keys open the door without being spent.
            if (!session || session->currentKeys < kKeysNeeded) return;
            SetActive(blackScreen, false);
            SetActive(activBox, false);
            showDoor(Open, false);
        }
        return;
    }
    if (deactivate) {
        // This has to come before showDoor makes the box solid, or doorOpen would be false each
        // time. A door that is already shut makes no sound.
        if (doorOpen()) spawnAt(closeSound, transform());
        if (isBlackScreen) SetActive(blackScreen, true);
        SetActive(deactivBox, false);
        // Switching the opening zone back on lets the pair run again.
        SetActive(activBox, true);
        showDoor(Close, true);
    }
}

// ---------------------------------------------------------------------------------------------

void ObjectAnimation::describe(ClassBuilder<ObjectAnimation>& b) {
    b.field("anim", &ObjectAnimation::anim)
        .field("mainUI", &ObjectAnimation::mainUI)
        .field("sceneToLoad", &ObjectAnimation::sceneToLoad)
        .field("text1", &ObjectAnimation::text1)
        .field("timeRecord", &ObjectAnimation::timeRecord)
        .op("ShakeCamera", &ObjectAnimation::ShakeCamera)
        .op("FadeScreen", &ObjectAnimation::FadeScreen)
        .op("NextScene", &ObjectAnimation::NextScene)
        .op("DisableUI", &ObjectAnimation::DisableUI)
        .op("EnableUI", &ObjectAnimation::EnableUI);
}

// The cast drops the fraction before multiplying, so 83.9 s scores 83000, not 83900.
std::int64_t ObjectAnimation::clearTimeScore(double seconds) {
    return static_cast<std::int64_t>(seconds) * 1000;
}

void ObjectAnimation::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->CompareTag("Player")) return;
    PlayerController* player = PlayerController::instance.get();
    // Nothing in this class gives the movement back.
    if (player) player->canMove = false;
    if (Animator* a = anim.get()) a->SetBool("Triggered", true);
    if (LevelManager* session = LevelManager::instance.get()) session->storyCode = 1;

    // Kept in the member so that recordedTime, the label and the score all use the same value;
    // without a player it is 0.
    timeRecord = player ? player->playTime : 0;
    if (Text* label = text1.get()) label->text = hud::clearTime(timeRecord);
    const std::int64_t score = clearTimeScore(timeRecord);
    Log::info(std::to_string(score));

    // The answer may come after this object is gone, so the callback holds a handle and checks it
    // instead of keeping a bare this.
    Ref<ObjectAnimation> self(this);
    services::gameServices().reportScore(score, services::leaderboardId(Settings::shared()),
                                         [self](bool success) {
                                             if (ObjectAnimation* me = self.get())
                                                 me->LeaderboardUpdate(success);
                                         });
    if (CharTracker* profile = CharTracker::instance.get()) profile->SavePlayer();
}

// The player's own camera comes first, and the object tagged MainCamera is searched for only when
// there is none. Without a CameraController nothing shakes.
void ObjectAnimation::ShakeCamera() {
    PlayerController* player = PlayerController::instance.get();
    GameObject* cam = player ? player->mainCam.get() : nullptr;
    if (!cam) cam = FindWithTag("MainCamera");
    if (CameraController* shaker = CameraController::of(cam)) shaker->camShake();
}

void ObjectAnimation::FadeScreen() {
    if (Animator* a = anim.get()) a->SetTrigger("Fade");
}

// For a scene other than the camp the player object is left as it is.
void ObjectAnimation::NextScene() {
    SceneManager::LoadScene(sceneToLoad);
    // The story's end closes the run as the last level's exit does: the camp brings a fresh
    // hero instead of carrying this one in with the run's health and clock.
    if (rules::isCamp(sceneToLoad))
        if (PlayerController* player = PlayerController::instance.get())
            Destroy(player->gameObject());
}

void ObjectAnimation::DisableUI() {
    SetActive(mainUI, false);
}

void ObjectAnimation::EnableUI() {
    SetActive(mainUI, true);
}

// The result is only logged; a failed report is not sent again from here.
void ObjectAnimation::LeaderboardUpdate(bool success) {
    Log::info(success ? "Updated Leaderboard" : "Unable to update leaderboard");
}

MD_REGISTER_COMPONENT(EnvironmentController)
MD_REGISTER_COMPONENT(TriggerController)
MD_REGISTER_COMPONENT(ObjectAnimation)

}  // namespace md
