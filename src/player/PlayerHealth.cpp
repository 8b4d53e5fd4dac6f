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
#include "run/LevelManager.h"
#include "run/TimerController.h"
#include "ui/UIController.h"
#include "weapons/Gun.h"

namespace md {

Ref<PlayerHealth> PlayerHealth::instance;

namespace {

constexpr const char* kCampScene = "0";
constexpr int kPlayerLayer = 6;
// Layers whose contacts with the player a new avatar turns back on, and the ones an invincible
// player passes through (enemy bodies and their attacks).
constexpr int kRestoredLayers[] = {8, 9};
constexpr int kInvincibleLayers[] = {9, 15};
constexpr float kDeathScreenDelay = 3;
constexpr float kReviveDelay = 1;
constexpr float kReviveInvincibility = 3;
// ChangeHealth's traits add to the five points every character starts with.
constexpr int kBaseHealth = 5;
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kHalfSeen{1, 1, 1, 0.5f};

void setColor(const Ref<Image>& image, Color c) {
    if (Image* i = image.get()) i->color = c;
}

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
    setActive(hand->Crosshair, held);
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

void setGrenadeButton(bool on) {
    if (UIController* ui = UIController::instance.get())
        if (Button* b = ui->grenadeButton.get()) b->setEnabled(on);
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
    for (int layer : kRestoredLayers) Physics2D::IgnoreLayerCollision(kPlayerLayer, layer, false);
    if (CharTracker* profile = CharTracker::instance.get()) {
        // A profile that was never given health (no maximum) would start the player dead: it
        // takes the avatar's own values instead.
        if (profile->maxHealth <= 0) {
            Log::warning("The profile carries no health; it takes the avatar's " +
                         std::to_string(currentHealth) + " / " + std::to_string(maxHealth));
            profile->maxHealth = maxHealth;
            profile->currentHealth = currentHealth;
        }
        // The camp is where a run begins: the character's health bonus joins the profile there
        // once, and every later level takes the carried values as they are.
        if (SceneManager::activeSceneName() == kCampScene) {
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
    UIController* ui = UIController::instance.get();
    if (!ui) return;
    if (Slider* s = ui->healthSlider.get()) {
        if (withMaximum) s->setMaxValue(static_cast<float>(maxHealth));
        s->setValue(static_cast<float>(currentHealth));
    }
    setText(ui->healthText, std::to_string(currentHealth) + " / " + std::to_string(maxHealth));
}

void PlayerHealth::ShowOnHud() {
    showHealth(true);
}

void PlayerHealth::DamagePlayer() {
    if (invincCount > 0) return;
    PlayerController* player = PlayerController::instance.get();
    UIController* ui = UIController::instance.get();

    if (SpriteRenderer* b = body()) b->material = player->flashEffect;
    if (player) setActive(player->redScreen, true);
    if (ui) setColor(ui->healthBar, kRed);
    Invoke("Transparent", flashTime);

    const bool wasAlive = currentHealth > 0;
    if (shieldActive) {
        if (currentShield > 0) {
            currentShield -= 1;
            if (ui) {
                if (Slider* s = ui->shieldSlider.get())
                    s->setValue(static_cast<float>(currentShield));
                setText(ui->shieldText, std::to_string(currentShield));
            }
        }
        if (currentShield <= 0) {
            if (ui) {
                setActive(ui->shieldBar, false);
                setActive(ui->shieldSlider, false);
                setActive(ui->shieldText, false);
                setActive(ui->healthText, true);
            }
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
    UIController* ui = UIController::instance.get();
    if (player) {
        freezeAvatar(*player, true);
        enableAnimatorAndCollider(*player, false);
        holdGun(*player, false);
    }
    if (ui) setActive(ui->dualGun, false);
    setGrenadeButton(false);
    setBodySprite(&PlayerController::deathSprite);
    if (ui) ui->DisableButtons();
    StartCoroutine(DeathScreen(), "DeathScreen");
}

Routine PlayerHealth::DeathScreen() {
    Ref<PlayerHealth> self(this);
    co_await Wait(kDeathScreenDelay);
    if (!self) co_return;
    setBodySprite(&PlayerController::ogSprite);
    PlayerController* player = PlayerController::instance.get();
    if (UIController* ui = UIController::instance.get()) {
        setActive(ui->deathScreen, true);
        auto button = [&](std::size_t i) -> GameObject* {
            return i < ui->reviveButtons.size() ? ui->reviveButtons[i].get() : nullptr;
        };
        const int revives = player ? player->reviveCount : 0;
        if (revives == 1) {
            setActive(button(1), false);
            setActive(button(2), true);
        } else if (revives == 0) {
            for (std::size_t i = 0; i < 3; ++i) setActive(button(i), false);
        }
    }
    if (CharTracker* profile = CharTracker::instance.get()) profile->SavePlayer();
}

void PlayerHealth::Transparent() {
    PlayerController* player = PlayerController::instance.get();
    if (player) setActive(player->redScreen, false);
    if (SpriteRenderer* b = body()) {
        b->material = player->currentMaterial;
        b->color = kHalfSeen;
    }
    if (UIController* ui = UIController::instance.get()) setColor(ui->healthBar, kWhite);
}

void PlayerHealth::Update() {
    if (UIController* ui = UIController::instance.get())
        setColor(ui->healthBar, currentHealth >= maxHealth / 2 ? kWhite : kRed);

    if (invincCount > 0) {
        for (int layer : kInvincibleLayers)
            Physics2D::IgnoreLayerCollision(kPlayerLayer, layer, true);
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
    if (SceneManager::activeSceneName() != kCampScene) return;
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
    UIController* ui = UIController::instance.get();
    if (ui) ui->EnableButtons();
    // Full health, whatever was left: a revive never leaves more than the maximum.
    currentHealth = std::min(maxHealth, currentHealth + maxHealth);
    showHealth(true);
    if (PlayerController* player = PlayerController::instance.get()) {
        freezeAvatar(*player, false);
        holdGun(*player, true);
        enableAnimatorAndCollider(*player, true);
    }
    setGrenadeButton(true);
    if (LevelManager* session = LevelManager::instance.get())
        if (session->isRaid) setRunTimer(true);
    Invoke("Transparent", flashTime);
    invincCount = kReviveInvincibility;
}

MD_REGISTER_COMPONENT(PlayerHealth)

}  // namespace md
