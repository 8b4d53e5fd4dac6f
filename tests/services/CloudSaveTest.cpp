// The cloud save, the sign-in at start and the update notice, played on the title scene the
// player sees, with the offline services of a fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Files.h"
#include "engine/core/MainQueue.h"
#include "engine/core/StateDump.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/OfflineAdvertising.h"
#include "engine/platform/services/OfflineCloudServices.h"
#include "engine/platform/services/OfflineGameServices.h"
#include "engine/platform/services/ServiceSettings.h"
#include "engine/platform/services/Services.h"
#include "progression/CharTracker.h"
#include "progression/SaveSystem.h"
#include "run/LevelManager.h"
#include "services/GoogleIntegration.h"
#include "services/GoogleSaveManager.h"
#include "services/RemoteConfig.h"
#include "support/GameTest.h"
#include "ui/MainMenu.h"

namespace md {
namespace {

using services::SavedGameRequestStatus;

// The game services as installed, with the one-time codes they hand out written down, so that
// a test can look for them where they must never be.
class CodeWatch : public services::GameServices {
  public:
    // Keeps a plain reference and owns nothing, so the wrapped services must outlive the watch.
    explicit CodeWatch(services::GameServices& inner) : inner_(inner) {}
    std::vector<std::string> codes;

    void activate() override { inner_.activate(); }
    bool isActivated() const override { return inner_.isActivated(); }
    void authenticate(SignInCallback cb) override { inner_.authenticate(std::move(cb)); }
    bool isAuthenticated() const override { return inner_.isAuthenticated(); }
    // Puts its own callback in front of the caller's: the code is noted in codes first and then
    // handed on unchanged, so the sign-in runs as it would without the watch. The callback holds
    // this, so the watch has to be alive when the answer comes.
    void requestServerSideAccess(bool force, CodeCallback cb) override {
        inner_.requestServerSideAccess(force, [this, cb](const std::string& code) {
            codes.push_back(code);
            cb(code);
        });
    }
    void openWithAutomaticConflictResolution(const std::string& f, services::DataSource d,
                                             services::ConflictResolutionStrategy s,
                                             SavedGameCallback cb) override {
        inner_.openWithAutomaticConflictResolution(f, d, s, std::move(cb));
    }
    void commitUpdate(const services::SavedGameMetadata& m,
                      const services::SavedGameMetadataUpdate& u, services::Bytes data,
                      SavedGameCallback cb) override {
        inner_.commitUpdate(m, u, std::move(data), std::move(cb));
    }
    void readBinaryData(const services::SavedGameMetadata& m, ReadCallback cb) override {
        inner_.readBinaryData(m, std::move(cb));
    }
    void showLeaderboardUI() override { inner_.showLeaderboardUI(); }
    void reportScore(std::int64_t score, const std::string& id, ReportCallback cb) override {
        inner_.reportScore(score, id, std::move(cb));
    }
    void loadBestScore(const std::string& id, BestScoreCallback cb) override {
        inner_.loadBestScore(id, std::move(cb));
    }

  private:
    services::GameServices& inner_;
};

class CloudSaveTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        MainQueue::clear();
    }
    // The services go first, while offlineGame_ still exists: the installed watch refers to it,
    // and as a member of the fixture it is destroyed only after TearDown has run. The queue is
    // cleared here and in SetUp, so no callback queued by one test is left for the next.
    void TearDown() override {
        services::uninstall();
        MainQueue::clear();
        test::GameTest::TearDown();
    }

