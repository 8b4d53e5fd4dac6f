// The player's health: one point per hit and a window in which further hits are ignored, the
// shield that takes hits first, the flash, the death that runs once and stops the avatar, the
// death screen with the revives left, and the revive that gives back everything death took.
#include "player/PlayerHealth.h"

#include <filesystem>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/LightController.h"
#include "player/PlayerController.h"
#include "progression/CharTracker.h"
#include "progression/SaveSystem.h"
#include "run/LevelManager.h"
#include "run/TimerController.h"
#include "support/GameTest.h"
#include "ui/UIController.h"
#include "weapons/Gun.h"

namespace md {
namespace {

// Red and white are the two colours the health bar is compared with: red during the flash and
// below half health, white otherwise. White is also the body sprite's colour at full opacity once
// no window is open.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

// The fixture builds a small world by hand, so each test can reach any widget or component by
// pointer. SetUp leaves a finished "Level" behind; a test that walks a table calls build again for
// each row, which resets the engine and gives that row fresh state.
class PlayerHealthTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        useTestAssets("player/assets");
        build("Level");
    }
    void TearDown() override {
        // The avatar is on layer 6, and a hit window or a death can leave pairs with that layer
        // ignored. Those pairs are static physics state, so they are switched back on here to keep
        // one test's window from leaking into the next.
        for (int layer : {8, 9, 15, 16, 17, 3, 20})
            Physics2D::IgnoreLayerCollision(6, layer, false);
        test::GameTest::TearDown();
    }

    // The object is switched on or off before the component is added, so a widget that should
    // start hidden never has its component on an active object.
    template <class T>
    T* widget(const std::string& name, bool active = true) {
        GameObject* o = Engine::get().createObject(name);
        o->SetActive(active);
        return o->AddComponent<T>();
    }
    GameObject* object(const std::string& name, bool active = true, GameObject* parent = nullptr) {
        GameObject* o = Engine::get().createObject(name, parent ? &parent->transform() : nullptr);
        o->SetActive(active);
        return o;
    }

    // A scene by name (so that "0" is the camp), then the HUD, the session, the run timer, the
    // level light and the avatar with its gun, at 5 of 5.
    void build(const std::string& scene, bool withProfile = false) {
        // The reset comes first, so pointers taken from an earlier build must not be used after
        // this line. The members below are all assigned again, which is why tests go through them
        // and keep no copies across a build.
        Engine::get().reset();
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow(scene, &error)) << error;

        ui = object("HUD")->AddComponent<UIController>();
        ui->setEnabled(false);  // its fades are not under test; its operations are
        ui->healthSlider = widget<Slider>("Health Slider");
        ui->healthText = widget<Text>("Health Text");
        ui->healthBar = widget<Image>("Health Bar");
        // The shield widgets start hidden and the health widgets visible, matching an avatar
        // without a shield. A test that raises the shield by setting its fields has to swap the
        // widgets itself.
        ui->shieldSlider = widget<Slider>("Shield Slider", false);
        ui->shieldText = widget<Text>("Shield Text", false);
        ui->shieldBar = widget<Image>("Shield Bar", false);
        ui->dualGun = widget<Image>("Dual Gun");
        ui->grenadeButton = widget<Button>("Grenade Button");
        ui->pauseButton = widget<Button>("Pause Button");
        ui->deathScreen = object("Death Screen", false);
        // The order matters: index 0 is the advert, 1 the first gem price and 2 the second. The
        // second price starts hidden and the other two start visible, so the death screen has to
        // change the buttons in both directions for its table to pass.
        ui->reviveButtons = {object("Revive Ad"), object("Revive Gems 1"),
                             object("Revive Gems 2", false)};

        GameObject* s = object("Session", false);  // its own start is not under test
        session = s->AddComponent<LevelManager>();
        // The session object is inactive, so its singleton pointer is set by hand. The timer's is
        // set the same way, and both replace what the previous build left there.
        LevelManager::instance = session;
        timer = object("Timer")->AddComponent<TimerController>();
        timer->timerGoing = true;
        TimerController::instance = timer;
        light = object("Level Light")->AddComponent<LightController>();

