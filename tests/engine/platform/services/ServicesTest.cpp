/*
 * Exercises the services through the global accessors, first with an offline set installed by
 * hand, then with nothing installed. Answers arrive only as test time is advanced. The installed
 * services, the queue and the data folder are global, so each test undoes what it changed.
 */
#include "engine/platform/services/Services.h"

#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/OfflineAdvertising.h"
#include "engine/platform/services/OfflineCloudServices.h"
#include "engine/platform/services/OfflineGameServices.h"
#include "engine/platform/services/ServiceSettings.h"

using namespace md;
using namespace md::services;

// The whole sign-in chain the game runs at start, through the installed services: the game
// services' code signs in to the cloud services because the offline pair shares one account.
TEST(Services, TheInstalledOfflineSetSignsInEndToEnd) {
    MainQueue::clear();
    test::TempDir tmp;
    Settings settings(tmp.file("settings.json"));
    OfflineSet set = makeOffline(settings, tmp.path());
    install(std::move(set.game), std::move(set.cloud), std::move(set.ads));

    bool cloudSignedIn = false;
    // Each step starts inside the answer to the one before, because it needs that result.
    cloudServices().initialize([&](const TaskResult&) {
        gameServices().activate();
        gameServices().authenticate([&](SignInStatus status) {
            // A failed ASSERT leaves only this lambda; the chain then stops and cloudSignedIn
            // stays false.
            ASSERT_EQ(status, SignInStatus::Success);
            gameServices().requestServerSideAccess(true, [&](const std::string& code) {
                cloudServices().signInWithGoogle(code, [&](const TaskResult& r) {
                    EXPECT_TRUE(r.ok) << r.error;
                    cloudSignedIn = r.ok;
                });
            });
        });
    });
    // Ten steps of 0.2 s give the four chained requests 2 s in all.
    for (int i = 0; i < 10; ++i) test::advance(0.2);
    EXPECT_TRUE(cloudSignedIn);
    EXPECT_TRUE(cloudServices().isSignedIn());
    uninstall();
    MainQueue::clear();
}

TEST(Services, WithNothingInstalledTheOfflineOnesUseTheDataFolder) {
    MainQueue::clear();
    test::TempDir tmp;
    // Set before the first use of the services, so that leaderboard.json lands in the temporary
    // folder.
    DataFolder::setOverride(tmp.path());
    gameServices().activate();
    gameServices().authenticate(nullptr);
    // Lets the sign-in finish before the score is reported.
    test::advance(1);
    bool reported = false;
    gameServices().reportScore(42'000, leaderboardId(Settings::shared()),
                               [&](bool ok) { reported = ok; });
    test::advance(1);
    EXPECT_TRUE(reported);
    EXPECT_TRUE(files::exists(tmp.file("leaderboard.json")));
    uninstall();
    DataFolder::reset();
    MainQueue::clear();
}