    // The offline services for this data folder, with outcomes forced by settings.
    void install(const std::map<std::string, std::string>& choices = {}, double delay = 0) {
        // The choices go into the settings before makeOffline is given them. The internet key is
        // stored as a whole number and its text must parse as one, or std::stoi throws; every
        // other key is stored as text, such as "fail" or "refuse".
        Settings settings(dataFile("settings.json"));
        settings.setFloat(services::keys::kCallbackDelay, static_cast<float>(delay));
        for (const auto& [key, value] : choices) {
            if (key == services::keys::kInternet)
                settings.setInt(key, std::stoi(value));
            else
                settings.setString(key, value);
        }
        services::OfflineSet set = services::makeOffline(settings, dataDir());
        // The watch refers to the object behind set.game. Moving that pointer into offlineGame_
        // below passes on the ownership but leaves the object where it is, so the reference stays
        // good.
        auto watch = std::make_unique<CodeWatch>(*set.game);
        watch_ = watch.get();
        services::install(std::move(watch), std::move(set.cloud), std::move(set.ads));
        offlineGame_ = std::move(set.game);  // after the old watch that used the old one is gone
    }

    // Needs install() to have run, since the scene signs in as it starts. A failed ASSERT here
    // leaves only this helper, not the test that called it. With a callback delay the 12 frames
    // may be too few, and the test has to add its own.
    void title() {
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow("Title Scene", &error)) << error;
        frames(12);  // the sign-in chain and the remote configuration
    }

    GoogleSaveManager& cloud() { return *GoogleSaveManager::instance; }
    CharTracker& profile() { return *CharTracker::instance; }
    LevelManager& session() { return *LevelManager::instance; }
    // Looks at the object's own active flag and not at its parents, so a label switched on inside
    // a hidden panel still counts as shown. An unset reference counts as hidden.
    static bool shown(const Ref<Text>& label) { return label && label->gameObject()->activeSelf(); }
    static bool shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }

    std::string slotFile() const { return dataFile("cloud/MyFile.json"); }
    // Writes the slot as a cloud write would, whatever the bytes.
    void putSlot(const std::string& text) {
        // The commit needs the metadata that the open hands back, so it is nested in the open's
        // callback. The frames let both answers arrive, and done is set only by the inner one, so
        // the ASSERT also catches an open that never answered.
        bool done = false;
        services::gameServices().openWithAutomaticConflictResolution(
            GoogleSaveManager::kSlotName, services::DataSource::ReadCacheOrNetwork,
            services::ConflictResolutionStrategy::UseLongestPlaytime,
            [&](SavedGameRequestStatus, const services::SavedGameMetadata& m) {
                services::gameServices().commitUpdate(
                    m, {}, services::Bytes(text.begin(), text.end()),
                    [&](SavedGameRequestStatus s, const services::SavedGameMetadata&) {
                        EXPECT_EQ(s, SavedGameRequestStatus::Success);
                        done = true;
                    });
            });
        frames(3);
        ASSERT_TRUE(done);
    }

    // Not owned: the installed services hold the watch, so this pointer is good only until the
    // next install() or services::uninstall().
    CodeWatch* watch_ = nullptr;

  private:
    // Owns the game services that the watch refers to, and so must be replaced only after a new
    // watch has been installed.
    std::unique_ptr<services::OfflineGameServices> offlineGame_;
};

// Reads in binary so that the bytes arrive unchanged. A file that cannot be opened gives an empty
// string and no error.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string cloudFixture(const char* name) {
    std::string path = MD_TEST_DIR;
    path += "/services/cloud/";
    path += name;
    return path;
}

