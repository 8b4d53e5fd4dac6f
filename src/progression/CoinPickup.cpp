/*
 * Turns contact with the player into a credit on the level session. Each frame the magnet sets the
 * body's velocity from the current distance, then the pickup delay counts down. Enter and stay
 * contacts share one handler, which refuses while the delay lasts and otherwise hands over to the
 * collection step. That step picks the currency from the flags, refreshes the HUD for coins and
 * parts, and destroys the drop.
 */
#include "progression/CoinPickup.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "player/PlayerController.h"
#include "progression/PickupManager.h"
#include "run/LevelManager.h"
#include "ui/Hud.h"

namespace md {

namespace {

// Offsets this short count as no direction, which avoids dividing by zero when the drop sits
// exactly on the player.
constexpr float kZeroLength = 0.00001f;

}  // namespace

void CoinPickup::describe(ClassBuilder<CoinPickup>& b) {
    b.field("coinValue", &CoinPickup::coinValue)
        .field("gemValue", &CoinPickup::gemValue)
        .field("partsValue", &CoinPickup::partsValue)
        .field("theRB", &CoinPickup::theRB)
        .field("theBody", &CoinPickup::theBody)
        .field("waitToBeCollected", &CoinPickup::waitToBeCollected)
        .field("rangeToChasePlayer", &CoinPickup::rangeToChasePlayer)
        .field("moveSpeed", &CoinPickup::moveSpeed)
        .field("moveDirection", &CoinPickup::moveDirection)
        .field("isGem", &CoinPickup::isGem)
        .field("isKey", &CoinPickup::isKey)
        .field("isParts", &CoinPickup::isParts)
        .field("impactEffect", &CoinPickup::impactEffect);
}

// With the bonus, 3 gives 4.5 and rounds to 4, while 5 gives 7.5 and rounds to 8.
int CoinPickup::partsFor(int value, bool partsBuff) {
    return partsBuff ? math::roundHalfEven(static_cast<float>(value) * 1.5f) : value;
}

void CoinPickup::Start() {
    PickupManager::setUpLayers();
}

void CoinPickup::Update() {
    magnet();
    if (waitToBeCollected > 0) waitToBeCollected -= Time::deltaTime();
}

void CoinPickup::magnet() {
    PlayerController* player = PlayerController::instance.get();
    if (!player || !player->gameObject()->activeInHierarchy() || isParts) return;
    // Cleared every frame, so a drop whose player has moved out of range, or that has left the
    // screen, gets zero velocity below instead of drifting on.
    moveDirection = {};
    const Vec3 here = transform().position();
    const Vec3 there = player->transform().position();
    SpriteRenderer* body = theBody.get();
    if (body && body->isVisible() && math::distance(here, there) < rangeToChasePlayer)
        moveDirection = {there.x - here.x, there.y - here.y};
    const float length = moveDirection.magnitude();
    // Normalised so that the speed is moveSpeed at any distance: an offset of (3, 4) becomes (0.6,
    // 0.8).
    moveDirection = length > kZeroLength ? moveDirection / length : Vec2{};
    if (Rigidbody2D* rb = theRB.get()) rb->setVelocity(moveDirection * moveSpeed);
}

void CoinPickup::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Player") || waitToBeCollected > 0) return;
    // A second contact in the same step (the player's other collider) finds the drop taken.
    if (gameObject()->pendingDestroy()) return;
    collect();
}

void CoinPickup::collect() {
    LevelManager* session = LevelManager::instance.get();
    // The flags are tested in this order, so a drop with several set counts only as the first.
    if (isGem) {
        if (session) session->GetGems(gemValue);
    } else if (isKey) {
        if (session) session->GetKeys(1);
        // A key leaves here, before the impact effect that the other kinds spawn.
        Destroy(gameObject());
        return;
    } else if (isParts) {
        PlayerController* player = PlayerController::instance.get();
        const int amount = partsFor(partsValue, player && player->partsBuff);
        if (session) {
            session->GetParts(amount);
            Hud::get().showParts(session->currentParts);
        }
    } else {
        if (session) {
            session->GetCoins(coinValue);
            Hud::get().showCoins(session->currentCoins);
        }
    }
    if (GameObject* fx = impactEffect.get())
        Instantiate(fx, transform().position(), transform().rotation());
    Destroy(gameObject());
}

MD_REGISTER_COMPONENT(CoinPickup)

}  // namespace md
