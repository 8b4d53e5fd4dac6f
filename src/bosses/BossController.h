#pragma once
// The boss of a boss level: its brain, health and death. The fight is laid out by the designer
// as phases (BossSequence), each a loop of steps (BossAction) that say how the boss moves, when it
// shoots and which attack animation it plays. The boss leaves a phase when its health falls to
// the phase's threshold; the last phase is its second form. Its death grants experience, may
// unlock a character, and opens the level exit.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

class Animator;
class BossAnimationController;
class CircleCollider2D;
class GhostEffect;
class Rigidbody2D;
class SpriteRenderer;

// One step of a phase.
struct BossAction {
    float actionLength1 = 0;  // shortest duration, seconds
    float actionLength2 = 0;  // longest duration, seconds
    int attackNum = 0;        // attack animation 1..10 started with the step
    int resetCD = 0;          // 1: the first shot comes 0.1 s after the step starts
    bool shouldMove = true;   // rewritten every frame: false while right next to the player
    bool shouldChasePlayer = false;
    float moveSpeed = 0;
    bool moveToPoints = false;
    bool teleportToPoint = false;
    bool teleportToPlayer = false;
    Ref<GameObject> pointToMove;
    bool shouldShoot = false;
    bool shouldShootPlayer = false;
    Ref<GameObject> itemToShoot;
    Ref<GameObject> itemToShootPlayer;
    float timeBetweenShots = 0;
    bool resetFireTime = false;   // one-shot: next shot in 0.1 s
    bool resetShotCount = false;  // the shot timer never exceeds 0.1 s while the step runs
    bool noGhost = false;
    std::vector<Ref<GameObject>> shotPoints;
    Ref<GameObject> mainShotPoint;
    std::vector<Ref<GameObject>> itemsToActive;  // the first two are on while the step runs
    bool phaseSwitch = false;                    // one-shot: plays the phase-switch animation
    bool noTransition = false;
    bool skipAction = false;
    bool Attack1 = false, Attack2 = false, Attack3 = false, Attack4 = false, Attack5 = false;
    bool Attack6 = false, Attack7 = false, Attack8 = false, Attack9 = false, Attack10 = false;

    bool* attack(int number);  // Attack1..Attack10 by number; null outside 1..10
    static void describe(StructBuilder<BossAction>& b);
};

// One phase: its steps in order, and the health at which it ends.
struct BossSequence {
    std::vector<BossAction> actions;
    int endSequenceHealth = 0;
    static void describe(StructBuilder<BossSequence>& b);
};

class BossController : public Component {
    MD_COMPONENT(BossController, Component)
    static Ref<BossController> instance;

    Ref<BossAnimationController> bossAnim;
    Ref<Animator> anim;  // the boss's own animator, for bosses without an animation controller
    bool isClone = false;
    bool animFin = false;  // phases change only at the end of a step
    std::vector<BossAction> actions;
    std::vector<BossSequence> sequences;
    int currentSequence = 0;
    float rangeFromPlayer = 0;
    Ref<Rigidbody2D> theRB;
    int currentHealth = 0;
    Ref<GameObject> deathEffect;
    Ref<GameObject> levelExit;
    Ref<GameObject> exitBarrier;
    Ref<GameObject> healthDrop;
    Ref<GameObject> critEffect;
    Ref<GameObject> Parts;
    std::vector<Ref<GameObject>> Effects;
    std::vector<Ref<GameObject>> Effects2;
    std::vector<Ref<GameObject>> Drops;
    Ref<GameObject> critPoint;
    Ref<GameObject> effectPoint1, effectPoint2, effectPoint3, effectPoint4, effectPoint5,
        effectPoint6, effectPoint7;
    std::vector<Ref<GameObject>> partPoints;
    Ref<SpriteRenderer> theBody;
    Ref<SpriteRenderer> theShadow;
    std::string newSprite;
    float vectorDis = 0;
    bool isFloat = false;
    bool hasGun = false;
    bool endStartAnim = false;
    bool noDodge = false;
    bool lastBoss = false;
    bool stopTeleport = true;
    bool canMove = true;
    bool secondPhase = false;
    bool startAnimPlaying = true;
    bool phaseSwitch = true;
    Ref<GameObject> gunArm;
    std::vector<Ref<GameObject>> weapons;
    Ref<GhostEffect> ghostEffect;
    int expPoints = 0;
    bool unlockChar1 = false;
    bool unlockChar2 = false;
    int codeToUnlock = 0;
    Ref<GameObject> Message;
    bool cutAnim = false;

    // Pushes of a non-centred exit that opens next to the player or the boss.
    static constexpr float kExitClearance = 2;
    static constexpr float kExitPush = 4;
    static constexpr float kExitPushBoth = 6;

    static void describe(ClassBuilder<BossController>& b);
    void Awake() override;
    void Start() override;
    void Update() override;

    void TakeDamage(int damage);
    void DamagePop(int number);
    void DamagePop2(int number);
    void ChangePhase();
    void CheckAtkNumber();
    void ResetCD();
    void ResetColor();
    void ReleaseCharge();
    void Teleport();
    void MoveAgain() { canMove = true; }
    void EndStartAnimation();

    // The step running now (null when the phase has none).
    BossAction* currentStep();
    int currentActionIndex() const { return currentAction; }
    float timeLeftInStep() const { return actionCounter; }
    float timeToNextShot() const { return shotCounter; }
    // The death has run (it runs once, on the hit that takes the health to 0 or below).
    bool deathHandled() const { return deathRun_; }

  private:
    int currentAction = 0;
    float actionCounter = 0;
    float initialCounter = 0;
    float shotCounter = 0;
    Vec2 moveDirection;
    Color originColor{1, 1, 1, 1};
    Vec2 gunDirection;
    bool createNumb = false;
    int randomNumb = 0;
    bool noHealth = false;
    bool deathRun_ = false;

    void nextStep();
    void runStep(BossAction& step, float dt);
    void shoot(BossAction& step);
    void die();
    void placeExit();
    void grantExp();
    void unlock();
    void setMoving(bool moving);
    void setGhost(bool on);
    CircleCollider2D* hitCircle() const;
    static float stepLength(const BossAction& step);
};

}  // namespace md