TEST_F(CloudSaveTest, ASaveAndARestoreEndToEndKeepTheLocalOnlyValues) {
    install();
    title();
    ASSERT_TRUE(services::gameServices().isAuthenticated());
    // The session and the profile each hold a count of gems and parts, so both are set and start
    // out agreeing.
    session().currentGems = profile().currentGems = 12;
    session().currentParts = profile().currentParts = 3;
    profile().unlockedGuns->set(5, 1);
    profile().SavePlayer();

    // True asks for a save and false for a restore. The cover is checked before any frame has run,
    // so it has to appear within the call itself; the answer takes it away some frames later.
    cloud().OpenSave(true);
    EXPECT_TRUE(shown(cloud().cover));
    frames(4);
    EXPECT_TRUE(logged("Successfully saved to the cloud"));
    EXPECT_TRUE(shown(cloud().success1));
    EXPECT_FALSE(shown(cloud().cover));
    const std::string slot = readAll(slotFile());
    EXPECT_NE(slot.find("\"description\": \"Game upated at: "), std::string::npos) << slot;

    // The profile moves on locally; the restore brings the cloud's values back and keeps the
    // purchases and the vending time, which the cloud copy does not carry.
    session().currentGems = 500;
    session().currentBuys = 7;
    profile().unlockedGuns->set(5, 0);
    profile().vendingTime1 = "2026-12-24 10:00:00";
    profile().SavePlayer();
    cloud().OpenSave(false);
    frames(4);
    EXPECT_TRUE(logged("Successfully") && !logged("not restored"));
    std::string error;
    // Reads the file and not the live objects, which proves that the restore was written to disk.
    // Gems go 12, 500 and back to 12, and gun 5 goes 1, 0 and back to 1, while the 7 buys and the
    // vending time set after the cloud save stay.
    std::optional<PlayerData> saved = SaveSystem::readFile(SaveSystem::path(), &error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(saved->gems, 12);
    EXPECT_EQ(saved->parts, 3);
    EXPECT_EQ((*saved->gunCodes)[5], 1);
    EXPECT_EQ(saved->buys, 7);
    EXPECT_EQ(saved->vendingTime1.value_or(""), "2026-12-24 10:00:00");
    // The title scene again, with the restored profile read from the file.
    EXPECT_TRUE(shown(cloud().success2));
    // A little over two seconds at 60 frames a second, enough for the title to load again, so that
    // the 12 gems are then seen in the live profile too.
    frames(130);
    EXPECT_EQ(Engine::get().activeSceneName(), "Title Scene");
    EXPECT_EQ(profile().currentGems, 12);
}

TEST_F(CloudSaveTest, ARefusedTextChangesNothingAndSaysTheLoadFailed) {
    install();
    title();
    session().currentGems = profile().currentGems = 40;
    for (const char* text : {"", "12|3|1|0|"}) {  // a slot never written; one cut short
        if (*text) putSlot(text);
        // Clears the log on each pass, so the second text cannot pass on the message left by the
        // first.
        clearLog();
        cloud().OpenSave(false);
        frames(4);
        EXPECT_TRUE(shown(cloud().fail2)) << text;
        EXPECT_FALSE(shown(cloud().success2)) << text;
        EXPECT_TRUE(logged("Cloud save not restored: ")) << text;
        EXPECT_EQ(session().currentGems, 40);
        // The test itself never calls SavePlayer, so a file found here would have been written by
        // the refused restore.
        EXPECT_FALSE(files::exists(SaveSystem::path())) << "nothing may be saved";
        // A refused restore must also free the request slot, or later requests would wait behind
        // it.
        EXPECT_EQ(cloud().requestUnderWay(), std::nullopt);
    }
    // A bad field in the middle leaves the session as it was, not half restored.
    std::string played = readAll(cloudFixture("bad-middle.txt"));
    putSlot(played);
    cloud().OpenSave(false);
    frames(4);
    EXPECT_TRUE(logged("position 80 (Levels[2])"));
    EXPECT_EQ(session().currentGems, 40);
    EXPECT_EQ((*profile().unlockedChars)[1], 0);
}

TEST_F(CloudSaveTest, EveryFailureShowsItsLineAndTakesTheCoverAway) {
    struct Case {
        const char* key;
        bool saving;
        const char* label;  // success1 fail1 fail2 fail3
    };
    // The label tells which step failed. Both directions open the slot first, so a failed open
    // gives fail3 either way; only a save commits, giving fail1, and only a load reads, giving
    // fail2.
    const Case cases[] = {
        {services::keys::kSavedGameOpen, true, "fail3"},
        {services::keys::kSavedGameOpen, false, "fail3"},
        {services::keys::kSavedGameCommit, true, "fail1"},
        {services::keys::kSavedGameRead, false, "fail2"},
    };
    for (const Case& c : cases) {
        install({{c.key, "fail"}});
        title();
        cloud().OpenSave(c.saving);
        frames(4);
        const std::map<std::string, bool> labels = {{"success1", shown(cloud().success1)},
                                                    {"success2", shown(cloud().success2)},
                                                    {"fail1", shown(cloud().fail1)},
                                                    {"fail2", shown(cloud().fail2)},
                                                    {"fail3", shown(cloud().fail3)}};
        // Checks all five labels against the expected name, so the right one must be on and the
        // other four off. For the failed read, fail2 must be lit and success2 dark.
        for (const auto& [name, on] : labels)
            EXPECT_EQ(on, name == c.label) << c.key << (c.saving ? " save: " : " load: ") << name;
        EXPECT_FALSE(shown(cloud().cover)) << c.key;
        EXPECT_EQ(Engine::get().activeSceneName(), "Title Scene");
        services::uninstall();
    }
}

TEST_F(CloudSaveTest, WithoutSignInThePanelSaysSoAndAsksNothing) {
    install({{services::keys::kAuth, "refuse"}});
    title();
    EXPECT_TRUE(logged("Login Failed"));
    GoogleIntegration* signIn = Engine::get().findObjectOfType<GoogleIntegration>();
    ASSERT_TRUE(signIn);
    EXPECT_EQ(signIn->GooglePlayError, GoogleIntegration::kAuthError);
    MainMenu::instance->CloudWarning();
    EXPECT_TRUE(shown(cloud().cloudNotice));
    cloud().OpenSave(true);
    EXPECT_FALSE(shown(cloud().cloudNotice));
    EXPECT_TRUE(shown(cloud().notLoggedIn));
    // The same four frames are enough for a whole save in the end-to-end test, so a missing slot
    // file means that nothing was asked, not that the answer is still on its way.
    frames(4);
    EXPECT_FALSE(files::exists(slotFile()));
    MainMenu::instance->CloseWarning();
    EXPECT_FALSE(shown(cloud().notLoggedIn));
}

// One flag for every request let a pending autosave's answer run the player's restore.
TEST_F(CloudSaveTest, ARequestMadeWhileAnotherRunsWaitsAndKeepsItsKind) {
    // At 60 frames a second 0.05 s is about three frames for each answer, which keeps the first
    // request pending while the next two are made. The sign-in is slowed as well, hence the 30
    // extra frames after title().
    install({}, 0.05);
    title();
    frames(30);
    session().currentGems = profile().currentGems = 21;
    cloud().OpenSave(true);   // a vending autosave
    cloud().OpenSave(false);  // the player presses Load meanwhile
    cloud().OpenSave(false);  // and again
    EXPECT_EQ(cloud().requestUnderWay(), GoogleSaveManager::Request::Save);
    // Three calls leave one request running and one waiting: the second Load adds nothing to the
    // Load already in the queue.
    EXPECT_EQ(cloud().requestsWaiting(), 1u);
    // Steps five frames at a time and stops soon after the save has answered. A long fixed wait
    // would let the waiting restore finish too, and its save file would then break the check that
    // the save's answer restored nothing.
    for (int i = 0; i < 8 && !logged("Successfully saved to the cloud"); ++i) frames(5);
    EXPECT_TRUE(logged("Successfully saved to the cloud"));
    EXPECT_TRUE(files::exists(slotFile()));
    EXPECT_FALSE(files::exists(SaveSystem::path())) << "the save's answer restored";
    for (int i = 0; i < 12 && !files::exists(SaveSystem::path()); ++i) frames(5);
    std::string error;
    std::optional<PlayerData> saved = SaveSystem::readFile(SaveSystem::path(), &error);
    ASSERT_TRUE(saved) << error;
    // SavePlayer is never called here, so the 21 went from the running game to the cloud slot and
    // came back through the waiting restore.
    EXPECT_EQ(saved->gems, 21);
}

TEST_F(CloudSaveTest, TheSignInCodeIsNeverLoggedShownDumpedOrStored) {
    install();
    title();
    ASSERT_EQ(watch_->codes.size(), 1u);
    const std::string code = watch_->codes[0];
    // An empty code would spoil the searches below, since find reports an empty string as present
    // in any text.
    ASSERT_FALSE(code.empty());
    EXPECT_TRUE(services::cloudServices().isSignedIn());
    EXPECT_TRUE(logged("Login with Google was successful."));
    EXPECT_FALSE(loggedCount(code) > 0);
    GoogleIntegration* signIn = Engine::get().findObjectOfType<GoogleIntegration>();
    ASSERT_TRUE(signIn);
    EXPECT_FALSE(signIn->holdsCode()) << "a used code is dropped";
    EXPECT_EQ(dumpState().dump().find(code), std::string::npos);
    // Both the local and the cloud save are made before the search, so that their files are among
    // those looked through.
    profile().SavePlayer();
    cloud().OpenSave(true);
    frames(4);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir())) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(readAll(entry.path().string()).find(code), std::string::npos) << entry.path();
    }
}

