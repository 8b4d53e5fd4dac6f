#include "enemies/DamageArea.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "enemies/DamagePlayer.h"
#include "enemies/EnemyController.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "progression/TraitManager.h"
#include "world/DestructibleTile.h"

namespace md {

Ref<DamageArea> DamageArea::instance;

namespace {

constexpr float kLifetime = 5;        // a burst's remains stay this long
constexpr float kActiveTime = 0.05f;  // a burst hits only what it meets in this window
constexpr int kAreaLayer = 15;
constexpr int kDefaultLayer = 0;
// The Mole's traits on its own areas (entries of its trait list).
constexpr int kMoleStunSlot = 1;
constexpr float kMoleStunBonus = 1;
constexpr int kMoleUltDamageSlot = 2;
constexpr int kMoleUltDamageBonus = 50;
constexpr int kMoleUltSizeSlot = 5;
constexpr float kMoleUltRadiusBonus = 2;
constexpr float kMoleUltScale = 1.5f;
constexpr float kMoleUltColliderBonus = 1;

bool moleTrait(int slot) {
    const TraitManager* traits = TraitManager::instance.get();
    if (!traits || !traits->Mole) return false;
    const IntList& list = *traits->Mole;
    return static_cast<std::size_t>(slot) < list.size() &&
           list[static_cast<std::size_t>(slot)] == 1;
}

}  // namespace

void DamageArea::describe(ClassBuilder<DamageArea>& b) {
    b.field("explosiveRadius", &DamageArea::explosiveRadius)
        .field("knockbackForce", &DamageArea::knockbackForce)
        .field("knockbackDuration", &DamageArea::knockbackDuration)
        .field("stunDuration", &DamageArea::stunDuration)
        .field("isPlayer", &DamageArea::isPlayer)
        .field("isShake", &DamageArea::isShake)
        .field("isShake2", &DamageArea::isShake2)
        .field("isShake3", &DamageArea::isShake3)
        .field("isEnemy", &DamageArea::isEnemy)
        .field("isSkill", &DamageArea::isSkill)
        .field("isUlt", &DamageArea::isUlt)
        .field("areaDmg", &DamageArea::areaDmg)
        .op("SetTrigger", &DamageArea::SetTrigger)
        .op("Destroy", &DamageArea::Destroy);
}

void DamageArea::Start() {
    instance = this;
    if (GameObject* cam = FindWithTag("MainCamera")) {
        camera_ = cam->GetComponent<CameraController>();
        if (!camera_) camera_ = cam->GetComponentInParent<CameraController>();
    }
    if (CameraController* c = camera_.get()) {
        if (isShake) c->camShake();
        if (isShake2) c->weakCamShake();
        if (isShake3) c->weakestCamShake();
    }
    Invoke("Destroy", kLifetime);

    PlayerController* player = PlayerController::instance.get();
    if (!player) return;
    areaDmg = addSaturating(
        areaDmg, math::roundHalfEven(player->playerDamage * static_cast<float>(areaDmg)));
    if (!player->isMole) return;
    if (isSkill && moleTrait(kMoleStunSlot)) stunDuration += kMoleStunBonus;
    if (isUlt && moleTrait(kMoleUltDamageSlot))
        areaDmg = addSaturating(areaDmg, kMoleUltDamageBonus);
    if (isUlt && moleTrait(kMoleUltSizeSlot)) {
        explosiveRadius += kMoleUltRadiusBonus;
        transform().setLocalScale({kMoleUltScale, kMoleUltScale, 1});
        if (auto* circle = GetComponent<CircleCollider2D>())
            circle->setRadius(circle->radius() + kMoleUltColliderBonus);
    }
}

void DamageArea::Update() {
    // One switch-off is enough: the first delayed call takes the collider away.
    if (!switchOffQueued_) {
        Invoke("SetTrigger", kActiveTime);
        switchOffQueued_ = true;
    }
    Physics2D::IgnoreLayerCollision(kAreaLayer, kDefaultLayer, true);
}

void DamageArea::SetTrigger() {
    if (auto* circle = GetComponent<CircleCollider2D>()) circle->setEnabled(false);
}

void DamageArea::Destroy() {
    md::Destroy(gameObject());
}

// A blast breaks the dirt around it once, however many tiles it touches: each tile within the
// radius takes one hit.
void DamageArea::breakDirt(GameObject* touched) {
    if (explosiveRadius <= 0) {
        if (auto* tile = touched->GetComponent<DestructibleTile>()) tile->BulletCollide();
        return;
    }
    if (dirtBroken_) return;
    dirtBroken_ = true;
    std::vector<Collider2D*> near;
    Physics2D::OverlapCircleAll(transform().position().xy(), explosiveRadius, near,
                                Physics2D::AllLayers);
    std::vector<DestructibleTile*> tiles;
    for (Collider2D* c : near)
        if (auto* tile = c->gameObject()->GetComponent<DestructibleTile>())
            if (std::find(tiles.begin(), tiles.end(), tile) == tiles.end()) tiles.push_back(tile);
    for (DestructibleTile* tile : tiles) tile->BulletCollide();
}

void DamageArea::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    GameObject* o = other->gameObject();

    if (o->CompareTag("Dirt")) breakDirt(o);

    if (o->CompareTag("Player")) {
        if (isPlayer) {
            Physics2D::IgnoreCollision(o->GetComponent<CircleCollider2D>(),
                                       GetComponent<CircleCollider2D>(), true);
        } else {
            PlayerHealth* health = PlayerHealth::instance.get();
            PlayerController* player = PlayerController::instance.get();
            if (health && player && health->invincCount <= 0) {
                player->StartCoroutine(player->Stunned(stunDuration), "Stunned");
                DamagePlayer::Push(o->GetComponent<Rigidbody2D>(), transform().position(),
                                   o->transform().position(), knockbackForce, knockbackDuration,
                                   timer1_);
                health->DamagePlayer();
            }
        }
    }

    if (isEnemy) return;

    if (o->CompareTag("Enemy")) {
        // Whichever side of the blast it stands on, an enemy is thrown away from the player.
        if (PlayerController* player = PlayerController::instance.get())
            StartCoroutine(Knockback(knockbackDuration, knockbackForce, player->gameObject(), o),
                           "Knockback");
        if (auto* enemy = o->GetComponent<EnemyController>()) {
            if (stunDuration > 0) enemy->Stunned(stunDuration);
            if (areaDmg >= 1 && enemy->health >= 1) {
                enemy->DamageEnemy(areaDmg);
                enemy->DamagePop(areaDmg);
            }
        }
    }
}

Routine DamageArea::Knockback(float duration, float force, Ref<GameObject> from,
                              Ref<GameObject> enemy) {
    GameObject* f = from.get();
    GameObject* e = enemy.get();
    if (f && e) {
        float used = 0;
        DamagePlayer::Push(e->GetComponent<Rigidbody2D>(), f->transform().position(),
                           e->transform().position(), force, duration, used);
    }
    co_await NextFrame();
}

MD_REGISTER_COMPONENT(DamageArea)

}  // namespace md
