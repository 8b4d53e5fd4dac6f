#pragma once
// The opening cutscene. Its animation moves the hero and the cameras and calls the operations
// below from its events; the hero's step into the scene's trigger starts the second part
// ("Scene2"), which ends by starting the tutorial. The first skip button jumps to the end of the
// first part with the sound off (the animation's ResetSound brings it back), the second goes
// straight to the tutorial.
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"

namespace md {

class PlayerController;

class CutsceneController : public Component {
    MD_COMPONENT(CutsceneController, Component)
    Ref<Animator> anim;
    Ref<Camera> mainCam1;
    Ref<Camera> mainCam2;
    Ref<PlayerController> player;
    Ref<GameObject> playerPoint1;
    Ref<Button> skipButton1;
    Ref<Button> skipButton2;

    // Where the first skip lands in the first part, as a share of its length.
    static constexpr float kSkipTo = 0.9f;
    static constexpr float kStickDelay = 0.5f;
    static constexpr const char* kFirstState = "Cutscene1_Anim";

    static void describe(ClassBuilder<CutsceneController>& b);
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;

    void EnableMove();
    void DisableMove();
    void DisableStick();
    void StartTutorial();
    void TurnLeft();
    void TurnRight();
    void ResetCam();
    void SwitchCam();
    void ResetCharacter();
    void RepositionChar1();
    void SkipScene();
    void SkipScene2();
    void ResetSound();

  private:
    PlayerController* hero() const;
    bool tutorialStarted_ = false;
};

}  // namespace md
