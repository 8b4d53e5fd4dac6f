#pragma once
// The tutorial's lesson, in two phases driven by its list of enemies. While more than 8 are
// alive the instruction animation shows the first lesson; at 8 its trigger "Next" starts the
// second and the ultimate button unlocks 6 s later; when the last is gone the lesson ends: the
// session marks the tutorial done (the exit's save writes it into the profile), the closing text
// shows and the exit opens 2 s later. While `cantMove` is set the hero, its skill button and the
// grenade button are held.
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace md {

class TutorialController : public Component {
    MD_COMPONENT(TutorialController, Component)
    Ref<Animator> anim;
    static Ref<TutorialController> instance;
    std::vector<Ref<GameObject>> enemies;
    Ref<GameObject> levelExit;  // inactive until the lesson ends
    Ref<GameObject> firstText;
    Ref<GameObject> lastText;
    bool endPhase1 = false;
    bool startPhase2 = false;
    bool cantMove = false;

    static constexpr std::size_t kPhase2Enemies = 8;
    static constexpr float kUltDelay = 6;
    static constexpr float kExitDelay = 2;

    static void describe(ClassBuilder<TutorialController>& b);
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void EndLesson();
    void OpenExit();
    void PlayerMove() { cantMove = false; }
    void ActiveUlt();

    bool lessonOver() const { return lessonOver_; }

  private:
    bool lessonOver_ = false;
};

}  // namespace md
