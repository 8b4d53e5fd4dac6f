// The title menu through the shipped title scene: what a first launch writes and asks, what a
// stored language selects, the damaged settings a hand-edited file may hold, where Start leads,
// the loading bar, and labels fitted to Japanese and back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/localization/Localization.h"
#include "engine/platform/Settings.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "progression/CharTracker.h"
#include "support/GameTest.h"
#include "support/Player.h"
#include "ui/GameSettings.h"
#include "ui/LoadingController.h"
#include "ui/MainMenu.h"
#include "ui/SettingsPanel.h"
#include "ui/TextSpacing.h"

namespace md {
namespace {

using test::press;
using test::reach;
using test::shown;
using test::step;

constexpr const char* kWindow = "/Language/Language Window";

class TitleMenuTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        forget();
        Localization::shared().selectLocale(0);
    }
    void TearDown() override {
        forget();
        Localization::shared().selectLocale(0);
        Audio::setMasterVolume(1);
        test::GameTest::TearDown();
    }
    // The settings store outlives a test; every case starts from a first launch.
    static void forget() {
        Settings& s = Settings::shared();
        for (const char* key :
             {GameSettings::kLangCode, GameSettings::kVolume, GameSettings::kMusicVolume,
              GameSettings::kEffectsVolume, GameSettings::kScreenShake, GameSettings::kHitFlash,
              GameSettings::kFrameCap})
            s.deleteKey(key);
    }
    static void title() {
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow("Title Scene", &error)) << error;
        step();
    }
};

TEST_F(TitleMenuTest, AFirstLaunchWritesItsSettingsAndAsksForTheLanguage) {
    ASSERT_NO_FATAL_FAILURE(title());
    Settings& s = Settings::shared();
    ASSERT_TRUE(s.hasKey("langCode") && s.hasKey("volume"));
    EXPECT_EQ(s.getInt("langCode", -1), 0);
    EXPECT_EQ(s.getFloat("volume", -1), 1);
    EXPECT_TRUE(shown(kWindow));
    EXPECT_FALSE(MainMenu::instance->starting()) << "Start must wait for the language";
    test::tap("e");
    EXPECT_FALSE(MainMenu::instance->starting()) << "the start button went off behind the window";

    ASSERT_TRUE(press(kWindow + std::string("/Frame/Korean")));
    EXPECT_FALSE(shown(kWindow));
    EXPECT_EQ(s.getInt("langCode"), 3);
    EXPECT_EQ(Localization::shared().selectedLocale().code, "ko");
    // The language button asks again; the choice is kept for the next start.
    ASSERT_TRUE(press("/Canvas/Language Button"));
    ASSERT_TRUE(shown(kWindow));
    ASSERT_TRUE(press(kWindow + std::string("/Frame/Japanese")));
    EXPECT_EQ(s.getInt("langCode"), 2);
    Localization::shared().selectLocale(0);
    ASSERT_NO_FATAL_FAILURE(title());
    EXPECT_FALSE(shown(kWindow));
    EXPECT_EQ(Localization::shared().selectedLocale().code, "ja");
}

