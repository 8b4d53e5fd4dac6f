// The save file under failure: a save never leaves a half-written profile, the previous profile
// is kept as a backup, and a profile that cannot be read is restored from the backup or moved
// aside, never overwritten.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/ui/Notice.h"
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

TEST_F(SaveSystemTest, WhateverCannotBeReadIsMovedAsideBeforeTheBackupIsUsed) {
    struct Case {
        const char* name;
        // Puts something unreadable where the profile was; false when it cannot here.
        bool (*damage)(const std::string& file);
        const char* logged;
    };
    const Case cases[] = {
        {"truncated",
         [](const std::string& f) {
             write(f, bytesOf(f).substr(0, 100));
             return true;
         },
         "The profile cannot be read"},
        {"empty",
         [](const std::string& f) {
             write(f, "");
             return true;
         },
         "The profile cannot be read"},
        // An intact profile the game may not open: its bytes must survive whole.
        {"no permission",
         [](const std::string& f) { return ::geteuid() != 0 && ::chmod(f.c_str(), 0) == 0; },
         "The profile cannot be read"},
        {"dangling link",
         [](const std::string& f) {
             fs::remove(f);
             return ::symlink("gone.data", f.c_str()) == 0;
         },
         "is a symbolic link to gone.data, which does not exist"},
        {"pipe",
         [](const std::string& f) {
             fs::remove(f);
             return ::mkfifo(f.c_str(), 0600) == 0;
         },
         "is a FIFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::get().reset();
        for (const std::string& f : filesIn(dataDir())) fs::remove(dataFile(f));
        DateTime::setNowForTests(DateTime::parse("2026-01-02 03:04:05"));
        saveGems(300);
        saveGems(347);
        const std::string file = SaveSystem::path();
        const std::string good = bytesOf(file);
        if (!c.damage(file)) {
            std::cout << "skipped: " << c.name << " cannot be made here\n";
            continue;
        }
        const std::string damaged = bytesOf(file);
        Engine::get().reset();
        clearLog();

        CharTracker* p = createProfile();
        EXPECT_EQ(p->currentGems, 300) << "restored from the backup";
        EXPECT_TRUE(logged(c.logged));
        EXPECT_TRUE(logged("restored from its backup"));
        const std::string aside = file + ".unreadable-20260102T030405Z";
        EXPECT_TRUE(logged("moved aside to " + aside));
        EXPECT_EQ(files::kindOf(file), files::Kind::Missing) << "out of the next save's way";
        EXPECT_TRUE(fs::exists(fs::symlink_status(aside)));

        p->currentGems = 301;
        p->SavePlayer();
        EXPECT_EQ(gemsIn(file), 301);
        EXPECT_EQ(gemsIn(SaveSystem::backupPath()), 300);
        // What was moved aside is what stood there, untouched by the save.
        if (std::string(c.name) == "dangling link") {
            EXPECT_EQ(fs::read_symlink(aside), "gone.data");
        } else if (std::string(c.name) == "pipe") {
            EXPECT_TRUE(fs::is_fifo(aside));
        } else if (std::string(c.name) == "no permission") {
            ::chmod(aside.c_str(), 0644);
            EXPECT_EQ(bytesOf(aside), good);
            EXPECT_EQ(gemsIn(aside), 347);
        } else {
            EXPECT_EQ(bytesOf(aside), damaged);
        }
    }
}

TEST_F(SaveSystemTest, WhenSavingCannotWorkThePlayerIsToldOnceAndAgainWhenThatChanges) {
    saveGems(5);
    saveGems(6);
    // A folder in the profile's place: it is not the game's to move, so nothing can be saved.
    fs::remove(SaveSystem::path());
    fs::create_directory(SaveSystem::path());
    Engine::get().reset();
    SaveSystem::resetSession();
    CharTracker* p = createProfile();
    EXPECT_EQ(p->currentGems, 5);
    EXPECT_TRUE(logged("is a folder, not a file; it is left where it is"));
    EXPECT_TRUE(files::isDirectory(SaveSystem::path()));

    struct Step {
        bool folder;  // a folder stands in the profile's place
        int notices;  // shown so far
        const char* shows;
    };
    const std::string cannot = std::string(SaveSystem::kCannotSave) + "cannot write " +
                               SaveSystem::path() + ": a folder of that name is in the way" +
                               "\nSave folder: " + dataDir();
    const Step steps[] = {
        {true, 1, cannot.c_str()},            // the first failure
        {true, 1, cannot.c_str()},            // the same failure again: nothing new to say
        {false, 2, SaveSystem::kSavedAgain},  // saving works again
        {false, 2, SaveSystem::kSavedAgain},
        {true, 3, cannot.c_str()},  // a failure after a success
    };
    int failures = 0;
    for (const Step& s : steps) {
        if (s.folder && !files::isDirectory(SaveSystem::path())) {
            fs::remove(SaveSystem::path());
            fs::create_directory(SaveSystem::path());
        } else if (!s.folder && files::isDirectory(SaveSystem::path())) {
            fs::remove(SaveSystem::path());
        }
        p->currentGems += 1;
        EXPECT_EQ(SaveSystem::SaveProgress(*p), !s.folder);
        failures += s.folder;
        EXPECT_EQ(Notice::shownCount(), s.notices);
        EXPECT_EQ(Notice::current(), s.shows);
    }
    EXPECT_EQ(SaveSystem::failedSaves(), failures);
    // The backup is the profile the last good save replaced; the notice goes after a while.
    EXPECT_EQ(gemsIn(SaveSystem::backupPath()), 8);
    frames(static_cast<int>(Notice::kDefaultSeconds * 60) + 1);
    EXPECT_EQ(Notice::current(), "");
}

TEST_F(SaveSystemTest, AFileThatVanishesBeforeTheReadIsReported) {
    EXPECT_FALSE(SaveSystem::LoadPlayer());
    EXPECT_TRUE(logged("No File Found"));
}

}  // namespace
}  // namespace md
