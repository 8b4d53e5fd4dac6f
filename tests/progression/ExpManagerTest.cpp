// Experience and character levels: how a gain is scaled and rounded, levelling up one level per
// frame with the surplus carried, the cap, the Fox's plain total, and the saved levels.
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "progression/CharTracker.h"
#include "progression/ExpManager.h"
#include "progression/SaveSystem.h"
#include "progression/SkinManager.h"
#include "support/GameTest.h"
#include "ui/UIController.h"

namespace md {
namespace {

// These tests feed points to the experience manager of a small test level and follow them through
// the lists, the HUD and the save file. CollectExp adds to the hero's total at once, while
// levelling up waits for later frames, so the number of frames run between two checks matters. The
// lists hold one entry per hero, with the Bunny at 0 and the Fox at 4. Each test loads the level
// itself, because some change the hero's flags or the lists first.
class ExpManagerTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        useTestAssets("progression/assets");
    }
    // A level with a fresh Bunny (cap 4), started.
    ExpManager* level(const std::string& scene = "Level") {
        std::string error;
        // ASSERT cannot be used in a function that returns a value. A failed load is therefore
        // reported here, and the callers check the returned manager themselves.
        EXPECT_TRUE(Engine::get().loadSceneNow(scene, &error)) << error;
        frames(1);
        return ExpManager::instance.get();
    }
    static PlayerController& player() { return *PlayerController::instance; }
    static int at(const SharedIntList& list, int i) { return (*list)[std::size_t(i)]; }
    static void put(const SharedIntList& list, int i, int v) { list->set(std::size_t(i), v); }
    static const Slider& bar() { return *UIController::instance->expSlider; }
    static const std::string& label() { return UIController::instance->charLvlText->text; }
    // Templates and objects about to be destroyed are left out, so the count is of copies really
    // present in the scene.
    static int spawned(const std::string& name) {
        int n = 0;
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && !o->pendingDestroy() && o->name == name) ++n;
        return n;
    }
};

TEST_F(ExpManagerTest, TheBonusAndASkinScaleTheGainRoundingHalvesToEven) {
    struct Case {
        int points;
        bool bonus;
        int skin;
        int gain;
    };
    // 6.5 -> 6, 19.5 -> 20, 16.5 -> 16, 7.0 -> 7 (the product is taken in single precision).
    for (Case c : {Case{5, true, 0, 6}, Case{15, true, 0, 20}, Case{15, false, 2, 16},
                   Case{5, true, 3, 7}, Case{5, false, 0, 5}, Case{0, true, 3, 0}}) {
        SCOPED_TRACE(testing::Message() << c.points << " bonus " << c.bonus << " skin " << c.skin);
        // Totals add up, so each case needs a new world to start from 0. Otherwise the second case
        // would read 26 and not 20.
        Engine::get().reset();
        ExpManager* exp = level();
        ASSERT_TRUE(exp);
        GameObject* skins = Engine::get().createObject("Skins");
        SkinManager::instance = skins->AddComponent<SkinManager>();
        // The code is set before the gain is worked out, and no frame runs in between.
        SkinManager::instance->currentSkinCode = c.skin;
        player().expBuff = c.bonus;
        EXPECT_EQ(ExpManager::ScaledExp(c.points), c.gain);
        exp->CollectExp(c.points);
        EXPECT_EQ(at(exp->charExp, 0), c.gain);
        EXPECT_EQ(bar().value(), float(c.gain));
        EXPECT_EQ(bar().maxValue(), 100.0f);
        EXPECT_EQ(exp->Seconds, 3.0f);
        // The gain must also be visible through the profile, not just through the manager's own
        // list.
        EXPECT_EQ(at(CharTracker::instance->charExp, 0), c.gain) << "the profile's own list";
    }
}