// A stored language is selected at start without asking; a code outside 0 to 3 (a damaged or
// hand-edited file) counts as none chosen, so the locale list is never read past its end and
// the player chooses again.
TEST_F(TitleMenuTest, AStoredLanguageIsSelectedAndADamagedOneIsAskedAgain) {
    const struct {
        nlohmann::json stored;
        int langCode;
        bool asks;
        const char* locale;  // after the start, from English
    } cases[] = {
        {1, 1, false, "en"}, {2, 2, false, "ja"},    {3, 3, false, "ko"},
        {0, 0, true, "en"},  {4, 0, true, "en"},     {99, 0, true, "en"},
        {-1, 0, true, "en"}, {"two", 0, true, "en"}, {2.5, 0, true, "en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        Localization::shared().selectLocale(0);
        if (c.stored.is_number_integer())
            Settings::shared().setInt("langCode", c.stored.get<int>());
        else if (c.stored.is_number())
            Settings::shared().setFloat("langCode", c.stored.get<float>());
        else
            Settings::shared().setString("langCode", c.stored.get<std::string>());
        ASSERT_NO_FATAL_FAILURE(title());
        EXPECT_EQ(MainMenu::instance->langCode, c.langCode);
        EXPECT_EQ(shown(kWindow), c.asks);
        EXPECT_EQ(Localization::shared().selectedLocale().code, c.locale);
        EXPECT_EQ(GameSettings::langCode(), c.langCode);
    }
}

// What reaches the mixer from a stored "volume": clamped into 0..1, and a value that is no
// number plays at full volume rather than silently or out of range.
TEST_F(TitleMenuTest, ADamagedVolumeIsClampedBeforeItReachesTheMixer) {
    const struct {
        float stored;
        float played;
    } cases[] = {{0.3f, 0.3f}, {0, 0}, {1, 1}, {-2, 0}, {7, 1}, {3e38f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Settings::shared().setFloat("volume", c.stored);
        Audio::setMasterVolume(0.55f);
        ASSERT_NO_FATAL_FAILURE(title());
        auto* panel = Engine::get().findObjectOfType<SettingsPanel>(true);
        ASSERT_TRUE(panel);
        panel->Open();
        const auto* slider = test::find("/Settings Panel/Window/Frame/Rows/Volume/Slider");
        EXPECT_FLOAT_EQ(slider->GetComponent<Slider>()->value(), c.played);
        // What the start of the game puts into the mixer.
        GameSettings::applyAudio();
        EXPECT_FLOAT_EQ(Audio::masterVolume(), c.played);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(GameSettings::sanitizeVolume(nan), 1);
    EXPECT_EQ(GameSettings::sanitizeVolume(inf), 1);
    EXPECT_EQ(GameSettings::sanitizeVolume(-inf), 1);
    GameSettings::setVolume(GameSettings::kMusicVolume, nan);
    EXPECT_EQ(GameSettings::volume(GameSettings::kMusicVolume), 1);
}

// Start fades to black and, two seconds on, leads a new player into the opening cutscene and a
// player who has finished the tutorial through the loading screen into the camp; a second press
// during the fade loads nothing more.
TEST_F(TitleMenuTest, StartLeadsANewPlayerToTheCutsceneAndOthersToTheCamp) {
    for (int done : {0, 1}) {
        SCOPED_TRACE(done);
        Settings::shared().setInt("langCode", 1);
        ASSERT_NO_FATAL_FAILURE(title());
        CharTracker::instance->tutorialCode = done;
        const auto loadsBefore = Engine::get().sceneLoadCount();
        test::tap("e");
        ASSERT_TRUE(MainMenu::instance->starting());
        test::seconds(1);
        test::tap("e");
        EXPECT_EQ(Engine::get().activeSceneName(), "Title Scene") << "left before the fade";
        ASSERT_TRUE(reach(done ? "Loading" : "Cutscene1", 2));
        EXPECT_EQ(Engine::get().sceneLoadCount(), loadsBefore + 1);
        if (done) {
            EXPECT_TRUE(reach("0", 5)) << "the loading screen did not lead to the camp";
        }
    }
}

TEST_F(TitleMenuTest, TheLoadingBarIsFullAtNinetyPercent) {
    const struct {
        float progress, fill;
    } cases[] = {{0, 0}, {0.45f, 0.5f}, {0.9f, 1}, {1, 1}, {-0.2f, 0}, {2, 1}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(LoadingController::fillFor(c.progress), c.fill) << c.progress;
}

// A large gun name fitted to Japanese: 20 smaller and 5 higher, once however many frames pass;
// English puts it back as designed.
TEST_F(TitleMenuTest, AJapaneseLabelShrinksOnceAndEnglishUndoesIt) {
    GameObject* canvas = Engine::get().createObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* o = Engine::get().createObject("Gun Name", &canvas->transform());
    auto* rect = o->AddComponent<RectTransform>();
    rect->setAnchoredPosition({0, 40});
    auto* label = o->AddComponent<Text>();
    label->fontSize = 80;
    auto* spacing = o->AddComponent<TextSpacing>();
    spacing->gunsJP = true;
    spacing->resize = true;
    frames(1);
    EXPECT_EQ(label->fontSize, 80);
    Localization::shared().selectLocale(1);
    frames(3);
    EXPECT_EQ(label->fontSize, 60);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 45);
    EXPECT_FLOAT_EQ(label->lineSpacing, 1.2f);
    EXPECT_EQ(label->resizeTextMaxSize, 90);
    Localization::shared().selectLocale(0);
    frames(1);
    EXPECT_EQ(label->fontSize, 80);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 40);
    EXPECT_FLOAT_EQ(label->lineSpacing, 1);
    Localization::shared().selectLocale(1);
    frames(2);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 45) << "the raise piled up over the switches";
}

// The settings panel stores every change and puts it into effect at once.
TEST_F(TitleMenuTest, TheSettingsPanelStoresAndAppliesAtOnce) {
    Settings::shared().setInt("langCode", 1);
    ASSERT_NO_FATAL_FAILURE(title());
    ASSERT_TRUE(press("/Canvas/Settings Button"));
    const std::string rows = "/Settings Panel/Window/Frame/Rows/";
    ASSERT_TRUE(shown(rows + "Music"));
    auto* music = test::find(rows + "Music/Slider")->GetComponent<Slider>();
    music->setValue(0.25f);
    EXPECT_FLOAT_EQ(Settings::shared().getFloat("musicVolume"), 0.25f);
    EXPECT_FLOAT_EQ(Audio::groupVolume(Audio::Group::Music), 0.25f);
    EXPECT_FLOAT_EQ(Audio::groupVolume(Audio::Group::Effects), 1);

    ASSERT_TRUE(press(rows + "Screen shake/Value"));
    EXPECT_FALSE(GameSettings::screenShake());
    ASSERT_TRUE(press(rows + "Hit flash/Value"));
    EXPECT_FALSE(GameSettings::hitFlash());
    ASSERT_TRUE(press(rows + "Frame cap/Value"));
    EXPECT_EQ(Settings::shared().getInt("frameCap"), 30);
    EXPECT_EQ(Screen::frameCap(), 30);
    ASSERT_TRUE(press(rows + "Language/Value"));
    EXPECT_EQ(Settings::shared().getInt("langCode"), 2);
    EXPECT_EQ(Localization::shared().selectedLocale().code, "ja");
    const Text* value = test::find(rows + "Screen shake/Value/Label")->GetComponent<Text>();
    EXPECT_EQ(value->text, "オフ") << "the panel's values follow the language";
    ASSERT_TRUE(press(rows + "Frame cap/Value"));
    EXPECT_EQ(Screen::frameCap(), 60);
    ASSERT_TRUE(press("/Settings Panel/Window/Frame/Close"));
    EXPECT_FALSE(shown(rows + "Music"));
    Audio::setGroupVolume(Audio::Group::Music, 1);
}

}  // namespace
}  // namespace md