TEST(RemoteConfigVersions, OnlyANewerOrDifferentVersionCallsForTheNotice) {
    struct Case {
        const char* current;
        const char* remote;
        bool update;
    };
    // Parts compare as numbers and a missing part counts as zero: "0.1" equals 0.1.0 and "1" is
    // newer. A remote text that is not plain dotted numbers calls for the notice as soon as it
    // differs, so "0.1.0 " with its trailing blank does and "dev" against "dev" does not. A blank
    // remote version never does.
    const Case cases[] = {
        {"0.1.0", "0.1.0", false}, {"0.1.0", "0.1.1", true},  {"0.1.0", "0.10.0", true},
        {"0.1.0", "1", true},      {"0.1.0", "0.1", false},   {"0.2.0", "0.1.9", false},
        {"0.1.0", "", false},      {"0.1.0", "  ", false},    {"0.1.0", "0.2.0-beta", true},
        {"dev", "dev", false},     {"0.1.0", "0.1.0 ", true}, {"0.1.0", "1..2", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoteConfig::updateAvailable(c.current, c.remote), c.update)
            << c.current << " / \"" << c.remote << "\"";
}

TEST_F(CloudSaveTest, TheTitleShowsTheUpdateNoticeOnlyForANewerVersion) {
    struct Case {
        const char* config;  // remote-config.json, or nothing
        int internet;
        bool notice;
    };
    // The expected results hold only while the game's own version is at least 0.1.0 and below
    // 9.0.0; raising it past that range means changing these rows.
    const Case cases[] = {
        {R"({"Version Number": "9.0.0"})", 1, true},
        {R"({"Version Number": "0.1.0"})", 1, false},
        {R"({"Version Number": "0.0.9"})", 1, false},
        {R"({"Version Number": "9.0.0"})", 0, false},  // no connection and nothing cached
        {nullptr, 1, false},
    };
    for (const Case& c : cases) {
        // The cases share one data folder, so the last configuration is removed first; the row
        // with nullptr depends on it. The new file has to be in place before title(), which
        // fetches the configuration.
        std::filesystem::remove(dataFile("remote-config.json"));
        if (c.config) std::ofstream(dataFile("remote-config.json")) << c.config;
        install({{services::keys::kInternet, std::to_string(c.internet)}});
        title();
        frames(10);
        ASSERT_TRUE(MainMenu::instance);
        EXPECT_EQ(shown(MainMenu::instance->updateNotice), c.notice)
            << (c.config ? c.config : "none");
        // The log line and the notice must agree, and the log is cleared afterwards so that the
        // next case starts without this one's message.
        EXPECT_EQ(logged("Update Available"), c.notice);
        clearLog();
        services::uninstall();
    }
}

}  // namespace
}  // namespace md
