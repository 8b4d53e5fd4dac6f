/*
 * Carries out the steps of a cutscene as small operations registered by name in describe, most of
 * them acting on the hero, the cameras or the animator. Steps that move or turn the hero find it
 * through hero(), and each skips its work when the object it needs is absent. SkipScene mutes the
 * sound and ResetSound restores it; StartTutorial is the common way out, guarded so that it loads
 * the scene once.
 */
#include "ui/CutsceneController.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "player/PlayerController.h"
#include "run/GameRules.h"
#include "ui/GameSettings.h"
#include "ui/UIController.h"

namespace md {

void CutsceneController::describe(ClassBuilder<CutsceneController>& b) {
    b.field("anim", &CutsceneController::anim)
        .field("mainCam1", &CutsceneController::mainCam1)
        .field("mainCam2", &CutsceneController::mainCam2)
        .field("player", &CutsceneController::player)
        .field("playerPoint1", &CutsceneController::playerPoint1)
        .field("skipButton1", &CutsceneController::skipButton1)
        .field("skipButton2", &CutsceneController::skipButton2)
        .op("EnableMove", &CutsceneController::EnableMove)
        .op("DisableMove", &CutsceneController::DisableMove)
        .op("DisableStick", &CutsceneController::DisableStick)
        .op("StartTutorial", &CutsceneController::StartTutorial)
        .op("TurnLeft", &CutsceneController::TurnLeft)
        .op("TurnRight", &CutsceneController::TurnRight)
        .op("ResetCam", &CutsceneController::ResetCam)
        .op("SwitchCam", &CutsceneController::SwitchCam)
        .op("ResetCharacter", &CutsceneController::ResetCharacter)
        .op("RepositionChar1", &CutsceneController::RepositionChar1)
        .op("SkipScene", &CutsceneController::SkipScene)
        .op("SkipScene2", &CutsceneController::SkipScene2)
        .op("ResetSound", &CutsceneController::ResetSound);
}

PlayerController* CutsceneController::hero() const {
    // The scene's hero is spawned when the scene starts, so a designer cannot point at it:
    // empty means the hero in play.
    if (PlayerController* p = player.get()) return p;
    // May still be null, so callers check the result before using it.
    return PlayerController::instance.get();
}

void CutsceneController::Start() {
    // A player assigned in the scene wins; otherwise the current one is stored. If that is not
    // there yet, hero() looks again at each call.
    if (!player) player = PlayerController::instance;
}

void CutsceneController::Update() {
    Camera* first = mainCam1.get();
    Camera* second = mainCam2.get();
    // The second camera follows the first even before it is shown, so SwitchCam carries on from
    // the same place instead of jumping.
    if (first && second) second->transform().setPosition(first->transform().position());
}

void CutsceneController::OnTriggerEnter2D(Collider2D* other) {
    // Other colliders that cross the trigger must not start the second part.
    if (!other || !other->CompareTag("Player")) return;
    if (Animator* a = anim.get()) a->SetTrigger("Scene2");
}

void CutsceneController::EnableMove() {
    if (UIController* ui = UIController::instance.get()) SetActive(ui->joyStick, true);
    if (PlayerController* p = hero()) p->canMove = true;
}

void CutsceneController::DisableMove() {
    if (PlayerController* p = hero()) p->canMove = false;
    // Movement stops at once, but the stick stays on screen for another half second.
    Invoke("DisableStick", kStickDelay);
}

void CutsceneController::DisableStick() {
    if (UIController* ui = UIController::instance.get()) SetActive(ui->joyStick, false);
}

void CutsceneController::StartTutorial() {
    // The animation's last event and the second skip button may both ask; one load is enough.
    if (tutorialStarted_) return;
    // Set before the fade and the load, and not cleared again in this class, so a second request
    // finds it already true.
    tutorialStarted_ = true;
    // A skip straight to the tutorial may come before the film's own ResetSound: the tutorial
    // must not start muted.
    ResetSound();
    // Needs no null check: without a UIController, Hud::get() gives the idle HUD, whose fade does
    // nothing.
    Hud::get().startFadeToBlack();
    SceneManager::LoadScene(rules::kTutorialScene);
}

void CutsceneController::TurnLeft() {
    // Mirrors the hero by a negative x scale. The whole scale is replaced, so any other size set
    // on the hero is lost.
    if (PlayerController* p = hero()) p->transform().setLocalScale({-1, 1, 1});
}

void CutsceneController::TurnRight() {
    if (PlayerController* p = hero()) p->transform().setLocalScale({1, 1, 1});
}

void CutsceneController::ResetCam() {
    PlayerController* p = hero();
    if (!p) return;
    Camera* cam = nullptr;
    // Only the first camera found under the hero is wanted, so the loop stops after one step.
    for (Camera* c : p->gameObject()->GetComponentsInChildren<Camera>(true)) {
        cam = c;
        break;
    }
    if (!cam) return;
    const Vec3 at = p->transform().position();
    const Vec3 from = cam->transform().position();
    // Centres on the hero but keeps the camera's own depth: a hero at (8, 1, 0) and a camera at
    // (3, 2, -10) give (8, 1, -10).
    cam->transform().setPosition({at.x, at.y, from.z});
}

void CutsceneController::SwitchCam() {
    if (Camera* c = mainCam1.get()) c->gameObject()->SetActive(false);
    if (Camera* c = mainCam2.get()) c->gameObject()->SetActive(true);
}

void CutsceneController::ResetCharacter() {
    PlayerController* p = hero();
    if (!p) return;
    const Animator* a = p->GetComponent<Animator>();
    // The hero's control script and its Animator take turns: with the Animator enabled the script
    // goes off; with it disabled or absent the script comes on.
    p->setEnabled(!(a && a->enabled()));
}

void CutsceneController::RepositionChar1() {
    PlayerController* p = hero();
    GameObject* point = playerPoint1.get();
    if (p && point) p->transform().setPosition(point->transform().position());
}

void CutsceneController::SkipScene() {
    if (Button* b = skipButton1.get()) b->setEnabled(false);
    // Changes only the mixer, not the stored setting, which is how ResetSound can find the
    // player's volume again.
    Audio::setMasterVolume(0);
    // Lands at nine tenths of the state, so the last tenth still plays: a 20-second state would
    // resume at 18 seconds.
    if (Animator* a = anim.get()) a->Play(kFirstState, 0, kSkipTo);
}

void CutsceneController::SkipScene2() {
    if (Button* b = skipButton2.get()) b->setEnabled(false);
    StartTutorial();
}

void CutsceneController::ResetSound() {
    // Back to the player's own master volume: a volume the player turned down stays down.
    Audio::setMasterVolume(GameSettings::volume(GameSettings::kVolume));
}

MD_REGISTER_COMPONENT(CutsceneController)

}  // namespace md
