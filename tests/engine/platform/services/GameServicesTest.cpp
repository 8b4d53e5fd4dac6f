/*
 * Tests sign-in, server codes, saved games and leaderboards of OfflineGameServices, which keeps
 * its data in files under the test's folder. Requests answer by callback on the main loop, so the
 * helpers issue one, advance the time and hand the answer back as a plain value. A saved game is
 * opened first, and the metadata from that open is then passed to a read or a commit; it carries
 * the open flag and the version that the write builds on. A restart is played by clearing
 * MainQueue and building a second object over the same folder.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Ascii.h"
#include "engine/core/Files.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/OfflineAccount.h"
#include "engine/platform/services/OfflineCloudServices.h"
#include "engine/platform/services/OfflineGameServices.h"
#include "engine/platform/services/ServiceSettings.h"

using namespace md;
using namespace md::services;

namespace {

// The answer to an open as well as to a commit, since both call back with a status and the slot's
// metadata.
struct OpenResult {
    SavedGameRequestStatus status;
    SavedGameMetadata metadata;
};

struct ReadResult {
    SavedGameRequestStatus status;
    Bytes data;
};

class GameServicesTest : public ::testing::Test {
  protected:
    // The queue outlives a single test. A callback left over from one would otherwise run in the
    // next and write to locals that are gone.
    void SetUp() override { MainQueue::clear(); }
    void TearDown() override { MainQueue::clear(); }

    // Gives a service that is neither activated nor signed in. The settings are read into its
    // config here, so later changes to them do not reach it.
    std::unique_ptr<OfflineGameServices> make() {
        return std::make_unique<OfflineGameServices>(
            GameServicesConfig::fromSettings(settings, tmp.path()), account);
    }

    // Activation has to come before authenticate, which otherwise ends in InternalError. The
    // callback may be null, because isAuthenticated gives the outcome too.
    std::unique_ptr<OfflineGameServices> signedIn() {
        auto game = make();
        game->activate();
        game->authenticate(nullptr);
        test::advance(1);
        EXPECT_TRUE(game->isAuthenticated());
        return game;
    }

    // The defaults serve tests that use one slot and do not care about conflicts. On success the
    // returned metadata is marked open, and it is what the commit and read helpers need.
    static OpenResult open(
        GameServices& game, const std::string& name = "MyFile",
        ConflictResolutionStrategy strategy = ConflictResolutionStrategy::UseLongestPlaytime) {
        std::optional<OpenResult> result;
        game.openWithAutomaticConflictResolution(
            name, DataSource::ReadCacheOrNetwork, strategy,
            [&](SavedGameRequestStatus s, const SavedGameMetadata& m) {
                result = {s, m};
            });
        test::advance(1);
        EXPECT_TRUE(result.has_value());
        // A missing answer also turns into InternalError, but by then the check above has failed
        // the test, so it cannot pass for an expected error.
        return result.value_or(OpenResult{SavedGameRequestStatus::InternalError, {}});
    }

    // Sends the text as ASCII bytes. A commit closes the slot, so the metadata it returns cannot
    // be used for another write; that takes a new open.
    static OpenResult commit(GameServices& game, const SavedGameMetadata& metadata,
                             const std::string& text, SavedGameMetadataUpdate update = {}) {
        std::optional<OpenResult> result;
        game.commitUpdate(metadata, update, ascii::encode(text),
                          [&](SavedGameRequestStatus s, const SavedGameMetadata& m) {
                              result = {s, m};
                          });
        test::advance(1);
        EXPECT_TRUE(result.has_value());
        return result.value_or(OpenResult{SavedGameRequestStatus::InternalError, {}});
    }

    // Reading leaves the slot open, so the same metadata can still go into a commit afterwards.
    static ReadResult read(GameServices& game, const SavedGameMetadata& metadata) {
        std::optional<ReadResult> result;
        game.readBinaryData(metadata, [&](SavedGameRequestStatus s, const Bytes& data) {
            result = {s, data};
        });
        test::advance(1);
        EXPECT_TRUE(result.has_value());
        return result.value_or(ReadResult{SavedGameRequestStatus::InternalError, {}});
    }

    // Returns what the service answered. A callback that never came gives false as well, but fails
    // the test on its own.
    static bool report(GameServices& game, std::int64_t score, const std::string& id) {
        std::optional<bool> ok;
        game.reportScore(score, id, [&](bool success) { ok = success; });
        test::advance(1);
        EXPECT_TRUE(ok.has_value());
        return ok.value_or(false);
    }

    test::TempDir tmp;
    Settings settings{tmp.file("settings.json")};
    std::shared_ptr<OfflineAccount> account = std::make_shared<OfflineAccount>();
};

// Keeps a copy of each view, so it can be looked at after the call that delivered it has ended.
struct RecordingBoard : LeaderboardPresenter {
    std::vector<LeaderboardView> shown;
    void showLeaderboard(const LeaderboardView& view) override { shown.push_back(view); }
};

}  // namespace

TEST_F(GameServicesTest, SignInFollowsTheSettingAndNeedsActivation) {
    struct Case {
        const char* auth;
        bool activate;
        SignInStatus expected;
    } cases[] = {
        {"succeed", true, SignInStatus::Success},
        {"refuse", true, SignInStatus::Canceled},
        {"succeed", false, SignInStatus::InternalError},
    };
    for (const auto& c : cases) {
        settings.setString(keys::kAuth, c.auth);
        auto game = make();
        if (c.activate) game->activate();
        std::optional<SignInStatus> status;
        game->authenticate([&](SignInStatus s) { status = s; });
        EXPECT_FALSE(status.has_value());
        test::advance(1);
        // An empty optional does not equal any status, so a callback that never ran fails here
        // too.
        EXPECT_EQ(status, c.expected) << c.auth;
        EXPECT_EQ(game->isAuthenticated(), c.expected == SignInStatus::Success) << c.auth;
    }
}

TEST_F(GameServicesTest, ServerCodesAreFreshOnForcedRefreshSingleUseAndNeverLogged) {
    test::LogRecorder log;
    auto game = signedIn();
    std::vector<std::string> codes;
    auto request = [&](bool force) {
        game->requestServerSideAccess(force,
                                      [&](const std::string& code) { codes.push_back(code); });
        test::advance(1);
    };
    // The three calls give A, A, B: a forced request replaces the waiting code, and an unforced
    // one repeats it.
    request(true);
    request(false);  // the pending code is handed out again
    request(true);
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_FALSE(codes[0].empty());
    EXPECT_EQ(codes[1], codes[0]);
    EXPECT_NE(codes[2], codes[0]);

    // Only the newest code signs in to the cloud services, and only once.
    auto cloudWith = [&] {
        // A new service for each code, so a refusal cannot stem from an earlier sign-in on the
        // same object. What links the codes to the service is the shared account.
        auto cloud = std::make_unique<OfflineCloudServices>(
            CloudServicesConfig::fromSettings(settings, tmp.path()), account);
        cloud->initialize(nullptr);
        test::advance(1);
        return cloud;
    };
    std::vector<bool> results;
    // The first code was replaced by the later forced request, so it fails. The newest one works
    // once and is used up when it is tried again: false, true, false.
    for (const std::string& code : {codes[0], codes[2], codes[2]}) {
        auto cloud = cloudWith();
        cloud->signInWithGoogle(code, [&](const TaskResult& r) { results.push_back(r.ok); });
        test::advance(1);
    }
    EXPECT_EQ(results, (std::vector<bool>{false, true, false}));

    // The recorder has been running since before the first request, so these lines cover the codes
    // from issue to sign-in.
    for (const auto& [level, line] : log.lines()) {
        for (const auto& code : codes) EXPECT_EQ(line.find(code), std::string::npos) << line;
    }

    auto signedOut = make();
    std::optional<std::string> none;
    signedOut->requestServerSideAccess(true, [&](const std::string& code) { none = code; });
    test::advance(1);
    // A signed-out player still gets the callback, with an empty string in place of a code.
    EXPECT_EQ(none, "");
}

TEST_F(GameServicesTest, SavedGameRoundTripsThroughTheCloudFolder) {
    auto game = signedIn();
    OpenResult fresh = open(*game);
    ASSERT_EQ(fresh.status, SavedGameRequestStatus::Success);
    EXPECT_TRUE(fresh.metadata.isOpen);
    // Version 0 stands for a slot with nothing stored. Opening one is a success and not an error.
    EXPECT_EQ(fresh.metadata.version, 0);
    // A slot never written reads back as no bytes (the game rejects that text itself).
    ReadResult empty = read(*game, fresh.metadata);
    EXPECT_EQ(empty.status, SavedGameRequestStatus::Success);
    EXPECT_TRUE(empty.data.empty());

    SavedGameMetadataUpdate update;
    update.description = "Game upated at: 2024-05-01 10:00";
    OpenResult written = commit(*game, fresh.metadata, "12|3|1|0|", update);
    ASSERT_EQ(written.status, SavedGameRequestStatus::Success);
    EXPECT_EQ(written.metadata.description, "Game upated at: 2024-05-01 10:00");
    EXPECT_FALSE(written.metadata.isOpen);
    // The slot's name becomes the file's name, which is why names are checked before they are
    // used.
    EXPECT_TRUE(files::exists(tmp.file("cloud/MyFile.json")));

    // Another session (a restart) sees the same slot.
    MainQueue::clear();
    auto later = signedIn();
    OpenResult again = open(*later);
    ASSERT_EQ(again.status, SavedGameRequestStatus::Success);
    EXPECT_EQ(again.metadata.description, "Game upated at: 2024-05-01 10:00");
    ReadResult back = read(*later, again.metadata);
    EXPECT_EQ(back.status, SavedGameRequestStatus::Success);
    EXPECT_EQ(ascii::decode(back.data), "12|3|1|0|");

    // Binary data of every byte value survives the file format.
    Bytes all;
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    std::optional<SavedGameRequestStatus> status;
    // Called directly, since the commit helper takes text and passes it through ascii::encode.
    later->commitUpdate(again.metadata, {}, all,
                        [&](SavedGameRequestStatus s, const SavedGameMetadata&) { status = s; });
    test::advance(1);
    EXPECT_EQ(status, SavedGameRequestStatus::Success);
    // Opened again because the commit closed the slot and the older metadata belongs to the
    // version before it.
    EXPECT_EQ(read(*later, open(*later).metadata).data, all);
}

TEST_F(GameServicesTest, ForcedAndBadRequestsFailWithoutTouchingTheSlot) {
    {
        auto game = signedIn();
        ASSERT_EQ(commit(*game, open(*game).metadata, "1|2|").status,
                  SavedGameRequestStatus::Success);
    }
    // Compared with the file again at the end: none of the failed requests in between may change a
    // byte. A missing file makes value() throw, which fails the test here.
    const std::string before = files::read(tmp.file("cloud/MyFile.json"), 1 << 20).value();

    struct Case {
        const char* key;
        const char* op;  // which request is checked: open, commit or read
        SavedGameRequestStatus expected;
    } cases[] = {
        {keys::kSavedGameOpen, "open", SavedGameRequestStatus::InternalError},
        {keys::kSavedGameCommit, "commit", SavedGameRequestStatus::InternalError},
        {keys::kSavedGameRead, "read", SavedGameRequestStatus::InternalError},
    };
    for (const auto& c : cases) {
        MainQueue::clear();
        // Needed only while signedIn builds the object. It is deleted straight afterwards, so it
        // cannot leak into the next case.
        settings.setString(c.key, "fail");
        auto game = signedIn();
        settings.deleteKey(c.key);
        // A std::string, because comparing two const char pointers would compare addresses and not
        // text.
        std::string op = c.op;
        // A forced open failure leaves no metadata to go on with, so this case ends here. The
        // other two first need an open that works, which also shows that a setting affects just
        // its own request.
        if (op == "open") {
            EXPECT_EQ(open(*game).status, c.expected);
            continue;
        }
        OpenResult opened = open(*game);
        ASSERT_EQ(opened.status, SavedGameRequestStatus::Success);
        if (op == "commit") {
            EXPECT_EQ(commit(*game, opened.metadata, "9|9|").status, c.expected);
        } else {
            EXPECT_EQ(read(*game, opened.metadata).status, c.expected);
        }
    }

    auto game = signedIn();
    // Joined to the cloud folder, this name would lead one level up and out of it.
    EXPECT_EQ(open(*game, "../escape").status, SavedGameRequestStatus::BadInputError);
    EXPECT_EQ(open(*game, "").status, SavedGameRequestStatus::BadInputError);
    // Real metadata in everything but the flag, so the flag alone causes the two refusals below.
    SavedGameMetadata notOpened = open(*game).metadata;
    notOpened.isOpen = false;
    EXPECT_EQ(commit(*game, notOpened, "9|").status, SavedGameRequestStatus::BadInputError);
    EXPECT_EQ(read(*game, notOpened).status, SavedGameRequestStatus::BadInputError);
    SavedGameMetadata opened = open(*game).metadata;
    // One byte over the limit.
    Bytes tooBig(OfflineGameServices::kMaxSlotBytes + 1, 'x');
    std::optional<SavedGameRequestStatus> status;
    game->commitUpdate(opened, {}, tooBig,
                       [&](SavedGameRequestStatus s, const SavedGameMetadata&) { status = s; });
    test::advance(1);
    EXPECT_EQ(status, SavedGameRequestStatus::BadInputError);

    auto signedOut = make();
    EXPECT_EQ(open(*signedOut).status, SavedGameRequestStatus::AuthenticationError);
    // The metadata comes from a slot that was properly opened by the signed-in service, so the
    // missing sign-in is what stops this call and the next.
    EXPECT_EQ(commit(*signedOut, opened, "9|").status, SavedGameRequestStatus::AuthenticationError);
    EXPECT_EQ(read(*signedOut, opened).status, SavedGameRequestStatus::AuthenticationError);

    EXPECT_EQ(files::read(tmp.file("cloud/MyFile.json"), 1 << 20).value(), before);
    // Where the name with the dots would have ended up, next to the cloud folder.
    EXPECT_FALSE(files::exists(tmp.file("escape.json")));
}

TEST_F(GameServicesTest, ConflictingWritesAreBothKeptUntilTheStrategyPicksOne) {
    struct Case {
        ConflictResolutionStrategy strategy;
        const char* winner;
    } cases[] = {
        {ConflictResolutionStrategy::UseLongestPlaytime, "long|"},
        {ConflictResolutionStrategy::UseMostRecentlySaved, "recent|"},
    };
    for (const auto& c : cases) {
        MainQueue::clear();
        // Each case starts without a slot, so the winner of the previous one cannot be mistaken
        // for a result.
        files::remove(tmp.file("cloud/MyFile.json"));
        auto game = signedIn();
        ASSERT_EQ(commit(*game, open(*game).metadata, "base|").status,
                  SavedGameRequestStatus::Success);
        // Two writers opened the same version (two devices, or the panel and an autosave).
        SavedGameMetadata first = open(*game).metadata;
        // Both copies carry the version of the base text. The first commit moves the slot on from
        // there, so the second one builds on a version that is no longer the newest, and the two
        // conflict.
        SavedGameMetadata second = open(*game).metadata;
        SavedGameMetadataUpdate longPlay;
        // 500 seconds against 20 lets the first text win by play time, while the second is
        // committed later and wins by save time. The two strategies therefore have to give
        // different answers.
        longPlay.totalTimePlayedSeconds = 500;
        SavedGameMetadataUpdate shortPlay;
        shortPlay.totalTimePlayedSeconds = 20;
        ASSERT_EQ(commit(*game, first, "long|", longPlay).status, SavedGameRequestStatus::Success);
        // The late writer is not turned away: a conflict is no error at commit time and is settled
        // by the next open.
        ASSERT_EQ(commit(*game, second, "recent|", shortPlay).status,
                  SavedGameRequestStatus::Success);

        OpenResult resolved = open(*game, "MyFile", c.strategy);
        ASSERT_EQ(resolved.status, SavedGameRequestStatus::Success);
        EXPECT_EQ(ascii::decode(read(*game, resolved.metadata).data), c.winner);
        // Resolved for good: a later open sees the same winner with either strategy.
        OpenResult after = open(*game, "MyFile", ConflictResolutionStrategy::UseMostRecentlySaved);
        // In the first case this open asks for the most recent save and must still get the long
        // one, because the losing version was dropped when the conflict was settled.
        EXPECT_EQ(ascii::decode(read(*game, after.metadata).data), c.winner);
    }
}

TEST_F(GameServicesTest, ADamagedSlotIsSetAsideAndTheSlotStartsEmpty) {
    // No service has run yet in this test, so the folder has to be made by hand.
    ASSERT_TRUE(files::createDirectories(tmp.file("cloud")));
    // The JSON parses and has the usual layout, but the data text cannot be decoded. A check of
    // the syntax alone would not notice the damage.
    ASSERT_TRUE(files::writeAtomic(tmp.file("cloud/MyFile.json"),
                                   R"({"versions":[{"version":1,"data":"!!"}]})"));
    test::LogRecorder log;
    auto game = signedIn();
    OpenResult opened = open(*game);
    ASSERT_EQ(opened.status, SavedGameRequestStatus::Success);
    // The slot counts as never written: the version number 1 in the damaged file is not carried
    // over.
    EXPECT_EQ(opened.metadata.version, 0);
    EXPECT_EQ(log.errors(), 1);
    EXPECT_TRUE(files::exists(tmp.file("cloud/MyFile.json.bad")));
    EXPECT_EQ(commit(*game, opened.metadata, "1|").status, SavedGameRequestStatus::Success);
    // Saving again writes under the normal name and leaves the file that was set aside alone.
    EXPECT_TRUE(files::exists(tmp.file("cloud/MyFile.json.bad")));
}

TEST_F(GameServicesTest, LeaderboardKeepsTheBestScoresOnDiskAndShowsThemOnThePanel) {
    const std::string id = leaderboardId(settings);
    auto game = signedIn();
    RecordingBoard board;
    game->setLeaderboardPresenter(&board);

    const std::int64_t big = 5'000'000'000'123;  // beyond 32 bits
    for (std::int64_t score :
         {std::int64_t{92'000}, std::int64_t{61'000}, big, std::int64_t{75'000}})
        EXPECT_TRUE(report(*game, score, id));

    // No id is passed. The panel gets the board named in the settings, which the id check below
    // confirms.
    game->showLeaderboardUI();
    EXPECT_TRUE(board.shown.empty());
    test::advance(1);
    ASSERT_EQ(board.shown.size(), 1u);
    // A reference into the recorded list, good only as long as no further view is added.
    const LeaderboardView& view = board.shown[0];
    EXPECT_EQ(view.leaderboardId, id);
    std::vector<std::int64_t> scores;
    // The scores were reported out of order, so the order found here comes from the ranking.
    for (const auto& e : view.entries) scores.push_back(e.score);
    // Clear times: the fastest ranks first.
    EXPECT_EQ(scores, (std::vector<std::int64_t>{61'000, 75'000, 92'000, big}));
    EXPECT_EQ(view.entries.front().rank, 1);
    EXPECT_GT(view.entries.front().timestampMs, 0);

    // Failures report false and change nothing.
    EXPECT_FALSE(report(*game, 1, "bad id/with slash"));
    // Unlike the settings, the config can be changed on a living object and applies to the next
    // report.
    game->config().reportSucceeds = false;
    EXPECT_FALSE(report(*game, 1, id));
    game->config().reportSucceeds = true;
    // The temporary service lives until the whole statement ends, so it is still there when the
    // helper advances the time.
    EXPECT_FALSE(report(*make(), 1, id));  // nobody signed in

    MainQueue::clear();
    auto later = signedIn();
    // Read straight from the new object without showing a panel, so the four scores must have come
    // from disk.
    EXPECT_EQ(later->leaderboard(id).entries.size(), 4u);
    EXPECT_EQ(later->leaderboard(id).entries.front().score, 61'000);

    // Only the best few are kept.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(report(*later, 100'000 + i, id));
    auto entries = later->leaderboard(id).entries;
    EXPECT_EQ(entries.size(), OfflineGameServices::kMaxLeaderboardEntries);
    EXPECT_EQ(entries.front().score, 61'000);

    // A board where more is better ranks the other way.
    later->config().lowerScoreIsBetter = false;
    // The first report to a new id starts a board of its own, so the clear times do not mix in.
    // With the order reversed, 5, 9, 7 has to come back as 9, 7, 5.
    for (int score : {5, 9, 7}) EXPECT_TRUE(report(*later, score, "points"));
    std::vector<std::int64_t> points;
    for (const auto& e : later->leaderboard("points").entries) points.push_back(e.score);
    EXPECT_EQ(points, (std::vector<std::int64_t>{9, 7, 5}));
}
