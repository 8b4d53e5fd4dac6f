// The camp's gun log: every list up for a moment as it opens, then the common tab; the rarity
// tabs and their tints; the locked craft message; closing it.
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "player/PlayerController.h"
#include "support/GameTest.h"
#include "ui/UIController.h"

namespace md {
namespace {

// Loads the real scene "0" for its controller and player, then hangs a small gun log built in code
// on that controller, so the tests know exactly which objects each operation switches.
class GunLogTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow("0", &error)) << error;
        frames(90);  // past the camp's fade-in
        ui = UIController::instance.get();
        ASSERT_TRUE(ui && PlayerController::instance);
        // Children start inactive, so anything a test finds active was switched on by the code
        // under test.
        auto child = [](GameObject* parent, const char* name) {
            GameObject* g = Engine::get().createObject(name, &parent->transform());
            g->SetActive(false);
            return g;
        };
        GameObject* log = child(ui->gameObject(), "Gun Log");
        ui->gunLogMenu = log;
        ui->gunRackColor = child(log, "Backdrop")->AddComponent<Image>();
        ui->commonGuns = child(log, "Common");
        ui->rareGuns = child(log, "Rare");
        ui->uniqueGuns = child(log, "Unique");
        ui->epicGuns = child(log, "Epic");
        ui->craftLockedMsg = child(ui->gameObject(), "Locked Craft");
    }
    // One digit per list in the order common, rare, unique, epic. It reads each list's own flag,
    // so the answer still holds when the parent menu is hidden.
    std::string listsShown() const {
        std::string s;
        for (const Ref<GameObject>* list :
             {&ui->commonGuns, &ui->rareGuns, &ui->uniqueGuns, &ui->epicGuns})
            s += (*list)->activeSelf() ? "1" : "0";
        return s;
    }
    UIController* ui = nullptr;
};

TEST_F(GunLogTest, OpeningShowsEveryListForAMomentThenTheCommonTab) {
    ui->GunLog();
    EXPECT_TRUE(ui->gunLogMenu->activeSelf());
    EXPECT_FALSE(PlayerController::instance->canMove);
    EXPECT_FALSE(ui->pauseButton->gameObject()->activeSelf()) << "the controls stayed up";
    EXPECT_EQ(listsShown(), "1111");
    frames(8);  // 0.133 s
    EXPECT_EQ(listsShown(), "1111");
    // The switch to the common tab must fall between frame 8 and frame 10, that is between 0.133 s
    // and 0.167 s after opening.
    frames(2);
    EXPECT_EQ(listsShown(), "1000");
    EXPECT_EQ(ui->gunRackColor->color.b, 1);

    struct Tab {
        const char* open;  // the tab button's operation
        const char* shown;
        Color tint;
    } tabs[] = {{"openRare", "0100", {85 / 255.0f, 165 / 255.0f, 1, 1}},
                {"openUnique", "0010", {1, 244 / 255.0f, 107 / 255.0f, 1}},
                {"openEpic", "0001", {1, 98 / 255.0f, 93 / 255.0f, 1}},
                {"openCommon", "1000", {1, 1, 1, 1}}};
    // The common tab comes last to show that leaving a tinted tab brings white back.
    for (const Tab& t : tabs) {
        SCOPED_TRACE(t.shown);
        // The operation is looked up by name, so a missing registration fails here even though the
        // method exists.
        const OpBase* op = ui->classInfo().findOp(t.open);
        ASSERT_TRUE(op) << "no operation " << t.open << " for the tab button";
        op->call(ui, OpArg::none());
        EXPECT_EQ(listsShown(), t.shown);
        EXPECT_FLOAT_EQ(ui->gunRackColor->color.r, t.tint.r);
        EXPECT_FLOAT_EQ(ui->gunRackColor->color.g, t.tint.g);
        EXPECT_FLOAT_EQ(ui->gunRackColor->color.b, t.tint.b);
    }

    // Leaving on the epic tab makes the check below mean something: after openCommon the lists
    // would read 1000 anyway.
    ui->openEpic();
    ui->closeMenu();
    EXPECT_FALSE(ui->gunLogMenu->activeSelf());
    EXPECT_EQ(listsShown(), "1000") << "the next opening starts on the common tab";
    EXPECT_TRUE(PlayerController::instance->canMove);
    EXPECT_TRUE(ui->pauseButton->gameObject()->activeSelf());
}

TEST_F(GunLogTest, ALockedCraftPressedAgainDoesNotRestartItsMessage) {
    ui->craftLocked();
    EXPECT_TRUE(ui->craftLockedMsg->activeSelf());
    frames(4 * 60);
    ui->craftLocked();
    // That makes 362 frames since the first press, just over 6 s. Had the press at 4 s restarted
    // the wait, the message would stay until 10 s.
    frames(2 * 60 + 2);
    EXPECT_FALSE(ui->craftLockedMsg->activeSelf()) << "the second press restarted the 6 seconds";
    // Runs on to about 11 s, past the 10 s at which a wait begun by the second press would end, so
    // the message must not have come back by then.
    frames(5 * 60);
    EXPECT_FALSE(ui->craftLockedMsg->activeSelf());
}

}  // namespace
}  // namespace md
