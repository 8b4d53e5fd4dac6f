// The leaderboard board, the screen the board is shown on and the best time, with the offline
// game services of a fresh data folder.
#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "engine/core/MainQueue.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/OfflineAdvertising.h"
#include "engine/platform/services/OfflineCloudServices.h"
#include "engine/platform/services/OfflineGameServices.h"
#include "engine/platform/services/ServiceSettings.h"
#include "engine/platform/services/Services.h"
#include "services/Leaderboards.h"
#include "services/RecordManager.h"
#include "support/GameTest.h"
#include "ui/Hud.h"
#include "ui/LeaderboardPanel.h"

namespace md {
namespace {

// Each test gets its own offline services, installed after the engine is reset and removed before
// it is torn down.
class LeaderboardTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        MainQueue::clear();
        Settings settings(dataFile("settings.json"));
        // With no delay, service answers arrive within the few frames that the helpers below step.
        settings.setFloat(services::keys::kCallbackDelay, 0);
        services::OfflineSet set = services::makeOffline(settings, dataDir());
        services::install(std::move(set.game), std::move(set.cloud), std::move(set.ads));
    }
    void TearDown() override {
        services::uninstall();
        // Clearing the queue after the services are gone keeps a callback that is still waiting
        // from running in the next test.
        MainQueue::clear();
        test::GameTest::TearDown();
    }
    void signIn() {
        frames(1);  // the main queue's clock starts with the engine's
        services::gameServices().activate();
        services::gameServices().authenticate(nullptr);
        frames(4);
        ASSERT_TRUE(services::gameServices().isAuthenticated());
    }
    // Takes the clear time in milliseconds, then steps two frames so the report is handled before
    // the caller goes on. Call signIn first.
    void report(std::int64_t ms) {
        services::gameServices().reportScore(ms, services::leaderboardId(Settings::shared()),
                                             nullptr);
        frames(2);
    }
    static Text* label(const char* name) {
        return Engine::get().createObject(name)->AddComponent<Text>();
    }
};

TEST_F(LeaderboardTest, TheBoardShowsTheBestClearTimesFastestFirst) {
    GameObject* screen = Engine::get().createObject("Screen");
    screen->SetActive(false);
    auto* panel = Engine::get().createObject("Leaderboard Panel")->AddComponent<LeaderboardPanel>();
    panel->panel = screen;
    panel->rows = label("Rows");
    auto* board = Engine::get().createObject("Board")->AddComponent<Leaderboards>();
    frames(1);

    signIn();
    // The slower time is reported first, so the expected order can't come from the order of
    // reporting. 3725000 ms is 3725 s, or 1 h 2 min 5 s, shown as 01:02:05.
    report(3725000);
    report(59000);
    board->ShowLeaderBoard();
    frames(2);
    EXPECT_TRUE(screen->activeSelf());
    const std::string today = DateTime::utcNow().dateText();
    EXPECT_EQ(panel->rows->text, "1.   00:00:59   " + today + "\n2.   01:02:05   " + today);
    panel->Close();
    EXPECT_FALSE(screen->activeSelf());
}

// Past 24.8 days a clear time in milliseconds no longer fits in 32 bits.
TEST_F(LeaderboardTest, TheRecordShowsTheBestTimeFromTheBoardInSixtyFourBits) {
    signIn();
    report(3000000500LL);
    auto* record = Engine::get().createObject("Record")->AddComponent<RecordManager>();
    // A stored time that differs from the board's shows which one is on screen. The first frame
    // shows these 10 seconds; two frames later the board's 3000000500 ms has replaced them as
    // 3000000.5 s, even though 10 is the faster time.
    record->timeRecorded = 10;
    record->text1 = label("Time");
    frames(1);
    EXPECT_EQ(RecordManager::instance.get(), record);
    EXPECT_EQ(record->text1->text, hud::clearTime(10));
    frames(2);
    EXPECT_DOUBLE_EQ(record->timeRecorded, 3000000.5);
    EXPECT_EQ(record->text1->text, hud::clearTime(3000000.5));
}

TEST_F(LeaderboardTest, SignedOutTheRecordKeepsItsStoredTime) {
    auto* record = Engine::get().createObject("Record")->AddComponent<RecordManager>();
    record->timeRecorded = 3725;
    record->text1 = label("Time");
    // As many frames as the signed-in test above needs for the board's time to arrive, so a
    // replacement would have shown by now.
    frames(3);
    EXPECT_EQ(record->text1->text, "01:02:05");
}

}  // namespace
}  // namespace md
