// Sound objects: played on activation, loops that follow their object's active state, one master
// volume, and silence (with no errors) when there is no sound device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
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
        Audio::close();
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
    std::vector<std::string> complaints_;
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

}  // namespace
}  // namespace md
