#pragma once
// A boss's look and attacks are animations: this controller turns the boss's attack requests
// into animator triggers, and offers what the attack clips call at the right frames through
// their events: the attack effects at the boss's effect points, camera shakes, sounds, the
// detachable part's chase and return, re-sorting sprites, the end of the entrance and of the
// phase switch, and the release of a charged blast.
#include <string>

#include "engine/core/GameObject.h"

namespace md {

class Animator;
class BossController;
class CameraController;
class SpriteRenderer;

class BossAnimationController : public Component {
    MD_COMPONENT(BossAnimationController, Component)
    static Ref<BossAnimationController> instance;

    Ref<Animator> anim;
    bool isAttack1 = false, isAttack2 = false, isAttack3 = false, isAttack4 = false,
         isAttack5 = false, isAttack6 = false, isAttack7 = false, isAttack8 = false,
         isAttack9 = false, isAttack10 = false;
    bool phaseSwitch = false;
    bool Idle1 = false;
    bool Idle2 = false;
    bool isClone = false;
    bool noMoving = false;  // the boss never sets "isMoving" here
    Ref<GameObject> feetStomp;
    Ref<GameObject> Audio1;  // dash sound
    Ref<GameObject> Audio2;  // attack sound
    Ref<SpriteRenderer> object1;
    Ref<SpriteRenderer> object2;
    bool playMovingSound = true;

    static void describe(ClassBuilder<BossAnimationController>& b);
    void Start() override;
    void Update() override;

    bool* attackRequest(int number);  // isAttack1..isAttack10; null outside 1..10

    // Animation events.
    void attack1Effect() { attackEffect(0); }
    void attack2Effect() { attackEffect(1); }
    void attack3Effect() { attackEffect(2); }
    void attack4Effect() { attackEffect(3); }
    void attack5Effect() { spawnAt(4, 5); }
    void attack6Effect() { spawnAt(5, 6); }
    void attack7Effect() { spawnAt(6, 7); }
    void doubleEffect1();
    void attack1Follow() { follow(0, 1); }
    void attack2Follow() { follow(1, 2); }
    void attack3Follow() { follow(2, 3); }
    void attack5Follow() { follow(4, 5); }
    void targetPlayer();
    void stopChasing();
    void returnToPoint();
    void adjustPos();
    void ReleaseCharge();
    void ShakeCamera();
    void ShakeCamera2();
    void SpawnOnPlayer() {}
    void EndStartAnimation();
    void switchDone();
    void playDashSound();
    void playSound1();
    void StompSound();
    void DestroyBar();
    void SortGunLayer();
    void GoOverPlayer();
    void ResetLayer();

  private:
    Ref<CameraController> camera;
    int ogSortOrder = 0;
    std::string ogSortName;

    BossController* boss() const;
    void attackEffect(int k);
    void spawnAt(int effect, int point);
    void follow(int effect, int point);
    void sound(const Ref<GameObject>& carrier);
};

// The charge-up of a charged attack: shows its body and, after the charge time or when the boss
// releases it, replaces the body by a blast.
class ChargingEffect : public Component {
    MD_COMPONENT(ChargingEffect, Component)
    static Ref<ChargingEffect> instance;  // the charge that started last

    Ref<GameObject> theBody;
    Ref<GameObject> blastEffect;
    bool isTimed = false;
    bool hasDelay = false;  // a timed blast comes 0.2 s after the charge time
    bool destroy = false;   // CreateBlast removes the charge object
    bool isEnemy = false;   // the boss's own: removed when the boss changes phase
    float chargeTime = 0;

    static constexpr float kBlastDelay = 0.2f;

    static void describe(ClassBuilder<ChargingEffect>& b);
    void Start() override;
    void Update() override;
    void CreateBlast();
    void BodySetActive();
    void Delay();

  private:
    float chargeSeconds = 0;
    void blast();
};

}  // namespace md
