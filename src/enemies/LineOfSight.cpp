/*
 * Keeps canSee up to date from trigger contacts with objects tagged Wall. Start limits what the
 * sight layer can touch, and Update renews the player exemption and applies alwaysSee.
 */
#include "enemies/LineOfSight.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "player/PlayerController.h"
#include "run/GameRules.h"

namespace md {

void LineOfSight::Start() {
    canSee = true;
    // The layer table is shared, so this affects the whole sight layer: walls stay enabled and the
    // other 31 layers are ignored.
    if (gameObject()->layer() == rules::kSightLayer)
        for (int layer = 0; layer < 32; ++layer)
            Physics2D::IgnoreLayerCollision(rules::kSightLayer, layer, layer != rules::kWallLayer);
    ignorePlayer();
}

void LineOfSight::Update() {
    // Repeated because the player may appear after this object has started.
    ignorePlayer();
    if (alwaysSee) canSee = true;
}

void LineOfSight::ignorePlayer() {
    auto* box = GetComponent<BoxCollider2D>();
    PlayerController* p = PlayerController::instance.get();
    auto* circle = p ? p->GetComponent<CircleCollider2D>() : nullptr;
    if (box && circle && !Physics2D::GetIgnoreCollision(box, circle))
        Physics2D::IgnoreCollision(box, circle);
}

void LineOfSight::OnTriggerEnter2D(Collider2D* other) {
    if (other && other->gameObject()->CompareTag("Wall")) canSee = false;
}

// With two walls inside, one leaving sets canSee to true; the other's stay call sets it back.
void LineOfSight::OnTriggerStay2D(Collider2D* other) {
    if (other && other->gameObject()->CompareTag("Wall")) canSee = false;
}

void LineOfSight::OnTriggerExit2D(Collider2D* other) {
    if (other && other->gameObject()->CompareTag("Wall")) canSee = true;
}

MD_REGISTER_COMPONENT(LineOfSight)

}  // namespace md
