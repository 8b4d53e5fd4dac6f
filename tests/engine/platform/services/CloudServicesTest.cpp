/*
 * Checks sign-in, remote configuration and fetch subscriptions of OfflineCloudServices, which
 * takes its behaviour from Settings and its configuration from a JSON file in the test's folder.
 * Answers come through callbacks that run while test::advance turns the main loop, so the helpers
 * start a request, advance and return what arrived. Sign-in codes are issued and used up in an
 * OfflineAccount that outlives the single service objects. A fetch delivers the file's values only
 * after initialize and a successful sign-in.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Files.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/OfflineAccount.h"
#include "engine/platform/services/OfflineCloudServices.h"
#include "engine/platform/services/ServiceSettings.h"

using namespace md;
using namespace md::services;

namespace {

class CloudServicesTest : public ::testing::Test {
  protected:
    void SetUp() override { MainQueue::clear(); }
    void TearDown() override { MainQueue::clear(); }

    // The settings are turned into a config here, so a test has to change them before the call.
    // Passing false leaves the service uninitialised, for the case that signs in too early.
    std::unique_ptr<OfflineCloudServices> make(bool initialize = true) {
        auto cloud = std::make_unique<OfflineCloudServices>(
            CloudServicesConfig::fromSettings(settings, tmp.path()), account);
        if (initialize) {
            cloud->initialize(nullptr);
            test::advance(1);
        }
        return cloud;
    }

    // The callback writes to a local by reference, so the advance has to deliver it before the
    // return. If it never comes, the test fails and the caller gets a failure result instead of an
    // empty optional.
    static TaskResult signInWith(CloudServices& cloud, const std::string& code) {
        std::optional<TaskResult> result;
        cloud.signInWithGoogle(code, [&](const TaskResult& r) { result = r; });
        test::advance(1);
        EXPECT_TRUE(result.has_value());
        return result.value_or(TaskResult::failure("no callback"));
    }

    static TaskResult signInAnonymously(CloudServices& cloud) {
        std::optional<TaskResult> result;
        cloud.signInAnonymously([&](const TaskResult& r) { result = r; });
        test::advance(1);
        EXPECT_TRUE(result.has_value());
        return result.value_or(TaskResult::failure("no callback"));
    }

    // Fetches and returns the responses the subscribed handler saw.
    static std::vector<RemoteConfigResponse> fetch(CloudServices& cloud) {
        std::vector<RemoteConfigResponse> seen;
        int id = cloud.subscribeFetchCompleted(
            [&](const RemoteConfigResponse& r) { seen.push_back(r); });
        cloud.fetchConfigs();
        test::advance(1);
        // The handler refers to the local vector, so it must be gone before this method returns; a
        // later fetch would otherwise write to a dead object.
        cloud.unsubscribeFetchCompleted(id);
        return seen;
    }

    void writeConfig(const std::string& text) {
        // In a helper this leaves only the helper: the failure is recorded, but the calling test
        // goes on.
        ASSERT_TRUE(files::writeAtomic(tmp.file("remote-config.json"), text));
    }

    test::TempDir tmp;
    Settings settings{tmp.file("settings.json")};
    // One account for all services made in a test, so a code used with one of them is known as
    // used by the next.
    std::shared_ptr<OfflineAccount> account = std::make_shared<OfflineAccount>();
};

}  // namespace

TEST_F(CloudServicesTest, GoogleSignInNeedsAnIssuedCodeAndAWorkingServer) {
    auto cloud = make();
    std::string code = account->issueCode();
    TaskResult ok = signInWith(*cloud, code);
    EXPECT_TRUE(ok.ok) << ok.error;
    EXPECT_TRUE(cloud->isSignedIn());

    struct Case {
        const char* what;
        std::function<void()> arrange;
        // A function and not a string, so that a code is issued only after the case has been
        // arranged and the service built.
        std::function<std::string()> code;
        // On for all cases but the last, which turns it off to sign in before the service is
        // ready.
        bool initialize = true;
    } cases[] = {
        {"empty code", [] {}, [] { return std::string(); }},
        {"unknown code", [&] { account->issueCode(); }, [] { return std::string("4/made-up"); }},
        {"code already used", [] {}, [&] { return code; }},
        {"server refuses", [&] { settings.setString(keys::kCloudSignIn, "fail"); },
         [&] { return account->issueCode(); }},
        {"no internet", [&] { settings.setInt(keys::kInternet, 0); },
         [&] { return account->issueCode(); }},
        {"not initialised", [] {}, [&] { return account->issueCode(); }, false},
    };
    for (auto& c : cases) {
        // Clears what the previous case set, so that each one fails for its own reason alone.
        settings.deleteKey(keys::kCloudSignIn);
        settings.deleteKey(keys::kInternet);
        c.arrange();
        auto other = make(c.initialize);
        TaskResult result = signInWith(*other, c.code());
        EXPECT_FALSE(result.ok) << c.what;
        // A refusal must also say why, so an empty error text counts as a failure here.
        EXPECT_FALSE(result.error.empty()) << c.what;
        EXPECT_FALSE(other->isSignedIn()) << c.what;
    }
}

TEST_F(CloudServicesTest, AnonymousSignInOnceAndNotWithoutInternet) {
    auto cloud = make();
    EXPECT_TRUE(signInAnonymously(*cloud).ok);
    EXPECT_TRUE(cloud->isSignedIn());
    EXPECT_FALSE(signInAnonymously(*cloud).ok);  // already signed in

    settings.setInt(keys::kInternet, 0);
    // Built after the setting has changed, since the first service works from the config it was
    // given.
    auto offline = make();
    EXPECT_FALSE(offline->internetReachable());
    EXPECT_FALSE(signInAnonymously(*offline).ok);
    EXPECT_FALSE(offline->isSignedIn());
}

TEST_F(CloudServicesTest, RemoteConfigurationComesFromTheLocalFile) {
    writeConfig(R"({"Version Number": "1.4.2", "motd": "hello", "count": 3})");
    auto cloud = make();
    ASSERT_TRUE(signInAnonymously(*cloud).ok);
    auto seen = fetch(*cloud);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].ok);
    EXPECT_EQ(seen[0].origin, RemoteConfigResponse::Origin::Remote);
    EXPECT_EQ(cloud->getString("Version Number", ""), "1.4.2");
    EXPECT_EQ(cloud->getString("absent", "fallback"), "fallback");
    test::LogRecorder log;
    // A number is not turned into text. The default comes back both times, and two reads give only
    // one error.
    EXPECT_EQ(cloud->getString("count", "d"), "d");
    EXPECT_EQ(cloud->getString("count", "d"), "d");
    EXPECT_EQ(log.errors(), 1);
    EXPECT_NE(cloud->configAsText().find("\"Version Number\":\"1.4.2\""), std::string::npos);

    // Without a connection the fetched configuration stays in effect, marked as cached.
    cloud->config().internetReachable = false;
    // The file now says 9.9.9, so getting 1.4.2 below shows that the offline fetch did not take it
    // up.
    writeConfig(R"({"Version Number": "9.9.9"})");
    seen = fetch(*cloud);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].ok);
    EXPECT_EQ(seen[0].origin, RemoteConfigResponse::Origin::Cached);
    EXPECT_EQ(cloud->getString("Version Number", ""), "1.4.2");
}

TEST_F(CloudServicesTest, AMissingOrBadConfigurationIsOneClearLineAndDefaults) {
    struct Case {
        // The second text is cut off and does not parse. The third is valid JSON, but a bare
        // string and not an object with keys.
        const char* content;  // null: no file
        // Having no file is an ordinary state and gives a note; a file that cannot be used is an
        // error.
        LogLevel level;
    } cases[] = {{nullptr, LogLevel::Info},
                 {"{\"Version Number\": ", LogLevel::Error},
                 {"\"1.0\"", LogLevel::Error}};
    for (const auto& c : cases) {
        files::remove(tmp.file("remote-config.json"));
        if (c.content) writeConfig(c.content);
        auto cloud = make();
        ASSERT_TRUE(signInAnonymously(*cloud).ok);
        // Started after sign-in, so the count covers the fetch and the reads that follow it.
        test::LogRecorder log;
        auto seen = fetch(*cloud);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_FALSE(seen[0].ok);
        EXPECT_EQ(seen[0].origin, RemoteConfigResponse::Origin::Default);
        EXPECT_EQ(cloud->getString("Version Number", "none"), "none");
        // An empty object and not an empty string, so the text is valid JSON even when nothing was
        // loaded.
        EXPECT_EQ(cloud->configAsText(), "{}");
        EXPECT_EQ(log.count(c.level), 1);
        EXPECT_TRUE(log.contains(tmp.file("remote-config.json")));
        // The file is the developer's; it is read, never moved or rewritten.
        if (c.content) {
            EXPECT_TRUE(files::exists(tmp.file("remote-config.json")));
        }
    }
}

TEST_F(CloudServicesTest, FetchReachesEverySubscriberUntilItUnsubscribes) {
    writeConfig(R"({"Version Number": "2"})");
    auto cloud = make();
    // Not signed in: the fetch gives the defaults, as the game does without a connection.
    int a = 0, b = 0;
    int idA = cloud->subscribeFetchCompleted([&](const RemoteConfigResponse&) { ++a; });
    // The id is not kept, because this subscriber stays to the end as the comparison for the one
    // that leaves.
    cloud->subscribeFetchCompleted([&](const RemoteConfigResponse&) { ++b; });
    cloud->fetchConfigs();
    // Handlers do not run inside fetchConfigs, so nobody has been called at this point.
    EXPECT_EQ(a + b, 0);
    test::advance(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // The file holds 2, but without a sign-in its values do not take effect; the subscribers are
    // told all the same.
    EXPECT_EQ(cloud->getString("Version Number", ""), "");
    cloud->unsubscribeFetchCompleted(idA);
    cloud->fetchConfigs();
    test::advance(1);
    EXPECT_EQ(a, 1);
    // The remaining subscriber gets the second fetch, so removing one leaves the other in place.
    EXPECT_EQ(b, 2);
}
