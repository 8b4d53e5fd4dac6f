#include "enemies/SlowPlayer.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerController.h"

namespace md {

Ref<SlowPlayer> SlowPlayer::instance;

namespace {

constexpr float kLifetime = 4;

}  // namespace

void SlowPlayer::describe(ClassBuilder<SlowPlayer>& b) {
    b.field("fadeSprite", &SlowPlayer::fadeSprite)
        .field("isObstacle", &SlowPlayer::isObstacle)
        .field("spriteBody", &SlowPlayer::spriteBody)
        .field("fadeSpeed", &SlowPlayer::fadeSpeed)
        .field("fadeOut", &SlowPlayer::fadeOut)
        .field("slowAmount", &SlowPlayer::slowAmount)
        .op("Disable", &SlowPlayer::Disable);
}

void SlowPlayer::Awake() {
    instance = this;
}

void SlowPlayer::Start() {
    spriteBody = GetComponent<SpriteRenderer>();
}

void SlowPlayer::Update() {
    // One switch-off per zone, four seconds after its first frame. Asking every frame would queue
    // a call per frame, and the late ones would lift the slow of a zone the player enters later.
    if (!isObstacle && !disableQueued_) {
        Invoke("Disable", kLifetime);
        disableQueued_ = true;
    }
    if (fadeOut)
        if (SpriteRenderer* sr = spriteBody.get())
            sr->color.a = std::max(0.0f, sr->color.a - fadeSpeed * Time::deltaTime());
}

// A divisor of 0 or less would give an infinite or backwards speed: such a zone does not slow.
bool SlowPlayer::usable() {
    if (slowAmount > 0) return true;
    if (!warned_) {
        std::ostringstream line;
        line << "SlowPlayer on \"" << gameObject()->path() << "\": slowAmount " << slowAmount
             << " is not above 0; the zone does not slow";
        Log::warning(line.str());
        warned_ = true;
    }
    return false;
}

void SlowPlayer::slow(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    PlayerController* player = PlayerController::instance.get();
    if (!player || player->isUltActive || !usable()) return;
    player->activeMoveSpeed = player->moveSpeed / slowAmount;
}

// Only this zone's own slow is lifted: another zone's slow (a different speed) stays.
void SlowPlayer::lift() {
    PlayerController* player = PlayerController::instance.get();
    if (!player || !usable()) return;
    if (math::roundHalfEven(player->activeMoveSpeed) ==
        math::roundHalfEven(player->moveSpeed / slowAmount))
        player->activeMoveSpeed = player->moveSpeed;
}

void SlowPlayer::OnTriggerEnter2D(Collider2D* other) {
    slow(other);
}

void SlowPlayer::OnTriggerStay2D(Collider2D* other) {
    slow(other);
}

void SlowPlayer::OnTriggerExit2D(Collider2D* other) {
    lift();
}

void SlowPlayer::Disable() {
    fadeOut = true;
    if (BoxCollider2D* box = GetComponent<BoxCollider2D>()) box->setEnabled(false);
    lift();
}

MD_REGISTER_COMPONENT(SlowPlayer)

}  // namespace md
