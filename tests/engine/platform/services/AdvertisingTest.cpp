/*
 * Takes a rewarded ad through loading, showing, countdown and closing, with test::advance moving
 * the time. Callbacks arrive only while advance runs the main loop, so a test often checks that
 * nothing has happened yet and then advances. FakePresenter catches the panel that the ad puts up,
 * and the tests act as the player by calling click and close on it, while EventLog keeps what the
 * ad reports in order. MainQueue is shared between tests, so the fixture empties it before and
 * after each one.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/PlatformTestSupport.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/OfflineAdvertising.h"
#include "engine/platform/services/ServiceSettings.h"

using namespace md;
using namespace md::services;

namespace {

struct FakePresenter : AdPresenter {
    // Null while no panel is up, so a test has to advance past the opening before it uses this.
    AdPanel* panel = nullptr;
    int presented = 0;
    int dismissed = 0;
    void present(AdPanel& p) override {
        panel = &p;
        ++presented;
    }
    void dismiss(AdPanel& p) override {
        // Also catches a second dismissal of the same panel, because the pointer is null after the
        // first.
        EXPECT_EQ(&p, panel);
        panel = nullptr;
        ++dismissed;
    }
};

// Everything an ad reported, in order.
struct EventLog {
    std::vector<std::string> events;
    int rewards = 0;
    AdValue paid;
    std::optional<AdError> failed;

    // Overwrites handlers set earlier. They capture this, so the log must stay alive for as long
    // as the ad can still report.
    void attach(RewardedAd& ad) {
        ad.events.onAdPaid = [this](const AdValue& v) {
            paid = v;
            events.push_back("paid");
        };
        ad.events.onAdImpressionRecorded = [this] { events.push_back("impression"); };
        ad.events.onAdClicked = [this] { events.push_back("clicked"); };
        ad.events.onAdFullScreenContentOpened = [this] { events.push_back("opened"); };
        ad.events.onAdFullScreenContentClosed = [this] { events.push_back("closed"); };
        ad.events.onAdFullScreenContentFailed = [this](const AdError& e) {
            failed = e;
            events.push_back("failed");
        };
    }
    // The reward goes into the same list as the events, so a test can check that it comes before
    // the closed event.
    std::function<void(const Reward&)> rewardHandler() {
        return [this](const Reward& r) {
            EXPECT_GT(r.amount, 0);
            ++rewards;
            events.push_back("reward");
        };
    }
};

class AdvertisingTest : public ::testing::Test {
  protected:
    // A test may call this again to start afresh. That replaces the advertising object but leaves
    // the presenter's counts as they are.
    void SetUp() override {
        MainQueue::clear();
        ads = std::make_unique<OfflineAdvertising>(AdvertisingConfig::fromSettings(settings));
        ads->setPresenter(&presenter);
    }
    // Waiting callbacks are dropped first, while the object they may refer to still exists.
    void TearDown() override {
        MainQueue::clear();
        // Reset by hand because members are destroyed in reverse order: the presenter would
        // otherwise go before the object that was given its address.
        ads.reset();
    }

    // Loads one ad through the settings now in force and returns it, or returns null and puts the
    // reason in errorOut. Every load also checks that the callback does not run inside
    // loadRewardedAd itself.
    std::shared_ptr<RewardedAd> load(std::optional<AdError>* errorOut = nullptr) {
        std::shared_ptr<RewardedAd> loaded;
        std::optional<AdError> error;
        bool called = false;
        // The callback writes to locals by reference, so it has to be delivered by the advance
        // below, before this method returns.
        ads->loadRewardedAd(adUnitId(settings), ads->createRequest(),
                            [&](std::shared_ptr<RewardedAd> ad, const std::optional<AdError>& e) {
                                called = true;
                                loaded = std::move(ad);
                                error = e;
                            });
        EXPECT_FALSE(called);
        test::advance(1);
        EXPECT_TRUE(called);
        // Exactly one of the two must be present. With neither, both sides are true and the check
        // fails; with both, both sides are false and it fails as well.
        EXPECT_NE(loaded == nullptr, error == std::nullopt);
        if (errorOut) *errorOut = error;
        return loaded;
    }

    test::TempDir tmp;
    // Members are built in this order, and the path comes from tmp, so tmp has to stay above.
    Settings settings{tmp.file("settings.json")};
    std::unique_ptr<OfflineAdvertising> ads;
    FakePresenter presenter;
};

}  // namespace

TEST_F(AdvertisingTest, WatchingTheWholeCountdownEarnsTheRewardOnce) {
    bool initialised = false;
    ads->initialize([&] { initialised = true; });
    EXPECT_FALSE(initialised);
    test::advance(1);
    EXPECT_TRUE(initialised);

    std::shared_ptr<RewardedAd> ad = load();
    ASSERT_TRUE(ad);
    EXPECT_NE(ad->responseInfo().find(kDefaultAdUnitId), std::string::npos);
    EventLog log;
    log.attach(*ad);
    ASSERT_TRUE(ad->canShowAd());
    ad->show(log.rewardHandler());
    // The ad is used up as soon as show is called, although the panel comes up only when time
    // moves on.
    EXPECT_FALSE(ad->canShowAd());
    EXPECT_EQ(presenter.presented, 0);
    test::advance(0.5);
    ASSERT_EQ(presenter.presented, 1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"opened", "impression", "paid"}));
    EXPECT_EQ(log.paid.currencyCode, "USD");
    EXPECT_EQ(presenter.panel->countdownSeconds(), 5.0);

    // The panel opened somewhere in the first half second, so 4.0 to 4.5 of its 5 seconds have now
    // passed and between 0.5 and 1.0 remain.
    test::advance(4.0);
    EXPECT_EQ(log.rewards, 0);
    EXPECT_GT(presenter.panel->secondsLeft(), 0.0);
    EXPECT_LE(presenter.panel->secondsLeft(), 1.0);
    presenter.panel->click();
    // At least 5.5 seconds since the opening, which is past the end of the countdown.
    test::advance(1.5);
    EXPECT_TRUE(presenter.panel->rewardEarned());
    EXPECT_EQ(presenter.panel->secondsLeft(), 0.0);
    // Earned, but the game is still behind the panel: nothing is handed over while it is up.
    test::advance(20);
    EXPECT_EQ(log.rewards, 0);

    // Closing hands the reward over, before the closed event; the game reloads from that event,
    // dropping and destroying this ad inside its own handler.
    ad->events.onAdFullScreenContentClosed = [&] {
        // This handler replaces the one from attach, so the event is noted by hand. It is stored
        // in the ad that it drops, so the ad's delivery code has to cope with losing its owner in
        // the middle of the call.
        log.events.push_back("closed");
        ad->destroy();
        ad.reset();
    };
    presenter.panel->close();
    EXPECT_EQ(presenter.dismissed, 1);
    EXPECT_EQ(log.rewards, 0) << "the reward waits for the main loop";
    test::advance(1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"opened", "impression", "paid", "clicked",
                                                    "reward", "closed"}));
    EXPECT_EQ(ad, nullptr);
    // More time must not bring a second reward.
    test::advance(10);
    EXPECT_EQ(log.rewards, 1);
}

TEST_F(AdvertisingTest, ClosingBeforeTheCountdownEndsEarnsNothing) {
    std::shared_ptr<RewardedAd> ad = load();
    ASSERT_TRUE(ad);
    EventLog log;
    log.attach(*ad);
    ad->show(log.rewardHandler());
    // Long enough for the panel to open, but short of the 5-second countdown.
    test::advance(3);
    ASSERT_NE(presenter.panel, nullptr);
    presenter.panel->close();
    EXPECT_EQ(presenter.dismissed, 1);
    EXPECT_EQ(log.events.back(), "paid");  // the closed event waits for the main loop
    test::advance(30);
    EXPECT_EQ(log.rewards, 0);
    EXPECT_EQ(log.events.back(), "closed");
}

TEST_F(AdvertisingTest, LoadOutcomesFollowTheSetting) {
    struct Case {
        const char* load;
        const char* unitId;
        int code;  // -1: an ad is loaded
        const char* message;
    } cases[] = {
        {"fill", "unit-a", -1, ""},
        {"nofill", "unit-a", OfflineAdvertising::kErrorNoFill, "No fill."},
        {"error", "unit-a", OfflineAdvertising::kErrorInternal, "Internal error."},
        {"fill", "", OfflineAdvertising::kErrorInvalidRequest, "empty"},
    };
    for (const auto& c : cases) {
        settings.setString(keys::kAdLoad, c.load);
        settings.setString(keys::kAdUnitId, c.unitId);
        // The settings become a config when the object is built, so each case needs a new one. It
        // gets no presenter here: loading an ad and asking canShowAd work without a panel.
        ads = std::make_unique<OfflineAdvertising>(AdvertisingConfig::fromSettings(settings));
        std::optional<AdError> error;
        std::shared_ptr<RewardedAd> ad = load(&error);
        if (c.code < 0) {
            ASSERT_TRUE(ad) << c.load;
            EXPECT_TRUE(ad->canShowAd());
            EXPECT_NE(ad->responseInfo().find(c.unitId), std::string::npos);
            continue;
        }
        ASSERT_TRUE(error) << c.load;
        EXPECT_EQ(error->code, c.code) << c.load;
        EXPECT_NE(error->toString().find(c.message), std::string::npos) << error->toString();
    }
}

TEST_F(AdvertisingTest, AnAdThatCannotOpenReportsItAndGrantsNothing) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"forced failure", [&] { ads->config().showSucceeds = false; }},
        {"no panel", [&] { ads->setPresenter(nullptr); }},
    };
    for (const auto& c : cases) {
        // Undoes the previous case. The new object has its presenter set and showSucceeds back at
        // its configured value.
        SetUp();
        std::shared_ptr<RewardedAd> ad = load();
        ASSERT_TRUE(ad);
        // Done after the load, so the ad arrives normally and only its opening can fail.
        c.arrange();
        EventLog log;
        log.attach(*ad);
        ad->show(log.rewardHandler());
        // A failure is not reported from inside show either; it waits for the main loop like the
        // other events.
        EXPECT_TRUE(log.events.empty());
        test::advance(30);
        EXPECT_EQ(log.events, std::vector<std::string>{"failed"}) << c.what;
        ASSERT_TRUE(log.failed);
        EXPECT_FALSE(log.failed->message.empty());
        EXPECT_EQ(log.rewards, 0) << c.what;
        EXPECT_EQ(presenter.presented, 0) << c.what;
        EXPECT_FALSE(ad->canShowAd());
    }
}

TEST_F(AdvertisingTest, AnAdIsShownOnceAndDestroyingItSilencesIt) {
    std::shared_ptr<RewardedAd> ad = load();
    ASSERT_TRUE(ad);
    EventLog log;
    log.attach(*ad);
    ad->show(log.rewardHandler());
    // The second call is answered through the failed event and does not disturb the first, which
    // still puts up its one panel.
    ad->show(log.rewardHandler());
    test::advance(0.5);
    EXPECT_EQ(presenter.presented, 1);
    ASSERT_TRUE(log.failed);
    EXPECT_EQ(log.failed->code, OfflineAdvertising::kErrorAlreadyShown);

    // Destroyed mid-countdown: the panel comes down and nothing more arrives.
    std::size_t seen = log.events.size();
    ad->destroy();
    EXPECT_EQ(presenter.dismissed, 1);
    test::advance(30);
    EXPECT_EQ(log.events.size(), seen);
    EXPECT_EQ(log.rewards, 0);

    // Freed while its panel is up: the panel is taken down with it.
    std::shared_ptr<RewardedAd> next = load();
    ASSERT_TRUE(next);
    // The reward handler may be null, even for an ad that really opens.
    next->show(nullptr);
    test::advance(0.5);
    EXPECT_EQ(presenter.presented, 2);
    // Drops the test's only reference without calling destroy first, so the cleanup has to come
    // from the ad's own end.
    next.reset();
    EXPECT_EQ(presenter.dismissed, 2);
    // Countdown steps still waiting for the freed ad must do nothing when their time comes.
    test::advance(30);
}