        if (withProfile) {
            // The profile exists only on request. Without one, the avatar keeps the 5 of 5 given
            // below; with one, the start hook reconciles the two, so a test must fill in the
            // profile before it calls begin.
            profile = object("Profile")->AddComponent<CharTracker>();
        } else {
            profile = nullptr;
        }

        GameObject* avatar = object("Player");
        avatar->setTag("Player");
        avatar->setLayer(6);
        body = avatar->AddComponent<Rigidbody2D>();
        // With no gravity the avatar stays where it was created, so nothing moves it while a test
        // lets seconds pass.
        body->setGravityScale(0);
        circle = avatar->AddComponent<CircleCollider2D>();
        anim = avatar->AddComponent<Animator>();
        player = avatar->AddComponent<PlayerController>();
        player->theRB = body;
        player->anim = anim;
        player->theBody = object("Body", true, avatar)->AddComponent<SpriteRenderer>();
        player->redScreen = object("Red Screen", false, avatar);
        // The flash and normal materials, like the death and idle sprites, are distinct names, so
        // a test can tell from the string alone which state the body is in.
        player->flashEffect = "Flash";
        player->currentMaterial = "Default";
        player->deathSprite = "Bunny_Death_2";
        player->ogSprite = "Bunny_Idle_0";
        GameObject* gunObject = object("Pistol", true, avatar);
        gunSprite = gunObject->AddComponent<SpriteRenderer>();
        gun = gunObject->AddComponent<Gun>();
        player->availableGuns = {gun};
        health = avatar->AddComponent<PlayerHealth>();
        health->currentHealth = health->maxHealth = 5;
        // The flash is much shorter than the one second window, which leaves a stretch where the
        // flash is over but hits are still ignored. The first test looks into exactly that
        // stretch.
        health->flashTime = 0.2f;
    }
    // The start hooks, then the light's own distance rule out of the way.
    void begin() {
        // Values a start hook should see, such as health 1 or a profile's numbers, are set before
        // this frame. Only the light's component is disabled afterwards; its object stays active,
        // so a later change of its active flag comes from death or revive.
        frames(1);
        light->setEnabled(false);
    }
    // Time is counted in frames of a sixtieth of a second, rounded to the nearest whole frame:
    // 0.15 gives 9 frames and 1.05 gives 63.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // The window is 60 frames long and this runs 63, so the next hit counts even if the countdown
    // ends a frame late.
    void afterWindow() { seconds(1.05); }

    std::string healthText() const { return ui->healthText->text; }
    // Both overloads read the object's own active flag, one from an object and one from the object
    // that carries a component.
    bool shown(const Ref<GameObject>& o) const { return o->activeSelf(); }
    template <class T>
    bool shown(const Ref<T>& w) const {
        return w->gameObject()->activeSelf();
    }
    // Counts the running coroutines by name: 1 while a death waits for its screen, 0 once the
    // screen has been shown. A second death would make it 2.
    int deathScreens() const { return health->runningRoutines("DeathScreen"); }

    UIController* ui = nullptr;
    LevelManager* session = nullptr;
    TimerController* timer = nullptr;
    LightController* light = nullptr;
    CharTracker* profile = nullptr;
    Rigidbody2D* body = nullptr;
    CircleCollider2D* circle = nullptr;
    Animator* anim = nullptr;
    PlayerController* player = nullptr;
    SpriteRenderer* gunSprite = nullptr;
    Gun* gun = nullptr;
    PlayerHealth* health = nullptr;
};

