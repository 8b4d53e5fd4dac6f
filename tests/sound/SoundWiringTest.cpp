// The game's sounds as the templates wire them: what a gun's muzzle flash, a bullet's impacts, an
// enemy's hits, death and attack, the HUD's buttons and the music carriers play, heard through
// the audio engine on the dummy driver; and the master volume setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "enemies/EnemyController.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Files.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "player/PlayerController.h"
#include "support/GameTest.h"
#include "ui/SoundManager.h"
#include "weapons/Gun.h"
#include "weapons/PlayerBullet.h"

namespace md {
namespace {

class SoundWiringTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        ASSERT_TRUE(Audio::open(true));
        Audio::setPlayListener([this](std::string_view clip, float) { heard_.emplace_back(clip); });
    }
    void TearDown() override {
        Audio::setPlayListener(nullptr);
        test::GameTest::TearDown();
        Audio::close();
    }
    // What spawning a template plays in its first frame.
    std::vector<std::string> spawn(GameObject* tmpl) {
        heard_.clear();
        EXPECT_NE(tmpl, nullptr);
        if (tmpl) Instantiate(tmpl, Vec3{0, 0, 0});
        frames(1);
        return heard_;
    }
    static GameObject* load(const std::string& path) {
        GameObject* t = Resources::Load(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
    std::vector<std::string> heard_;
};

using Clips = std::vector<std::string>;

TEST_F(SoundWiringTest, EachGunFamilyFiresWithItsOwnSound) {
    const struct {
        const char* gun;
        const char* clip;
    } cases[] = {{"Pistol", "pistol"},
                 {"TwinPistols", "pistol"},
                 {"Revolver", "revolver"},
                 {"Rifle", "rifle"},
                 {"SMG", "rifle"},
                 {"BurstRifle", "burst"},
                 {"Shotgun", "shotgun"},
                 {"ChargeCannon", "charged_shot"},
                 {"RocketLauncher", "rocket"},
                 {"IceGun", "ice"},
                 {"BoomerangLauncher", "boomerang"},
                 {"Flamethrower", "flame"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gun);
        GameObject* t = load(std::string("prefabs/Guns/") + c.gun);
        Gun* g = t ? t->GetComponent<Gun>() : nullptr;
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(spawn(g->muzzleFlash.get()), Clips{c.clip});
        frames(10);  // past the repeat gap before the next family
    }
}

TEST_F(SoundWiringTest, ABeamHumsExactlyWhileItLasts) {
    GameObject* t = load("prefabs/Guns/LaserGun");
    Gun* g = t ? t->GetComponent<Gun>() : nullptr;
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(spawn(g->muzzleFlash.get()).empty());  // the flash itself is silent
    GameObject* beam = Instantiate(g->bulletFire.get(), Vec3{0, 0, 0});
    ASSERT_NE(beam, nullptr);
    auto* hum = beam->GetComponent<AudioSource>();
    ASSERT_NE(hum, nullptr);
    EXPECT_EQ(hum->clip, "laser");
    EXPECT_TRUE(hum->loop);
    EXPECT_TRUE(hum->isPlaying());
    Ref<AudioSource> alive(hum);
    frames(60);  // the beam's life is well under a second
    EXPECT_EQ(alive.get(), nullptr);
}

TEST_F(SoundWiringTest, BulletsSoundOnWhatTheyHit) {
    const struct {
        const char* bullet;
        Clips impact, dirt;
    } cases[] = {{"Round", {"bullet_hit_wall"}, {"bullet_hit_dirt"}},
                 {"Tracer", {"bullet_hit_wall"}, {"bullet_hit_dirt"}},
                 {"Rocket", {"explosion"}, {"bullet_hit_dirt"}},
                 // a beam touches on every physics step: seen, not heard
                 {"Laser", {}, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bullet);
        GameObject* t = load(std::string("prefabs/Bullets/") + c.bullet);
        PlayerBullet* b = t ? t->GetComponent<PlayerBullet>() : nullptr;
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(spawn(b->impactEffect.get()), c.impact);
        frames(10);
        EXPECT_EQ(spawn(b->impactDirtEffect.get()), c.dirt);
        frames(10);
    }
}

TEST_F(SoundWiringTest, EnemiesSoundWhenHitWhenKilledAndWhenTheyShoot) {
    // Blood thwacks on a hit, except a slime's, which is also the trail it leaves as it moves.
    const struct {
        const char* kind;
        Clips heard;  // sorted
    } cases[] = {{"Bat", {"bullet_hit_enemy", "enemy_death_1"}},
                 {"Beetle", {"bullet_hit_enemy", "enemy_death_3"}},
                 {"Slime", {"slime_squish"}},
                 {"Barrel", {"bullet_hit_enemy", "explosion"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        GameObject* e = Instantiate(load(std::string("prefabs/Enemies/") + c.kind), Vec3{0, 0, 0});
        frames(1);
        auto* ec = e->GetComponent<EnemyController>();
        ASSERT_NE(ec, nullptr);
        heard_.clear();
        ec->DamageEnemy(ec->health + 1);
        frames(1);
        std::sort(heard_.begin(), heard_.end());
        EXPECT_EQ(heard_, c.heard);
        frames(90);  // the remains are cleared
    }

    // A shooter's attack animation plays its shot, once per attack.
    GameObject* skeleton = Instantiate(load("prefabs/Enemies/Skeleton"), Vec3{0, 0, 0});
    frames(1);
    auto* anim = skeleton->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    for (int attack = 0; attack < 2; ++attack) {
        heard_.clear();
        anim->SetTrigger("Firing");
        frames(3);
        EXPECT_EQ(heard_, Clips{"enemy_shoot"});
        frames(40);  // the attack is over
        EXPECT_EQ(heard_.size(), 1u);
    }
}

TEST_F(SoundWiringTest, AHitOnEveryFrameSoundsOnlyAFewTimesASecond) {
    // A beam held on an enemy bleeds it on every physics step.
    GameObject* blood = load("prefabs/Enemies/Shared/BloodRedHit");
    heard_.clear();
    for (int i = 0; i < 60; ++i) {
        Instantiate(blood, Vec3{0, 0, 0});
        frames(1);
    }
    EXPECT_GT(heard_.size(), 3u);
    EXPECT_LT(heard_.size(), 10u);  // not 60, nor the 20 the general repeat gap allows
}

TEST_F(SoundWiringTest, EveryWiredClipExistsAndTheMenuButtonsClick) {
    // A misspelt clip is only a log line at run time: catch it here, for every template.
    for (GameObject* t : Resources::LoadAll("prefabs/")) {
        for (AudioSource* a : t->GetComponentsInChildren<AudioSource>(true)) {
            EXPECT_TRUE(files::exists(Assets::root() + "/sounds/" + a->clip + ".wav"))
                << t->name << ": " << a->clip;
        }
        for (Button* b : t->GetComponentsInChildren<Button>(true)) {
            if (!b->clickSound.empty()) {
                EXPECT_TRUE(files::exists(Assets::root() + "/sounds/" + b->clickSound + ".wav"))
                    << t->name << ": " << b->clickSound;
            }
        }
    }
    GameObject* hud = load("prefabs/UI/HUD");
    ASSERT_NE(hud, nullptr);
    const struct {
        const char* path;
        const char* sound;
    } cases[] = {{"Pause Button", "pause"},
                 {"Pause Menu/Window/Quit", "click"},
                 {"Pause Menu/Window/Resume", "back"},
                 {"Death Screen/Window/Revive Gems 1", "confirm"},
                 {"Fire Button", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Transform* found = nullptr;
        for (Button* b : hud->GetComponentsInChildren<Button>(true))
            if (b->gameObject()->path().size() >= std::string(c.path).size() &&
                b->gameObject()->path().ends_with(c.path))
                found = &b->gameObject()->transform();
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->gameObject()->GetComponent<Button>()->clickSound, c.sound);
    }
}

TEST_F(SoundWiringTest, TheDashSoundPlaysFromTheAvatarsSoundField) {
    GameObject* avatar = Engine::get().createObject("Player");
    avatar->SetActive(false);
    auto* pc = avatar->AddComponent<PlayerController>();
    pc->sound1 = load("prefabs/Sounds/Dash");
    avatar->SetActive(true);
    frames(1);
    heard_.clear();
    pc->playSound1();  // the dash animation's event
    EXPECT_EQ(heard_, Clips{"dash"});
    frames(60);  // the carrier goes once the whoosh is over
    EXPECT_EQ(Engine::get().findObjectOfType<AudioSource>(true), nullptr);
}

TEST_F(SoundWiringTest, TheMusicLoopsWhileItsCarrierIsActive) {
    for (const char* music : {"Music Level", "Music Camp"}) {
        SCOPED_TRACE(music);
        GameObject* m = Instantiate(load(std::string("prefabs/Sounds/") + music), Vec3{0, 0, 0});
        auto* a = m->GetComponent<AudioSource>();
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->loop);
        frames(120);
        EXPECT_TRUE(a->isPlaying());
        m->SetActive(false);
        EXPECT_FALSE(a->isPlaying());
    }
}

}  // namespace
}  // namespace md

namespace md {
namespace {

// The master volume: stored under "volume", shown on the settings slider, applied when it moves.
class VolumeSettingTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        Settings::shared().deleteKey("volume");
        Audio::setMasterVolume(1);
    }
    void TearDown() override {
        Settings::shared().deleteKey("volume");
        Audio::setMasterVolume(1);
        test::GameTest::TearDown();
    }
    Slider* openPanel() {
        useTestAssets("sound/assets");
        std::string error;
        EXPECT_TRUE(Engine::get().loadSceneNow("Volume", &error)) << error;
        frames(1);
        return Engine::get().findObjectOfType<Slider>();
    }
};

TEST_F(VolumeSettingTest, TheFirstStartStoresFullVolume) {
    Slider* slider = openPanel();
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(Settings::shared().hasKey("volume"));
    EXPECT_FLOAT_EQ(Settings::shared().getFloat("volume"), 1);
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_FLOAT_EQ(Audio::masterVolume(), 1);
}

TEST_F(VolumeSettingTest, TheStoredVolumeIsShownAppliedAndAMoveIsKept) {
    Settings::shared().setFloat("volume", 0.3f);
    Slider* slider = openPanel();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    EXPECT_FLOAT_EQ(Audio::masterVolume(), 0.3f);
    slider->setValue(0.75f);
    EXPECT_FLOAT_EQ(Audio::masterVolume(), 0.75f);
    EXPECT_FLOAT_EQ(Settings::shared().getFloat("volume"), 0.75f);
    EXPECT_TRUE(
        Settings::shared().isDirty());  // written by the frame loop at the next scene change
}

}  // namespace
}  // namespace md
