/*
 * Checks the configuration and the callback timing of the offline game, cloud and advertising
 * services. The first two tests only turn Settings into config structs: defaults, then overrides,
 * then bad values. The third builds the services from such configs and sends them a table of
 * requests, counting the answers as test time is advanced. Its rows run in order and share state:
 * the saved game and the server code obtained by early rows are arguments of later ones.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/platform/PlatformTestSupport.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/OfflineAccount.h"
#include "engine/platform/services/OfflineAdvertising.h"
#include "engine/platform/services/OfflineCloudServices.h"
#include "engine/platform/services/OfflineGameServices.h"
#include "engine/platform/services/ServiceSettings.h"

using namespace md;
using namespace md::services;

TEST(ServiceSettings, EveryForcedOutcomeIsReadFromItsKey) {
    test::TempDir tmp;
    // No key has been set yet, so the first reads below show the defaults.
    Settings s(tmp.file("settings.json"));
    GameServicesConfig game = GameServicesConfig::fromSettings(s, tmp.path());
    CloudServicesConfig cloud = CloudServicesConfig::fromSettings(s, tmp.path());
    AdvertisingConfig ads = AdvertisingConfig::fromSettings(s);
    // The && chain passes only when every flag is true; a failure does not tell which one was
    // false.
    EXPECT_TRUE(game.authSucceeds && game.openSucceeds && game.commitSucceeds &&
                game.readSucceeds && game.reportSucceeds && game.lowerScoreIsBetter);
    EXPECT_TRUE(cloud.signInSucceeds && cloud.internetReachable);
    EXPECT_EQ(ads.load, AdLoadOutcome::Fill);
    EXPECT_TRUE(ads.showSucceeds);
    EXPECT_EQ(ads.countdownSeconds, 5.0);
    EXPECT_EQ(game.callbackDelay, kDefaultCallbackDelay);
    EXPECT_EQ(game.leaderboardId, kDefaultLeaderboardId);

    // The configs above were filled before these keys were set, so each is read again afterwards.
    s.setString(keys::kAuth, "refuse");
    s.setString(keys::kSavedGameOpen, "fail");
    s.setString(keys::kSavedGameCommit, "fail");
    s.setString(keys::kSavedGameRead, "fail");
    s.setString(keys::kLeaderboardReport, "fail");
    s.setString(keys::kLeaderboardOrder, "descending");
    s.setString(keys::kLeaderboardId, "board.two");
    s.setString(keys::kCloudSignIn, "fail");
    s.setInt(keys::kInternet, 0);
    s.setString(keys::kAdLoad, "nofill");
    s.setString(keys::kAdShow, "fail");
    // 2.5 and 0.25 are exact in binary, so the exact comparisons with doubles below can hold;
    // 0.1f, for example, would not equal 0.1.
    s.setFloat(keys::kAdCountdown, 2.5f);
    s.setFloat(keys::kCallbackDelay, 0.25f);
    s.setString(keys::kAdUnitId, "unit-7");
    game = GameServicesConfig::fromSettings(s, tmp.path());
    cloud = CloudServicesConfig::fromSettings(s, tmp.path());
    ads = AdvertisingConfig::fromSettings(s);
    // The negated || chain passes only when every flag is false. All of them were true by default,
    // so a single ignored key is enough to fail it.
    EXPECT_FALSE(game.authSucceeds || game.openSucceeds || game.commitSucceeds ||
                 game.readSucceeds || game.reportSucceeds || game.lowerScoreIsBetter);
    EXPECT_EQ(game.leaderboardId, "board.two");
    EXPECT_FALSE(cloud.signInSucceeds || cloud.internetReachable);
    EXPECT_EQ(ads.load, AdLoadOutcome::NoFill);
    EXPECT_FALSE(ads.showSucceeds);
    EXPECT_EQ(ads.countdownSeconds, 2.5);
    EXPECT_EQ(cloud.callbackDelay, 0.25);
    EXPECT_EQ(adUnitId(s), "unit-7");
    // One key holds one value at a time, so the third load outcome needs its own write and read.
    s.setString(keys::kAdLoad, "error");
    EXPECT_EQ(AdvertisingConfig::fromSettings(s).load, AdLoadOutcome::Error);
}

TEST(ServiceSettings, AnUnknownChoiceOrBadDelayIsReportedAndGivesTheDefault) {
    test::TempDir tmp;
    Settings s(tmp.file("settings.json"));
    // Three kinds of bad value: a word outside the accepted choices, a number below zero, and text
    // where a number is expected.
    s.setString(keys::kAuth, "maybe");
    s.setFloat(keys::kCallbackDelay, -1.0f);
    s.setString(keys::kAdCountdown, "five");
    // The recorder has to exist before fromSettings runs, because the messages are expected from
    // the reading itself.
    test::LogRecorder log;
    GameServicesConfig game = GameServicesConfig::fromSettings(s, tmp.path());
    AdvertisingConfig ads = AdvertisingConfig::fromSettings(s);
    EXPECT_TRUE(game.authSucceeds);
    EXPECT_EQ(game.callbackDelay, kDefaultCallbackDelay);
    EXPECT_EQ(ads.countdownSeconds, 5.0);
    EXPECT_TRUE(log.contains("\"services.auth\" = \"maybe\" is not one of succeed, refuse"));
    EXPECT_TRUE(log.contains(keys::kCallbackDelay));
    EXPECT_TRUE(log.contains(keys::kAdCountdown));
}

// Every request of every service answers on the main loop, after the configured delay, and never
// inside the call.
TEST(ServiceCallbacks, ArriveOnlyFromThePumpAfterTheDelayOnTheMainThread) {
    // The queue is shared beyond this test, and callbacks left in it could run during the advances
    // below.
    MainQueue::clear();
    test::TempDir tmp;
    Settings s(tmp.file("settings.json"));
    // 0.3 s falls between the two checks in the loop: after 0.2 s an answer is too early, after
    // 0.4 s it is due.
    s.setFloat(keys::kCallbackDelay, 0.3f);
    auto account = std::make_shared<OfflineAccount>();
    OfflineGameServices game(GameServicesConfig::fromSettings(s, tmp.path()), account);
    OfflineCloudServices cloud(CloudServicesConfig::fromSettings(s, tmp.path()), account);
    OfflineAdvertising ads(AdvertisingConfig::fromSettings(s));
    // showLeaderboardUI takes no callback, so the call to the presenter counts as its answer. The
    // row sets onShow first, since calling an empty std::function throws.
    struct Board : LeaderboardPresenter {
        std::function<void()> onShow;
        void showLeaderboard(const LeaderboardView&) override { onShow(); }
    } board;
    game.setLeaderboardPresenter(&board);

    const auto mainThread = std::this_thread::get_id();
    // Filled by the "open" row. The "read" and "commit" rows capture it by reference, so they see
    // what it holds when they run, not when the table is built.
    SavedGameMetadata opened;
    std::string code;
    using Start = std::function<void(std::function<void()> done)>;
    struct Request {
        const char* name;
        Start start;
    } requests[] = {
        {"authenticate",
         [&](auto done) {
             game.activate();
             game.authenticate([=](SignInStatus) { done(); });
         }},
        {"server code",
         [&](auto done) {
             // done is captured by copy because the answer comes after this lambda has returned; a
             // reference to its parameter would dangle by then.
             game.requestServerSideAccess(true, [&, done](const std::string& c) {
                 code = c;
                 done();
             });
         }},
        {"open",
         [&](auto done) {
             game.openWithAutomaticConflictResolution(
                 "MyFile", DataSource::ReadCacheOrNetwork,
                 ConflictResolutionStrategy::UseLongestPlaytime,
                 [&, done](SavedGameRequestStatus, const SavedGameMetadata& m) {
                     opened = m;
                     done();
                 });
         }},
        {"read",
         [&](auto done) {
             game.readBinaryData(opened, [=](SavedGameRequestStatus, const Bytes&) { done(); });
         }},
        {"commit",
         [&](auto done) {
             game.commitUpdate(opened, {}, {1, 2},
                               [=](SavedGameRequestStatus, const SavedGameMetadata&) { done(); });
         }},
        {"report score", [&](auto done) { game.reportScore(1000, "b", [=](bool) { done(); }); }},
        {"show leaderboard",
         [&](auto done) {
             board.onShow = done;
             game.showLeaderboardUI();
         }},
        {"cloud initialise",
         [&](auto done) { cloud.initialize([=](const TaskResult&) { done(); }); }},
        {"google sign-in",
         [&](auto done) { cloud.signInWithGoogle(code, [=](const TaskResult&) { done(); }); }},
        {"anonymous sign-in",
         [&](auto done) { cloud.signInAnonymously([=](const TaskResult&) { done(); }); }},
        {"fetch",
         [&](auto done) {
             // Fetch results go to subscribers, not to a callback passed with the call. The id is
             // static so that it outlives the lambda, and the previous subscription is dropped
             // before a new one is made.
             static int id = 0;
             cloud.unsubscribeFetchCompleted(id);
             id = cloud.subscribeFetchCompleted([=](const RemoteConfigResponse&) { done(); });
             cloud.fetchConfigs();
         }},
        {"ads initialise", [&](auto done) { ads.initialize(done); }},
        {"ad load",
         [&](auto done) {
             ads.loadRewardedAd(
                 "u", ads.createRequest(),
                 [=](std::shared_ptr<RewardedAd>, const std::optional<AdError>&) { done(); });
         }},
    };
    for (const auto& r : requests) {
        int calls = 0;
        // The callback holds a reference to calls, which lives for one iteration, so the answer
        // has to arrive within the two advances below.
        r.start([&] {
            EXPECT_EQ(std::this_thread::get_id(), mainThread) << r.name;
            ++calls;
        });
        EXPECT_EQ(calls, 0) << r.name << " answered inside the call";
        test::advance(0.2);
        EXPECT_EQ(calls, 0) << r.name << " answered before the delay";
        test::advance(0.2);
        // Exactly one: a repeated answer fails here just as a missing one does.
        EXPECT_EQ(calls, 1) << r.name;
    }
    EXPECT_TRUE(game.isAuthenticated());
    EXPECT_TRUE(cloud.isSignedIn());
    // Callbacks refer to locals of this test, so none may stay queued once it returns.
    MainQueue::clear();
}