TEST_F(PlayerHealthTest, AHitCostsOnePointFlashesAndOpensAWindowThatIgnoresHits) {
    begin();
    health->DamagePlayer();
    health->DamagePlayer();  // the same frame: inside the window the first hit opened
    EXPECT_EQ(health->currentHealth, 4);
    EXPECT_EQ(healthText(), "4 / 5");
    EXPECT_FLOAT_EQ(ui->healthSlider->value(), 4);
    EXPECT_FLOAT_EQ(health->invincCount, 1);
    EXPECT_TRUE(shown(player->redScreen));
    EXPECT_EQ(player->theBody->material, "Flash");
    EXPECT_EQ(ui->healthBar->color, kRed);

    // The health, text and flash are checked in the same frame as the hit, but the layer pairs
    // only after a frame has run.
    frames(1);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(6, 9)) << "enemy bodies pass during the window";
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(6, 15));
    // Together with the frame above this is 13 frames, just past the 12 of the flash and far
    // inside the window. The body is now half transparent, which marks the rest of the window.
    seconds(0.2);  // the flash ends
    EXPECT_FALSE(shown(player->redScreen));
    EXPECT_EQ(player->theBody->material, "Default");
    EXPECT_FLOAT_EQ(player->theBody->color.a, 0.5f);
    EXPECT_EQ(ui->healthBar->color, kWhite) << "4 of 5 is at least half";
    health->DamagePlayer();
    EXPECT_EQ(health->currentHealth, 4) << "still inside the window";

    // 1 + 12 + 48 frames make 61 since the hit, one more than the window needs.
    seconds(0.8);
    EXPECT_EQ(health->invincCount, 0);
    EXPECT_EQ(player->theBody->color, kWhite);
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(6, 9));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(6, 15));
    // Two more paid hits take health from 4 to 2, the lowest value that still keeps the bar white.
    for (int hit = 0; hit < 2; ++hit) {
        health->DamagePlayer();
        afterWindow();
    }
    EXPECT_EQ(health->currentHealth, 2);
    EXPECT_EQ(ui->healthBar->color, kWhite) << "2 of 5 still counts as half (5 / 2 is 2)";
    health->DamagePlayer();
    afterWindow();
    EXPECT_EQ(ui->healthBar->color, kRed) << "1 of 5 is below half";
}

TEST_F(PlayerHealthTest, AShieldTakesTheHitsUntilItBreaksThenHealthPaysAgain) {
    // A shield that is up with no points left still takes one hit as it breaks.
    for (int points : {2, 1, 0}) {
        SCOPED_TRACE(std::to_string(points) + " shield points");
        build("Level");
        begin();
        health->shieldActive = true;
        health->currentShield = points;
        // The shield is raised by setting its fields, which does not touch the HUD, so the widgets
        // are put into the shield state by hand. The checks after the break then show that
        // breaking swaps them back.
        for (auto* w : {ui->shieldSlider->gameObject(), ui->shieldText->gameObject(),
                        ui->shieldBar->gameObject()})
            w->SetActive(true);
        ui->healthText->gameObject()->SetActive(false);

        // With 2 points the first hit leaves 1 and the second breaks the shield; with 1 or 0
        // points the first hit breaks it. In no case does the breaking hit spill over into health.
        const int absorbed = points > 0 ? points : 1;
        for (int hit = 1; hit <= absorbed; ++hit) {
            health->DamagePlayer();
            afterWindow();
            EXPECT_EQ(health->currentHealth, 5) << "hit " << hit;
            // The label and slider are compared only while the shield holds, since the breaking
            // hit hides them.
            if (hit < absorbed) {
                EXPECT_EQ(ui->shieldText->text, std::to_string(points - hit));
                EXPECT_FLOAT_EQ(ui->shieldSlider->value(), static_cast<float>(points - hit));
                EXPECT_TRUE(health->shieldActive);
            }
        }
        EXPECT_FALSE(health->shieldActive);
        EXPECT_EQ(health->currentShield, 0);
        EXPECT_FALSE(shown(ui->shieldBar));
        EXPECT_FALSE(shown(ui->shieldSlider));
        EXPECT_FALSE(shown(ui->shieldText));
        EXPECT_TRUE(shown(ui->healthText));

        health->DamagePlayer();
        EXPECT_EQ(health->currentHealth, 4) << "the next hit costs health";
    }
}

