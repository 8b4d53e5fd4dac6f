// The HUD facade: the text formats of every counter and timer, what the shipped HUD shows for
// each operation gameplay calls, and scenes without a HUD, where every call does nothing.
#include "ui/Hud.h"

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/MainQueue.h"
#include "engine/platform/services/Services.h"
#include "support/GameTest.h"
#include "ui/UIController.h"

namespace md {
namespace {

TEST(HudText, EveryCounterAndTimerHasItsFormat) {
    struct Case {
        std::string shown, expected;
    };
    const Case cases[] = {
        {hud::counter(0), "x0"},
        {hud::counter(1250), "x1250"},
        {hud::expGain(40), "EXP +40"},
        {hud::charLevel(3), "Lvl 3"},
        {hud::health(4, 6), "4 / 6"},
        // Timers cut minutes and seconds down to whole units.
        {hud::clock(0), "00:00"},
        {hud::clock(59.99f), "00:59"},
        {hud::clock(60), "01:00"},
        {hud::clock(125.9f), "02:05"},
        {hud::clock(6000), "100:00"},
        {hud::clock(-2.5f), "00:00"},
        // The clear time shows the hours, minutes and seconds of the play time.
        {hud::clearTime(0), "00:00:00"},
        {hud::clearTime(59.99), "00:00:59"},
        {hud::clearTime(3725.8), "01:02:05"},
        // Cooldowns are whole seconds, halves to even.
        {hud::cooldown(0.4f), "0"},
        {hud::cooldown(2.5f), "2"},
        {hud::cooldown(3.5f), "4"},
        // Stats in the menus: the shortest text that reads back as the same float.
        {hud::number(5), "5"},
        {hud::number(5.5f), "5.5"},
        {hud::number(0.05f * 100.0f), "5"},
        {hud::number(0.1f), "0.1"},
        {hud::number(-3), "-3"},
        {hud::number(250000), "250000"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shown, c.expected);
}

// The shipped HUD template in a small level.
class HudTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        MainQueue::clear();
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow("test/HUD Level", &error)) << error;
        frames(1);
        ui = UIController::instance.get();
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override {
        test::GameTest::TearDown();
        services::uninstall();
        MainQueue::clear();
    }
    UIController* ui = nullptr;
};

TEST_F(HudTest, EachOperationWritesItsLabelInItsFormat) {
    ASSERT_EQ(&Hud::get(), static_cast<Hud*>(ui));
    struct Case {
        const char* operation;
        std::function<void(Hud&)> call;
        Ref<Text> UIController::*label;
        std::string expected;
    };
    const Case cases[] = {
        {"showAmmo", [](Hud& h) { h.showAmmo(37); }, &UIController::ammo1, "x37"},
        {"showGrenades", [](Hud& h) { h.showGrenades(2); }, &UIController::bomb1, "x2"},
        {"showCoins", [](Hud& h) { h.showCoins(0); }, &UIController::coins, "x0"},
        {"showGems", [](Hud& h) { h.showGems(120); }, &UIController::gems, "x120"},
        {"showParts", [](Hud& h) { h.showParts(5); }, &UIController::parts, "x5"},
        {"showHealth", [](Hud& h) { h.showHealth(3, 6, true); }, &UIController::healthText,
         "3 / 6"},
        {"showShield", [](Hud& h) { h.showShield(2); }, &UIController::shieldText, "2"},
        {"showCharLevel", [](Hud& h) { h.showCharLevel(4); }, &UIController::charLvlText, "Lvl 4"},
        {"showComboExp", [](Hud& h) { h.showComboExp(40); }, &UIController::comboEXP, "EXP +40"},
        {"showCombo", [](Hud& h) { h.showCombo(7); }, &UIController::comboNumber, "7"},
        {"showRunTimer", [](Hud& h) { h.showRunTimer(125.9f); }, &UIController::timer, "02:05"},
        {"showBuffTimer", [](Hud& h) { h.showBuffTimer(9.5f); }, &UIController::buffTimer, "00:09"},
        {"showUltTimer", [](Hud& h) { h.showUltTimer(-1); }, &UIController::ultTimer, "00:00"},
        {"showDashCooldown", [](Hud& h) { h.showDashCooldown(2.5f); }, &UIController::dashTimer,
         "2"},
        {"showLevelTitle", [](Hud& h) { h.showLevelTitle("Depth 2"); }, &UIController::levelText,
         "Depth 2"},
    };
    for (const Case& c : cases) {
        c.call(Hud::get());
        Text* label = (ui->*c.label).get();
        ASSERT_NE(label, nullptr) << c.operation;
        EXPECT_EQ(label->text, c.expected) << c.operation;
    }
    EXPECT_EQ(ui->healthSlider->maxValue(), 6);
    EXPECT_EQ(ui->healthSlider->value(), 3);
}

TEST_F(HudTest, TheInfiniteMarkerBlanksTheAmmunitionUntilItGoes) {
    Hud& hud = Hud::get();
    hud.showInfiniteAmmo(true);
    EXPECT_TRUE(hud.showsInfiniteAmmo());
    EXPECT_EQ(ui->ammo1->text, "");
    hud.showInfiniteAmmo(false);
    EXPECT_FALSE(hud.showsInfiniteAmmo());
    hud.showAmmo(12);
    EXPECT_EQ(ui->ammo1->text, "x12");
}

TEST_F(HudTest, TheShieldRowTakesThePlaceOfTheHealthNumbersWhileItLasts) {
    Hud& hud = Hud::get();
    hud.raiseShield(3);
    EXPECT_EQ(ui->shieldSlider->maxValue(), 3);
    EXPECT_EQ(ui->shieldSlider->value(), 3);
    EXPECT_TRUE(ui->shieldBar->gameObject()->activeSelf());
    EXPECT_FALSE(ui->healthText->gameObject()->activeSelf());
    hud.showShield(1);
    EXPECT_EQ(ui->shieldSlider->value(), 1);
    hud.lowerShield();
    EXPECT_FALSE(ui->shieldBar->gameObject()->activeSelf());
    EXPECT_FALSE(ui->shieldText->gameObject()->activeSelf());
    EXPECT_TRUE(ui->healthText->gameObject()->activeSelf());
}

TEST_F(HudTest, TheComboCountTurnsYellowFrom100AndRedFrom200) {
    const Color start = ui->comboNumber->color;
    Hud::get().showCombo(99);
    EXPECT_EQ(ui->comboNumber->color, start);
    Hud::get().showCombo(100);
    EXPECT_EQ(ui->comboNumber->color, (Color{1, 0.92156863f, 0.015686275f, 1}));
    Hud::get().showCombo(200);
    EXPECT_EQ(ui->comboNumber->color, (Color{1, 0, 0, 1}));
}

TEST_F(HudTest, AHudThatIsGoneLeavesTheIdleStandInBehind) {
    const Ref<UIController> kept = UIController::instance;
    Destroy(ui->gameObject());
    frames(1);
    ASSERT_FALSE(kept);
    // Every call is a no-op and every question gets the idle answer.
    for (Hud* hud : {&Hud::get(), &Hud::of(kept)}) {
        hud->showCoins(3);
        hud->showHealth(1, 5, true);
        hud->showDeathScreen(0);
        hud->showCombo(300);
        hud->DisableButtons();
        hud->startFadeToBlack();
        EXPECT_FALSE(hud->paused());
        EXPECT_FALSE(hud->fadingIn());
        EXPECT_FALSE(hud->fadeScreenShown());
        EXPECT_FALSE(hud->showsInfiniteAmmo());
        EXPECT_FALSE(hud->moveStick().has_value());
        EXPECT_FALSE(hud->aimStick().has_value());
    }
}

}  // namespace
}  // namespace md
