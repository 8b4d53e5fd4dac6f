#include "player/PlayerHealth.h"

#include <algorithm>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/LightController.h"
#include "player/PlayerController.h"
#include "progression/CharTracker.h"
#include "run/GameRules.h"
#include "run/LevelManager.h"
#include "run/TimerController.h"
#include "ui/Hud.h"
#include "weapons/Gun.h"

namespace md {

Ref<PlayerHealth> PlayerHealth::instance;

namespace {

constexpr float kDeathScreenDelay = 3;
constexpr float kReviveDelay = 1;
constexpr float kReviveInvincibility = 3;
// ChangeHealth's traits add to the five points every character starts with.
constexpr int kBaseHealth = 5;
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kHalfSeen{1, 1, 1, 0.5f};

SpriteRenderer* body() {
    PlayerController* player = PlayerController::instance.get();
    return player ? player->theBody.get() : nullptr;
}

void setBodySprite(const std::string PlayerController::*which) {
    PlayerController* player = PlayerController::instance.get();
    if (SpriteRenderer* b = body()) b->sprite = player->*which;
}

// The first sprite renderer on a gun or below it: the gun's own picture.
void showGunSprite(GameObject* gun, bool shown) {
    if (!gun) return;
    if (SpriteRenderer* sr = gun->GetComponentInChildren<SpriteRenderer>(true))
        sr->setEnabled(shown);
}

// Puts the gun in hand away (death) or brings it back (revive).
void holdGun(PlayerController& player, bool held) {
    Gun* hand = player.gunInHand();
    if (!hand) return;
    if (hand->isCharged) {
        if (held)
            player.StartGunAnim();
        else
            player.StopGunAnim();
    } else {
        if (!held) hand->canShoot = false;
        showGunSprite(hand->gameObject(), held);
        if (Gun* last = Gun::instance.get()) showGunSprite(last->gameObject(), held);
        showGunSprite(hand->gun2.get(), held);
        if (held) hand->canShoot = true;
    }
    SetActive(hand->Crosshair, held);
}

// The avatar's body as physics and animation see it: frozen on death, free again on revive.
void freezeAvatar(PlayerController& player, bool frozen) {
    player.canMove = !frozen;
    Rigidbody2D* rb = player.theRB.get();
    if (!rb) rb = player.GetComponent<Rigidbody2D>();
    if (rb) rb->setSimulated(!frozen);
}

void enableAnimatorAndCollider(PlayerController& player, bool on) {
    Animator* a = player.anim.get();
    if (!a) a = player.GetComponent<Animator>();
    if (a) a->setEnabled(on);
    if (CircleCollider2D* c = player.GetComponent<CircleCollider2D>()) c->setEnabled(on);
}

void setLevelLight(bool on) {
    if (LightController* light = LightController::instance.get())
        light->gameObject()->SetActive(on);
}

void setRunTimer(bool going) {
    if (TimerController* timer = TimerController::instance.get()) timer->timerGoing = going;
}

}  // namespace

void PlayerHealth::describe(ClassBuilder<PlayerHealth>& b) {
    b.field("currentHealth", &PlayerHealth::currentHealth)
        .field("currentShield", &PlayerHealth::currentShield)
        .field("maxHealth", &PlayerHealth::maxHealth)
        .field("flashTime", &PlayerHealth::flashTime)
        .field("damageInvincLength", &PlayerHealth::damageInvincLength)
        .field("invincCount", &PlayerHealth::invincCount)
        .field("shieldActive", &PlayerHealth::shieldActive)
        .op("DamagePlayer", &PlayerHealth::DamagePlayer)
        .op("HealPlayer", &PlayerHealth::HealPlayer)
        .op("HealthUp", &PlayerHealth::HealthUp)
        .op("ChangeHealth", &PlayerHealth::ChangeHealth)
        .op("MakeInvincible", &PlayerHealth::MakeInvincible)
        .op("Revive", &PlayerHealth::Revive)
        .op("EnablePlayer", &PlayerHealth::EnablePlayer)
        .op("Transparent", &PlayerHealth::Transparent)
        .op("DeathScreen", &PlayerHealth::DeathScreen);
}

void PlayerHealth::Awake() {
    instance = this;
}

void PlayerHealth::Start() {
    for (int layer : rules::kAvatarStartLayers)
        Physics2D::IgnoreLayerCollision(rules::kPlayerLayer, layer, false);
    if (CharTracker* profile = CharTracker::instance.get()) {
        // A profile that was never given health (no maximum) would start the player dead: it
        // takes the avatar's own values instead. That is how every run begins in the camp; only
        // a level entered some other way (started on its own) is worth a line, once.
        if (profile->maxHealth <= 0) {
            static bool told = false;
            if (!told && !rules::isCamp(SceneManager::activeSceneName())) {
                told = true;
                Log::info(
                    "The profile carries no health (the level was not entered from the "
                    "camp); it takes the avatar's " +
                    std::to_string(currentHealth) + " / " + std::to_string(maxHealth));
            }
            profile->maxHealth = maxHealth;
            profile->currentHealth = currentHealth;
        }
        // The camp is where a run begins: the character's health bonus joins the profile there
        // once, and every later level takes the carried values as they are.
        if (rules::isCamp(SceneManager::activeSceneName())) {
            const int bonus =
                PlayerController::instance ? PlayerController::instance->playerHealthBonus : 0;
            profile->maxHealth += bonus;
            profile->currentHealth += bonus;
        }
        maxHealth = profile->maxHealth;
        currentHealth = profile->currentHealth;
    }
    showHealth(true);
    if (SpriteRenderer* b = body()) b->color = kWhite;
}

void PlayerHealth::showHealth(bool withMaximum) {
    Hud::get().showHealth(currentHealth, maxHealth, withMaximum);
}

void PlayerHealth::ShowOnHud() {
    showHealth(true);
}

void PlayerHealth::DamagePlayer() {
    if (invincCount > 0) return;
    PlayerController* player = PlayerController::instance.get();
    Hud& hud = Hud::get();

    if (SpriteRenderer* b = body()) b->material = player->flashEffect;
    if (player) SetActive(player->redScreen, true);
    hud.tintHealthBar(true);
    Invoke("Transparent", flashTime);

    const bool wasAlive = currentHealth > 0;
    if (shieldActive) {
        if (currentShield > 0) {
            currentShield -= 1;
            hud.showShield(currentShield);
        }
        if (currentShield <= 0) {
            hud.lowerShield();
            shieldActive = false;
        }
    } else if (currentHealth > 0) {
        currentHealth -= 1;
    }

    invincCount = damageInvincLength;

    // Only the hit that takes the last point kills: a dead player touched again must not freeze
    // the avatar twice or queue a second death screen.
    if (wasAlive && currentHealth <= 0) die();
    showHealth(false);
}

void PlayerHealth::die() {
    if (LevelManager* session = LevelManager::instance.get())
        if (session->isRaid || session->isDefense) setRunTimer(false);
    setLevelLight(false);
    PlayerController* player = PlayerController::instance.get();
    Hud& hud = Hud::get();
    if (player) {
        freezeAvatar(*player, true);
        enableAnimatorAndCollider(*player, false);
        holdGun(*player, false);
    }
    hud.showDualGun(false);
    hud.enableGrenadeButton(false);
    setBodySprite(&PlayerController::deathSprite);
    hud.DisableButtons();
    StartCoroutine(DeathScreen(), "DeathScreen");
}

Routine PlayerHealth::DeathScreen() {
    Ref<PlayerHealth> self(this);
    co_await Wait(kDeathScreenDelay);
    if (!self) co_return;
    setBodySprite(&PlayerController::ogSprite);
    PlayerController* player = PlayerController::instance.get();
    Hud::get().showDeathScreen(player ? player->reviveCount : 0);
    if (CharTracker* profile = CharTracker::instance.get()) profile->SavePlayer();
}

void PlayerHealth::Transparent() {
    PlayerController* player = PlayerController::instance.get();
    if (player) SetActive(player->redScreen, false);
    if (SpriteRenderer* b = body()) {
        b->material = player->currentMaterial;
        b->color = kHalfSeen;
    }
    Hud::get().tintHealthBar(false);
}

void PlayerHealth::Update() {
    // The bar stays red while the player is down to less than half.
    Hud::get().tintHealthBar(currentHealth < maxHealth / 2);

    if (invincCount > 0) {
        for (int layer : rules::kInvincibleLayers)
            Physics2D::IgnoreLayerCollision(rules::kPlayerLayer, layer, true);
        invincCount -= Time::deltaTime();
        if (invincCount <= 0) {
            if (SpriteRenderer* b = body()) b->color = kWhite;
            if (PlayerController* player = PlayerController::instance.get()) player->CollideAgain();
            invincCount = 0;
        }
    }

    if (currentHealth <= 0)
        if (PlayerController* player = PlayerController::instance.get()) player->canMove = false;
}

void PlayerHealth::HealPlayer(int healAmount) {
    currentHealth = std::min(maxHealth, currentHealth + healAmount);
    showHealth(false);
}

void PlayerHealth::HealthUp() {
    maxHealth += 1;
    currentHealth = maxHealth;
    showHealth(true);
}

void PlayerHealth::ChangeHealth(int hp) {
    if (!rules::isCamp(SceneManager::activeSceneName())) return;
    maxHealth = currentHealth = hp + kBaseHealth;
    showHealth(true);
}

void PlayerHealth::MakeInvincible(float length) {
    invincCount = length;
}

void PlayerHealth::Revive() {
    PlayerController* player = PlayerController::instance.get();
    if (player) player->reviveCount -= 1;
    // A death screen still waiting to appear would otherwise open over the revived player.
    StopCoroutine("DeathScreen");
    setLevelLight(true);
    setBodySprite(&PlayerController::deathSprite);
    Invoke("EnablePlayer", kReviveDelay);
}

void PlayerHealth::EnablePlayer() {
    Hud::get().EnableButtons();
    // Full health, whatever was left: a revive never leaves more than the maximum.
    currentHealth = std::min(maxHealth, currentHealth + maxHealth);
    showHealth(true);
    if (PlayerController* player = PlayerController::instance.get()) {
        freezeAvatar(*player, false);
        holdGun(*player, true);
        enableAnimatorAndCollider(*player, true);
    }
    Hud::get().enableGrenadeButton(true);
    if (LevelManager* session = LevelManager::instance.get())
        if (session->isRaid) setRunTimer(true);
    Invoke("Transparent", flashTime);
    invincCount = kReviveInvincibility;
}

MD_REGISTER_COMPONENT(PlayerHealth)

}  // namespace md
