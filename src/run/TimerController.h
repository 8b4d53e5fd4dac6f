#pragma once
// The clock of timed scenes and the display of timed effects. In a raid it counts the time limit
// down; in a defense it counts down as well and keeps the seconds elapsed, which the defense waves
// read. When the time has run out it kills every enemy, opens the level exit (and, now and then,
// a bonus exit) and grants experience for the scene's combo. In every scene it also runs the
// dual-gun buff's clock and shows the time left of the buff and of a running ultimate.
//
// One per playable scene; others reach it through `instance`, which it takes when it is created
// so that every start hook of its scene already finds it.
#include "engine/core/GameObject.h"

namespace md {

class TimerController : public Component {
    MD_COMPONENT(TimerController, Component)
    static Ref<TimerController> instance;

    Ref<GameObject> levelExit;       // opens when the time runs out (inactive until then)
    Ref<GameObject> bonusLevelExit;  // may open with it
    float timeValue = 180;           // seconds left
    bool timerGoing = false;
    bool buffTimer = false;  // the dual-gun buff is on show
    bool ultTimer = false;
    int comboEXP = 0;  // experience shown when the time ran out
    // Where the dual-gun marker and the buff label go while the ultimate's timer is up (below
    // it), and where they started.
    Vec3 newPosition1;
    Vec3 newPosition2;
    Vec3 oldPosition;
    Vec3 oldPosition2;
    float timeDiff = 0;  // defense: seconds since the scene started

    // A raid's time bonus with the experience buff; a defense's with the buff, a skin, or both.
    static constexpr float kBuffFactor = 1.3f;
    static constexpr float kSkinFactor = 1.1f;
    static constexpr float kBuffAndSkinFactor = 1.4f;
    static constexpr int kKillAllDamage = 10000;
    // A bonus exit opens with the exit when a draw in [0, 100) is at most this: 41 times in 100.
    static constexpr int kBonusExitDrawMax = 40;
    static constexpr float kBuffSeconds = 30;
    static constexpr float kResetBuffDelay = 0.5f;
    // The canvas units the marker and label move down to make room for the ultimate's timer.
    static constexpr float kUltTimerRoom = 75;

    static void describe(ClassBuilder<TimerController>& b);
    void Awake() override;
    void Start() override;
    void Update() override;

    void OpenExit();
    void DisplayTime(float timeToDisplay);
    void BuffTime(float timeToDisplay);
    void UltTime(float timeToDisplay);
    void resetBuff();
    void DestroyAllEnemies();

    float startTime() const { return ogTime; }

  private:
    float ogTime = 0;

    void timedPhase();
    void grantComboExp(float factor);
    void dualBuff();
};

}  // namespace md
