// Saves written by the background writer: the frame hands over a copy of the record, the newest
// record wins when requests pile up, a read of the profile waits for what is on its way, and a
// failure is still reported on the main thread. The writer is held back on purpose (a gate in
// its before-write hook), so that every request below meets a busy writer.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/Engine.h"
#include "progression/CharTracker.h"
#include "progression/SaveSystem.h"
#include "support/GameTest.h"

namespace md {
namespace {

// Holds the writer before each write until opened; counts the writes.
class Gate {
  public:
    void hold() {
        std::unique_lock lock(m_);
        ++writes_;
        cv_.wait(lock, [this] { return open_; });
    }
    void open() {
        {
            std::lock_guard lock(m_);
            open_ = true;
        }
        cv_.notify_all();
    }
    int writes() {
        std::lock_guard lock(m_);
        return writes_;
    }
    // Waits until the writer sits at the gate with its first record.
    void waitForWriter() {
        for (int i = 0; i < 2000 && writes() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

  private:
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = false;
    int writes_ = 0;
};

class SaveWriterTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        SaveSystem::setBeforeWriteForTests([this] { gate_.hold(); });
        SaveSystem::startWriter();
    }
    void TearDown() override {
        gate_.open();
        SaveSystem::stopWriter();
        SaveSystem::setBeforeWriteForTests(nullptr);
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
    static std::optional<PlayerData> onDisk() {
        return SaveSystem::readFile(SaveSystem::path(), nullptr);
    }
    Gate gate_;
};

TEST_F(SaveWriterTest, TheFrameGoesOnAndTheNewestRecordWinsWithAtMostOneWriteBehindIt) {
    CharTracker* p = createProfile();
    p->currentGems = 1;
    SaveSystem::RequestSave(*p);
    gate_.waitForWriter();
    ASSERT_EQ(gate_.writes(), 1);
    for (int gems = 2; gems <= 6; ++gems) {
        p->currentGems = gems;
        SaveSystem::RequestSave(*p);
    }
    // The requests returned while the writer was held: nothing is on disk yet.
    EXPECT_FALSE(onDisk());

    gate_.open();
    SaveSystem::flush();
    auto data = onDisk();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->gems, 6);
    EXPECT_EQ(gate_.writes(), 2) << "the five waiting records were one write";
    // The write before the last one still became the backup.
    auto backup = SaveSystem::readFile(SaveSystem::backupPath(), nullptr);
    ASSERT_TRUE(backup);
    EXPECT_EQ(backup->gems, 1);
}

TEST_F(SaveWriterTest, TheRecordIsTakenAtTheRequestNotWhenTheWriterGetsToIt) {
    CharTracker* p = createProfile();
    p->currentGems = 1;
    SaveSystem::RequestSave(*p);
    gate_.waitForWriter();
    p->currentGems = 2;
    p->unlockedGuns->set(1, 1);
    SaveSystem::RequestSave(*p);
    // Changed after the last request: the writer must not see it.
    p->currentGems = 99;
    p->unlockedGuns->set(2, 1);
    gate_.open();
    SaveSystem::flush();
    auto data = onDisk();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->gems, 2);
    ASSERT_TRUE(data->gunCodes);
    ASSERT_EQ(data->gunCodes->size(), 3u);
    EXPECT_EQ((*data->gunCodes)[1], 1);
    EXPECT_EQ((*data->gunCodes)[2], 0);
}

TEST_F(SaveWriterTest, ReadingTheProfileWaitsForTheSaveOnItsWay) {
    CharTracker* p = createProfile();
    p->currentGems = 7;
    SaveSystem::RequestSave(*p);
    gate_.waitForWriter();
    Engine::get().reset();
    // The next scene's profile reads the file while the writer is still held; the gate opens
    // from another thread a little later, as a slow disk would finish.
    std::thread opener([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gate_.open();
    });
    CharTracker* next = createProfile();
    opener.join();
    EXPECT_EQ(next->currentGems, 7);
}

TEST_F(SaveWriterTest, AFailedBackgroundSaveIsReportedOnTheMainThread) {
    std::filesystem::create_directory(SaveSystem::path());
    CharTracker* p = createProfile();
    p->currentGems = 3;
    SaveSystem::RequestSave(*p);
    gate_.open();
    SaveSystem::flush();
    EXPECT_EQ(SaveSystem::failedSaves(), 1);
    EXPECT_TRUE(logged("Not saved"));
}

}  // namespace
}  // namespace md