TEST_F(PlayerHealthTest, TheLastPointKillsOnceAndStopsTheAvatarItsGunAndTheRun) {
    session->isRaid = true;
    // SetUp has already built the world without a profile, so one is added here, before begin, to
    // give the death something to save.
    profile = object("Profile")->AddComponent<CharTracker>();
    health->currentHealth = 1;
    begin();
    health->DamagePlayer();

    EXPECT_EQ(health->currentHealth, 0);
    EXPECT_FALSE(player->canMove);
    EXPECT_FALSE(body->simulated());
    EXPECT_FALSE(anim->enabled());
    EXPECT_FALSE(circle->enabled());
    EXPECT_FALSE(gun->canShoot);
    EXPECT_FALSE(gunSprite->enabled());
    EXPECT_FALSE(shown(ui->dualGun));
    EXPECT_FALSE(ui->grenadeButton->enabled());
    EXPECT_FALSE(shown(ui->pauseButton)) << "the touch controls are hidden";
    EXPECT_EQ(player->theBody->sprite, "Bunny_Death_2");
    EXPECT_FALSE(timer->timerGoing);
    EXPECT_FALSE(light->gameObject()->activeSelf());
    // The stop is immediate but the screen is not: one routine is now waiting, and the checks
    // below follow it until it ends.
    EXPECT_EQ(deathScreens(), 1);

    // Contacts that still reach the dead player after the window neither lower health below
    // 0 nor queue another death screen.
    afterWindow();
    health->DamagePlayer();
    afterWindow();
    health->DamagePlayer();
    EXPECT_EQ(health->currentHealth, 0);
    EXPECT_EQ(deathScreens(), 1);
    // Movement is switched on from outside to show that the lock is applied again on the next
    // frame, not just once at the moment of death.
    player->canMove = true;
    frames(1);
    EXPECT_FALSE(player->canMove) << "a dead player is held every frame";

    // 127 frames, about 2.1 seconds, have passed since the killing hit, so the screen is still
    // due. The missing save file shows that the save belongs to the end of the wait and not to the
    // hit itself.
    EXPECT_FALSE(shown(ui->deathScreen));
    EXPECT_FALSE(std::filesystem::exists(SaveSystem::path()));
    seconds(1);  // three seconds after the killing hit
    EXPECT_TRUE(shown(ui->deathScreen));
    EXPECT_EQ(player->theBody->sprite, "Bunny_Idle_0");
    EXPECT_TRUE(std::filesystem::exists(SaveSystem::path())) << "the profile is saved";
    EXPECT_EQ(deathScreens(), 0);
}

TEST_F(PlayerHealthTest, TheDeathScreenOffersOnlyTheRevivesLeft) {
    struct Case {
        // The advert is offered while any revive is left. The first price goes with 2 left and the
        // second with 1, so at most one price is visible; with 0 left all three buttons are
        // hidden.
        int revives;
        bool ad, firstPrice, secondPrice;
    } cases[] = {{2, true, true, false}, {1, true, false, true}, {0, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.revives) + " revives left");
        build("Level");
        // The count and the single health point are set after build, which replaces the player,
        // and before the hit that starts the death routine.
        player->reviveCount = c.revives;
        health->currentHealth = 1;
        begin();
        health->DamagePlayer();
        seconds(3);
        ASSERT_TRUE(shown(ui->deathScreen));
        EXPECT_EQ(shown(ui->reviveButtons[0]), c.ad);
        EXPECT_EQ(shown(ui->reviveButtons[1]), c.firstPrice);
        EXPECT_EQ(shown(ui->reviveButtons[2]), c.secondPrice);
    }
}

TEST_F(PlayerHealthTest, ARevivePutsBackEverythingDeathTookAndCancelsAPendingDeathScreen) {
    session->isRaid = true;
    health->currentHealth = 1;
    begin();
    health->DamagePlayer();
    // One second is enough for the death to have taken everything away, while two seconds of the
    // wait for the screen remain. Reviving here therefore tests the cancelling as well as the
    // restoring.
    seconds(1);
    health->Revive();  // before the death screen had its turn
    EXPECT_EQ(player->reviveCount, 1);
    // The light and the revive count change at once, while the sprite, the health and the controls
    // wait for the delay to end.
    EXPECT_TRUE(light->gameObject()->activeSelf());
    EXPECT_EQ(player->theBody->sprite, "Bunny_Death_2");
    seconds(0.9);
    EXPECT_EQ(health->currentHealth, 0) << "back only after a second";

    // 54 + 9 frames make 1.05 seconds since the revive, just past its delay. The new three second
    // window has barely begun, hence the check for more than 2.9 left.
    seconds(0.15);
    EXPECT_EQ(health->currentHealth, 5);
    EXPECT_EQ(healthText(), "5 / 5");
    EXPECT_FLOAT_EQ(ui->healthSlider->maxValue(), 5);
    EXPECT_FLOAT_EQ(ui->healthSlider->value(), 5);
    EXPECT_TRUE(player->canMove);
    EXPECT_TRUE(body->simulated());
    EXPECT_TRUE(anim->enabled());
    EXPECT_TRUE(circle->enabled());
    EXPECT_TRUE(gun->canShoot);
    EXPECT_TRUE(gunSprite->enabled());
    EXPECT_TRUE(ui->grenadeButton->enabled());
    EXPECT_TRUE(shown(ui->pauseButton)) << "the touch controls are back";
    EXPECT_TRUE(timer->timerGoing);
    EXPECT_GT(health->invincCount, 2.9f);

    seconds(2);  // well past the three seconds of the killed routine
    EXPECT_FALSE(shown(ui->deathScreen)) << "no death screen over a living player";
    health->DamagePlayer();
    EXPECT_EQ(health->currentHealth, 5) << "three seconds of invincibility";
    // The window opened a second after the revive and lasts three. This step reaches 4.05 seconds
    // after the revive, so the next hit costs a point again.
    seconds(1);
    health->DamagePlayer();
    EXPECT_EQ(health->currentHealth, 4);
}

