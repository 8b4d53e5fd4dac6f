// The save file under failure: a save never leaves a half-written profile, the previous profile
// is kept as a backup, and a profile that cannot be read is restored from the backup or moved
// aside, never overwritten.
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "progression/CharTracker.h"
#include "progression/PlayerDataFormat.h"
#include "progression/SaveSystem.h"
#include "support/GameTest.h"
#include "support/NrbfFixtures.h"

namespace md {
namespace {

namespace fs = std::filesystem;

class SaveSystemTest : public test::GameTest {
  protected:
    void TearDown() override {
        DateTime::setNowForTests(std::nullopt);
        test::GameTest::TearDown();
    }
    static CharTracker* createProfile() {
        GameObject* o = Engine::get().createObject("Profile");
        o->SetActive(false);
        auto* p = o->AddComponent<CharTracker>();
        p->unlockedGuns = std::make_shared<IntList>(IntList::fromItems({1, 0, 0}));
        o->SetActive(true);
        return p;
    }
    static void saveGems(int gems) {
        CharTracker* p = CharTracker::instance.get();
        if (!p) p = createProfile();
        p->currentGems = gems;
        ASSERT_TRUE(SaveSystem::SaveProgress(*p));
    }
    static int gemsIn(const std::string& file) {
        std::string error;
        auto data = SaveSystem::readFile(file, &error);
        EXPECT_TRUE(data) << error;
        return data ? data->gems : -1;
    }
    static std::string bytesOf(const std::string& file) {
        auto bytes = files::read(file, 1 << 20);
        return bytes ? *bytes : std::string();
    }
    static std::vector<std::string> filesIn(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    static void write(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
};

TEST_F(SaveSystemTest, EachSaveKeepsThePreviousGoodProfileAsTheBackup) {
    saveGems(1);
    EXPECT_FALSE(files::exists(SaveSystem::backupPath())) << "nothing to back up yet";
    saveGems(2);
    EXPECT_EQ(gemsIn(SaveSystem::path()), 2);
    EXPECT_EQ(gemsIn(SaveSystem::backupPath()), 1);

    // A damaged profile is not a backup: the last good one stays.
    write(SaveSystem::path(), "damaged");
    saveGems(3);
    EXPECT_EQ(gemsIn(SaveSystem::path()), 3);
    EXPECT_EQ(gemsIn(SaveSystem::backupPath()), 1);
    EXPECT_EQ(SaveSystem::path(), dataDir() + "/player.data");
}

TEST_F(SaveSystemTest, AKillBetweenWriteAndRenameLeavesTheLastProfileLoadable) {
    saveGems(5);
    // What a save killed before its rename leaves: the half-written new record in a temporary
    // file next to the intact profile.
    std::string next = *nrbf::write(playerDataSchema(), [] {
        PlayerData d;
        d.gems = 9;
        return d.toRecord();
    }());
    write(SaveSystem::path() + ".tmp." + std::to_string(::getpid()) + ".0",
          next.substr(0, next.size() / 2));
    Engine::get().reset();

    CharTracker* p = createProfile();
    EXPECT_EQ(p->currentGems, 5);
    EXPECT_TRUE(errors().empty()) << errors().front();
    saveGems(6);
    EXPECT_EQ(gemsIn(SaveSystem::path()), 6);
}

TEST_F(SaveSystemTest, AFailedRenameIsReportedAndTheBackupStillLoads) {
    saveGems(5);
    saveGems(6);
    // The rename onto the profile fails when a folder stands in its place.
    fs::remove(SaveSystem::path());
    fs::create_directory(SaveSystem::path());
    CharTracker::instance->currentGems = 7;
    EXPECT_FALSE(SaveSystem::SaveProgress(*CharTracker::instance));
    EXPECT_TRUE(logged("Not saved"));
    EXPECT_EQ(gemsIn(SaveSystem::backupPath()), 5);
    for (const std::string& name : filesIn(dataDir()))
        EXPECT_EQ(name.find(".tmp."), std::string::npos) << "left behind: " << name;

    Engine::get().reset();
    CharTracker* p = createProfile();
    EXPECT_EQ(p->currentGems, 5);
    EXPECT_TRUE(logged("restored from its backup"));
}

TEST_F(SaveSystemTest, AnUnreadableProfileIsRestoredFromTheBackup) {
    saveGems(4);
    saveGems(8);
    const std::string damaged = bytesOf(SaveSystem::path()).substr(0, 100);
    write(SaveSystem::path(), damaged);
    Engine::get().reset();

    CharTracker* p = createProfile();
    EXPECT_EQ(p->currentGems, 4);
    EXPECT_TRUE(logged("The profile cannot be read"));
    EXPECT_TRUE(logged("restored from its backup"));
}

TEST_F(SaveSystemTest, AnUnreadableProfileWithoutAGoodBackupIsMovedAsideNotOverwritten) {
    const char* kBad[] = {"empty",          "foreign-otherdata", "foreign-list",
                          "trunc-in-array", "class-renamed",     "random"};
    for (const char* name : kBad) {
        SCOPED_TRACE(name);
        Engine::get().reset();
        for (const std::string& f : filesIn(dataDir())) fs::remove(dataFile(f));
        DateTime::setNowForTests(DateTime::parse("2026-01-02 03:04:05"));
        const std::string bad =
            test::readWholeFile(test::nrbfFixturePath(std::string("bad/") + name + ".data"));
        write(SaveSystem::path(), bad);
        // The backup is unreadable too.
        write(SaveSystem::backupPath(), "not a profile");
        clearLog();

        CharTracker* p = createProfile();
        EXPECT_EQ(p->currentGems, 0) << "nothing restored";
        const std::string aside = SaveSystem::path() + ".unreadable-20260102T030405Z";
        EXPECT_FALSE(files::exists(SaveSystem::path()));
        EXPECT_EQ(bytesOf(aside), bad);
        EXPECT_TRUE(logged(aside));

        // The first save after that writes a new profile and leaves the old bytes alone.
        p->currentGems = 1;
        p->SavePlayer();
        EXPECT_EQ(gemsIn(SaveSystem::path()), 1);
        EXPECT_EQ(bytesOf(aside), bad);

        // A second unreadable profile in the same second does not take the first one's place.
        write(SaveSystem::path(), bad);
        write(SaveSystem::backupPath(), "");
        Engine::get().reset();
        createProfile();
        EXPECT_EQ(bytesOf(aside), bad);
        EXPECT_EQ(bytesOf(aside + "-2"), bad);
    }
}

TEST_F(SaveSystemTest, AFileThatVanishesBeforeTheReadIsReported) {
    EXPECT_FALSE(SaveSystem::LoadPlayer());
    EXPECT_TRUE(logged("No File Found"));
}

}  // namespace
}  // namespace md
