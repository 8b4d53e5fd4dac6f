// Sound objects: played on activation, loops that follow their object's active state, one master
// volume, and silence (with no errors) when there is no sound device.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "support/EngineTest.h"

namespace md {
namespace {

class AudioTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        Log::setListener([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) complaints_.emplace_back(line);
        });
    }
    void TearDown() override {
        Engine::get().reset();
        Audio::setPlayListener(nullptr);
        Audio::setBeforeDecodeHook(nullptr);
        Audio::close();
        Assets::setOverlay("");
        Audio::setMasterVolume(1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        test::EngineTest::TearDown();
    }
    static AudioSource* source(const char* clip, bool loop, bool active = true) {
        // Fields first, then activation, as a scene or a template copy does it.
        GameObject* o = Engine::get().createObject(clip);
        o->SetActive(false);
        auto* s = o->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        o->SetActive(active);
        return s;
    }
    // Records every clip that starts from now on.
    void listen() {
        Audio::setPlayListener([this](std::string_view clip, float) { heard_.emplace_back(clip); });
    }
    std::vector<std::string> complaints_;
    std::vector<std::string> heard_;
};

TEST_F(AudioTest, WithoutADeviceEverythingPlaysSilentlyAndWithoutComplaint) {
    setenv("SDL_AUDIODRIVER", "md-no-such-driver", 1);
    EXPECT_FALSE(Audio::open(false));
    EXPECT_FALSE(Audio::available());

    AudioSource* shot = source("pistol", false);
    shot->Play();
    EXPECT_FALSE(shot->isPlaying());
    // A loop still follows its object's active state, so game logic sees the same thing.
    AudioSource* music = source("music_level", true, false);
    EXPECT_FALSE(music->isPlaying());
    music->gameObject()->SetActive(true);
    EXPECT_TRUE(music->isPlaying());
    music->gameObject()->SetActive(false);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(Audio::playOneShot("coin"), -1);
    frames(3);
    EXPECT_TRUE(complaints_.empty()) << complaints_.front();
}

TEST_F(AudioTest, SoundsPlayOnActivationAndLoopsStopWithTheirObject) {
    ASSERT_TRUE(Audio::open(true));  // the dummy driver: a device that plays nothing
    AudioSource* shot = source("pistol", false);
    EXPECT_TRUE(shot->isPlaying());  // playOnAwake
    AudioSource* loop = source("music_camp", true);
    EXPECT_TRUE(loop->isPlaying());
    loop->gameObject()->SetActive(false);
    EXPECT_FALSE(loop->isPlaying());
    loop->gameObject()->SetActive(true);
    EXPECT_TRUE(loop->isPlaying());
    Destroy(loop->gameObject());
    frames(1);

    // A missing clip is reported once, however often it is asked for.
    AudioSource* missing = source("no_such_sound", false);
    missing->Play();
    missing->Play();
    EXPECT_FALSE(missing->isPlaying());
    EXPECT_EQ(complaints_.size(), 1u);

    Audio::setMasterVolume(1.5f);
    EXPECT_FLOAT_EQ(Audio::masterVolume(), 1);
    Audio::setMasterVolume(-2);
    EXPECT_FLOAT_EQ(Audio::masterVolume(), 0);
    Audio::setMasterVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(Audio::masterVolume(), 0);
    Audio::setMasterVolume(0.4f);
    EXPECT_FLOAT_EQ(Audio::masterVolume(), 0.4f);
}

TEST_F(AudioTest, TheSameClipIsHeldBackForAMomentAndToAFewVoices) {
    ASSERT_TRUE(Audio::open(true));
    listen();
    // A volley in one frame: one sound, not three.
    for (int i = 0; i < 3; ++i) source("pistol", false);
    EXPECT_EQ(heard_, std::vector<std::string>{"pistol"});
    // Another clip is not held back by it.
    source("coin", false);
    EXPECT_EQ(heard_.size(), 2u);
    // Past the repeat gap of game time it plays again.
    frames(static_cast<int>(Audio::kRepeatGap / test::kFrame) + 1);
    source("pistol", false);
    EXPECT_EQ(heard_.size(), 3u);

    // A long clip started again and again, each time after the gap, keeps only a few voices.
    heard_.clear();
    for (int i = 0; i < Audio::kVoicesPerClip + 2; ++i) {
        Audio::playOneShot("music_level");
        frames(static_cast<int>(Audio::kRepeatGap / test::kFrame) + 1);
    }
    EXPECT_EQ(heard_.size(), static_cast<std::size_t>(Audio::kVoicesPerClip));
    // Loops are never held back: each source has its own.
    heard_.clear();
    source("laser", true);
    source("laser", true);
    EXPECT_EQ(heard_.size(), 2u);
}