TEST_F(PlayerHealthTest, HealingAndMaximumHealth) {
    struct Case {
        const char* scene;
        const char* operation;
        int current, maximum;
    } cases[] = {
        {"Level", "HealPlayer(10)", 5, 5},   // capped at the maximum
        {"Level", "HealthUp", 6, 6},         // one more and a full heal
        {"0", "ChangeHealth(1)", 6, 6},      // the camp: five plus the trait's point
        {"Level", "ChangeHealth(1)", 2, 5},  // elsewhere nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.operation);
        build(c.scene);
        begin();
        // The current health is lowered after the start hooks have run, so each operation starts
        // from 2 of 5 and a full heal differs from no change.
        health->currentHealth = 2;
        const std::string op = c.operation;
        if (op == "HealPlayer(10)")
            health->HealPlayer(10);
        else if (op == "HealthUp")
            health->HealthUp();
        else
            health->ChangeHealth(1);
        EXPECT_EQ(health->currentHealth, c.current);
        EXPECT_EQ(health->maxHealth, c.maximum);
        if (c.current == 2) continue;  // nothing happened, so nothing was shown either
        EXPECT_EQ(healthText(), std::to_string(c.current) + " / " + std::to_string(c.maximum));
        EXPECT_FLOAT_EQ(ui->healthSlider->maxValue(), static_cast<float>(c.maximum));
        EXPECT_FLOAT_EQ(ui->healthSlider->value(), static_cast<float>(c.current));
    }
}

TEST_F(PlayerHealthTest, StartTakesTheCarriedHealthAndTheCampAddsTheCharactersBonus) {
    struct Case {
        const char* scene;
        int profileCurrent, profileMax;
        int current, maximum;  // the player's and, afterwards, the profile's
    } cases[] = {
        {"0", 5, 5, 7, 7},      // the camp adds the bonus of 2 to the profile
        {"Level", 3, 6, 3, 6},  // a level takes what the last one left
        {"Level", 0, 0, 5, 5},  // a profile that never had health takes the avatar's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.profileCurrent) + "/" +
                     std::to_string(c.profileMax));
        build(c.scene, true);
        profile->currentHealth = c.profileCurrent;
        profile->maxHealth = c.profileMax;
        // The bonus is set in all rows, so the two level rows also show that it is added only in
        // the camp: 5 + 2 gives 7 there, while 3 of 6 stays 3 of 6.
        player->playerHealthBonus = 2;
        begin();
        EXPECT_EQ(health->currentHealth, c.current);
        EXPECT_EQ(health->maxHealth, c.maximum);
        // The profile must agree with the player after the start, because it carries health from
        // one scene to the next. In the last row it goes from 0 of 0 to the avatar's 5 of 5.
        EXPECT_EQ(profile->currentHealth, c.current);
        EXPECT_EQ(profile->maxHealth, c.maximum);
        EXPECT_EQ(healthText(), std::to_string(c.current) + " / " + std::to_string(c.maximum));
        EXPECT_EQ(player->theBody->color, kWhite);
    }
}

}  // namespace
}  // namespace md
