#include "player/SelfRemoval.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"

namespace md {

void FollowParent::Update() {
    if (Transform* parent = transform().parent()) transform().setPosition(parent->position());
    PlayerController* p = PlayerController::instance.get();
    if (playerObj && p && p->isRaccoon && p->dashCounter > 0) Destroy(gameObject());
}

void DestroyParent::Update() {
    if (!childObject) Destroy(gameObject());
}

void DestroyOnTime::describe(ClassBuilder<DestroyOnTime>& b) {
    b.field("countDown", &DestroyOnTime::countDown)
        .field("breakRange", &DestroyOnTime::breakRange)
        .field("breakRange2", &DestroyOnTime::breakRange2)
        .field("Timer", &DestroyOnTime::Timer)
        .field("Effect", &DestroyOnTime::Effect)
        .field("breakEffect", &DestroyOnTime::breakEffect)
        .field("Enemy", &DestroyOnTime::Enemy)
        .field("bossParts", &DestroyOnTime::bossParts)
        .field("Deactivate", &DestroyOnTime::Deactivate)
        .field("breakTouch", &DestroyOnTime::breakTouch)
        .field("randomSpawn", &DestroyOnTime::randomSpawn)
        .field("matchScale", &DestroyOnTime::matchScale)
        .field("delWithPlayer", &DestroyOnTime::delWithPlayer)
        .field("isSummon", &DestroyOnTime::isSummon)
        .op("CreateEffect", &DestroyOnTime::CreateEffect);
}

void DestroyOnTime::Update() {
    // Timer is not reset on re-activation: a deactivated copy fires again on its first frame.
    Timer -= Time::deltaTime();
    if (Timer <= 0) {
        if (GameObject* fx = Effect.get()) {
            const Vec3 p = transform().position();
            if (randomSpawn) {
                Instantiate(fx, p, Random::Range(0.0f, 180.0f));
            } else if (matchScale) {
                if (GameObject* copy = Instantiate(fx, p, transform().rotation()))
                    copy->transform().setLocalScale(transform().localScale());
            } else {
                Instantiate(fx, p, 0);
            }
        }
        if (Deactivate)
            gameObject()->SetActive(false);
        else
            Destroy(gameObject());
    }
    if (delWithPlayer)
        if (PlayerHealth* h = PlayerHealth::instance.get(); h && h->currentHealth <= 0)
            Destroy(gameObject());
}

void DestroyOnTime::CreateEffect() {
    if (GameObject* fx = Effect.get())
        Instantiate(fx, transform().position(), transform().rotation());
}

void DestroyOnExit::OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int) {
    Destroy(animator.gameObject(), info.length);
}

MD_REGISTER_COMPONENT(FollowParent)
MD_REGISTER_COMPONENT(DestroyParent)
MD_REGISTER_COMPONENT(DestroyOnTime)
MD_REGISTER_STATE_BEHAVIOUR(DestroyOnExit)

}  // namespace md