TEST_F(AudioTest, AButtonPlaysItsClickSoundOnlyWhenItActs) {
    ASSERT_TRUE(Audio::open(true));
    listen();
    GameObject* o = Engine::get().createObject("OK");
    auto* b = o->AddComponent<Button>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    b->Press();  // no click sound set: silent
    EXPECT_TRUE(heard_.empty());
    b->clickSound = "click";
    frames(static_cast<int>(Audio::kRepeatGap / test::kFrame) + 1);
    b->Press();
    EXPECT_EQ(heard_, std::vector<std::string>{"click"});
    frames(static_cast<int>(Audio::kRepeatGap / test::kFrame) + 1);
    b->interactable = false;
    b->Press();
    EXPECT_EQ(heard_.size(), 1u);
    EXPECT_EQ(clicks, 2);
}

// Holds the decoding thread until released, so a test can look at a frame that comes before a
// clip is ready.
class DecoderGate {
  public:
    DecoderGate() {
        Audio::setBeforeDecodeHook([this](std::string_view) {
            std::unique_lock lock(m_);
            open_.wait(lock, [this] { return released_; });
        });
    }
    ~DecoderGate() { release(); }
    void release() {
        {
            std::lock_guard lock(m_);
            released_ = true;
        }
        open_.notify_all();
    }

  private:
    std::mutex m_;
    std::condition_variable open_;
    bool released_ = false;
};

TEST_F(AudioTest, ASceneLoadDecodesItsClipsOffTheFrameAndItsMusicStartsOnceDecoded) {
    ASSERT_TRUE(Audio::open(true));
    listen();
    // A template read before the scene and placed nowhere in it: what the scene's objects spawn.
    std::vector<GameObject*> roots;
    std::string errors;
    ASSERT_TRUE(SceneBuilder::buildSceneFromText(
        R"({"objects": [{"name": "Shot", "components": [{"type": "AudioSource", "clip": "rifle"}]}]})",
        "fixture", roots, errors))
        << errors;
    Resources::Add("test/Shot", roots[0]);
    Assets::setOverlay(std::string(MD_TEST_DIR) + "/engine/audio/clips");

    auto gate = std::make_unique<DecoderGate>();
    std::string error;
    ASSERT_TRUE(Engine::get().loadSceneNow("Clip Scene", &error)) << error;
    // The load returned with the decoder held: nothing of the scene was decoded on this thread,
    // and the music has not started, though it counts as playing.
    AudioSource* music = Engine::get().findObjectOfType<AudioSource>();
    ASSERT_EQ(music->gameObject()->name, "Music");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(heard_.empty());
    for (const char* clip : {"music_camp", "door_open", "coin", "rifle"}) {
        SCOPED_TRACE(clip);
        EXPECT_FALSE(Audio::clipReady(clip));
    }
    frames(2);
    EXPECT_TRUE(heard_.empty());

    gate->release();
    Audio::waitForClips();
    for (const char* clip : {"music_camp", "door_open", "coin", "rifle"}) {
        SCOPED_TRACE(clip);
        EXPECT_TRUE(Audio::clipReady(clip));
    }
    EXPECT_FALSE(Audio::clipReady("explosion"));  // in nothing the scene holds
    EXPECT_EQ(heard_, std::vector<std::string>{"music_camp"});
    frames(1);
    EXPECT_EQ(heard_.size(), 1u);  // started once, not again at the end of the frame
    EXPECT_TRUE(complaints_.empty()) << complaints_.front();
}

TEST_F(AudioTest, ALoopStoppedOrDestroyedBeforeItsClipArrivesNeverStarts) {
    ASSERT_TRUE(Audio::open(true));
    listen();
    auto gate = std::make_unique<DecoderGate>();
    Audio::preload("music_level");
    Audio::preload("laser");
    AudioSource* stopped = source("music_level", true);
    AudioSource* destroyed = source("laser", true);
    AudioSource* kept = source("music_level", true);
    EXPECT_TRUE(stopped->isPlaying());
    stopped->gameObject()->SetActive(false);
    EXPECT_FALSE(stopped->isPlaying());
    Destroy(destroyed->gameObject());
    frames(1);
    gate->release();
    Audio::waitForClips();
    frames(1);
    EXPECT_EQ(heard_, std::vector<std::string>{"music_level"});
    EXPECT_TRUE(kept->isPlaying());

    // A one-shot asked for while its clip is on its way waits for it and plays.
    heard_.clear();
    gate = std::make_unique<DecoderGate>();
    Audio::preload("coin");
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gate->release();
    });
    EXPECT_GE(Audio::playOneShot("coin"), 0);
    opener.join();
    EXPECT_EQ(heard_, std::vector<std::string>{"coin"});
}

}  // namespace
}  // namespace md