TEST_F(ExpManagerTest, AGainAcrossTwoRequirementsLevelsUpOnTwoFramesAndIsSaved) {
    ExpManager* exp = level();
    ASSERT_TRUE(exp);
    EXPECT_EQ(label(), "Lvl 1") << "the start shows the level";
    // 100 for level 2, then 1100 for level 3, and 50 beyond.
    exp->CollectExp(1250);
    // At 1250 points both requirements are already met, yet the level is still 1 until a frame
    // runs.
    EXPECT_EQ(at(exp->Levels, 0), 1) << "levelling waits for the frame";
    frames(1);
    EXPECT_EQ(at(exp->Levels, 0), 2);
    // The first requirement is paid from the total: 1250 - 100 = 1150. That still covers the next
    // 1100, so the following frame levels up again and leaves 50. The requirement grows by 1000
    // each time: 100, 1100, 2100.
    EXPECT_EQ(at(exp->charExp, 0), 1150);
    EXPECT_EQ(at(exp->maxExp, 0), 1100);
    EXPECT_EQ(label(), "Lvl 2");
    frames(1);
    EXPECT_EQ(at(exp->Levels, 0), 3);
    EXPECT_EQ(at(exp->charExp, 0), 50);
    EXPECT_EQ(at(exp->maxExp, 0), 2100);
    EXPECT_EQ(label(), "Lvl 3");
    EXPECT_EQ(bar().value(), 50.0f);
    EXPECT_EQ(bar().maxValue(), 2100.0f);
    // The bonus is 0.01 per level, so 0.03 at level 3.
    EXPECT_FLOAT_EQ(player().playerDamage, 0.03f);
    EXPECT_EQ(spawned("LevelUp"), 2) << "one level-up text per level";
    // 50 is below 2100, so further frames must change nothing.
    frames(3);
    EXPECT_EQ(at(exp->Levels, 0), 3);

    std::string error;
    // The file itself is read back, so the check does not depend on the lists still in memory.
    auto saved = SaveSystem::readFile(SaveSystem::path(), &error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(at(saved->Levels, 0), 3);
    EXPECT_EQ(at(saved->charExp, 0), 50);
    EXPECT_EQ(at(saved->maxExp, 0), 2100);

    // A new hero reads the levels back, with the damage bonus of its level.
    Destroy(player().gameObject());
    // The old hero has to be gone before the level loads again. The manager pointer from before is
    // then replaced as well.
    frames(1);
    exp = level();
    EXPECT_EQ(at(exp->Levels, 0), 3);
    EXPECT_EQ(label(), "Lvl 3");
    EXPECT_FLOAT_EQ(player().playerDamage, 0.03f);
}

TEST_F(ExpManagerTest, AtTheCapGainsAreLostAndTheBarStandsEmpty) {
    ExpManager* exp = level();
    ASSERT_TRUE(exp);
    put(exp->Levels, 0, 3);  // one below the cap of 4
    // Only the level was set, so the requirement is still the starting 100. 150 points reach level
    // 4 and leave 50, which the next frame discards because the cap is reached.
    exp->CollectExp(150);
    frames(1);
    EXPECT_EQ(at(exp->Levels, 0), 4);
    frames(1);
    EXPECT_EQ(at(exp->charExp, 0), 0) << "the surplus goes at the cap";
    exp->CollectExp(60);
    frames(2);
    EXPECT_EQ(at(exp->Levels, 0), 4);
    EXPECT_EQ(at(exp->charExp, 0), 0);
    EXPECT_EQ(bar().value(), 0.0f);
    EXPECT_EQ(label(), "Lvl 4");
    EXPECT_FLOAT_EQ(player().playerDamage, 0.04f);
}

TEST_F(ExpManagerTest, TheFoxKeepsItsPointsUnscaledAndTheHudStill) {
    ExpManager* exp = level();
    ASSERT_TRUE(exp);
    player().isBunny = false;
    player().isFox = true;
    // With the bonus each 15 would count as 20, as in the table above. A total of 30 and not 40
    // shows that the Fox's points are not scaled.
    player().expBuff = true;
    exp->CollectExp(15);
    exp->CollectExp(15);
    frames(1);
    EXPECT_EQ(at(exp->charExp, 4), 30);
    EXPECT_EQ(at(exp->Levels, 4), 1);
    EXPECT_EQ(at(exp->charExp, 0), 0);
    EXPECT_EQ(bar().value(), 0.0f);
    // A Bunny's gain sets this to 3, so 0 means that the Fox's gain left it alone.
    EXPECT_EQ(exp->Seconds, 0.0f);
}

TEST_F(ExpManagerTest, TotalsSaturateInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    ExpManager* exp = level();
    ASSERT_TRUE(exp);
    put(exp->maxExp, 0, kMax);
    // Five below the largest int, a gain of 100 would overflow. The total must stop at the largest
    // value, which also just meets the requirement, so the level rises and 0 is left.
    put(exp->charExp, 0, kMax - 5);
    exp->CollectExp(100);
    EXPECT_EQ(at(exp->charExp, 0), kMax);
    frames(1);
    EXPECT_EQ(at(exp->Levels, 0), 2);
    EXPECT_EQ(at(exp->maxExp, 0), kMax) << "the next requirement stays at the largest";
    EXPECT_EQ(at(exp->charExp, 0), 0);
}

}  // namespace
}  // namespace md
