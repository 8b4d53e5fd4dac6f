// The HUD's own behaviours: the scene-start fade and the touch controls, pause and quit, the
// grenade, the revive offer, and the rewarded-advertisement paths through the offline service.
#include "ui/UIController.h"

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/MainQueue.h"
#include "engine/platform/services/OfflineAdvertising.h"
#include "engine/platform/services/Services.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "progression/CharTracker.h"
#include "progression/SaveSystem.h"
#include "run/LevelManager.h"
#include "services/AdsManager.h"
#include "services/GoogleSaveManager.h"
#include "services/Leaderboards.h"
#include "support/GameTest.h"
#include "ui/AdPanelView.h"

namespace md {
namespace {

// Drives the HUD controller through whole scenes and judges it by what it leaves behind: open
// windows, the stick's position, the time scale, gems and the player's state. SetUp installs an
// offline advertising service and keeps a pointer to it, so a test can change how ads load or
// open. start() resets the engine, loads a scene, lets the test adjust the session and the player,
// and then runs the first frame; it renews the session, player and ui pointers each time. Tests
// that depend on the controls call finishFade() first, because the scene-start fade hides and
// returns them.
class UIControllerTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        useTestAssets("ui/assets");
        // Drops callbacks still queued from earlier, which would otherwise run in the middle of
        // this test.
        MainQueue::clear();
        services::AdvertisingConfig config;
        config.callbackDelay = 0;
        // Half a second is 30 frames at the 60 a second these tests count with: frames(2) is still
        // inside an ad's countdown, frames(60) is well past it.
        config.countdownSeconds = 0.5;
        auto ads = std::make_unique<services::OfflineAdvertising>(config);
        // The plain pointer is taken before the move, since the unique_ptr is empty afterwards. It
        // does not own the service and must not be used after uninstall().
        this->ads = ads.get();
        services::install(nullptr, nullptr, std::move(ads));
    }
    void TearDown() override {
        // The game is taken down while the services are still installed; the queue is cleared
        // last, so nothing posted on the way out is left for the next test.
        test::GameTest::TearDown();
        services::uninstall();
        MainQueue::clear();
    }

    // Loads a scene; `before` sets the session and the player up before the start hooks run.
    UIController* start(const std::string& scene,
                        const std::function<void(LevelManager&, PlayerController&)>& before = {}) {
        Engine::get().reset();  // a fresh player for every case (the player outlives loads)
        std::string error;
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(Engine::get().loadSceneNow(scene, &error)) << error;
        session = Engine::get().findObjectOfType<LevelManager>(true);
        // Set by hand before the first frame, so the callback and the start hooks work with this
        // scene's session.
        LevelManager::instance = session;
        player = PlayerController::instance.get();
        // Must come before the first frame: the start hooks read values such as isCamp and
        // reviveCount, and a later change would miss them.
        if (before) before(*session, *player);
        frames(1);
        return ui = UIController::instance.get();
    }
    // Matches the whole path, such as "/HUD/Dash", and passes over empty slots and objects already
    // marked for destruction. Gives null when nothing matches.
    static GameObject* find(const std::string& path) {
        for (GameObject* o : Engine::get().objects())
            if (o && !o->pendingDestroy() && o->path() == path) return o;
        return nullptr;
    }
    // The name must exist in the HUD, since the result of find() is used directly. Only the
    // object's own active flag counts, not its parents' and not whether its Image is enabled.
    static bool shown(const std::string& name) { return find("/HUD/" + name)->activeSelf(); }
    // The sign tells the state: 150 when the stick is in place, -850 when it is parked off to the
    // side.
    float stickX() const {
        return ui->joyStick->gameObject()->GetComponent<RectTransform>()->anchoredPosition().x;
    }
    float fadeAlpha() const { return ui->fadeScreen->color.a; }
    // Runs frames until the scene-start fade is over (or a generous limit).
    void finishFade() {
        for (int i = 0; i < 600 && ui->fadeOutBlack; ++i) frames(1);
        ASSERT_FALSE(ui->fadeOutBlack);
    }

    // A window of the camp's panels, made in code (the test HUD has only a level's windows).
    static GameObject* window(const char* name, bool open) {
        GameObject* o = Engine::get().createObject(name);
        o->SetActive(open);
        return o;
    }
    // Counts live objects of this name, inactive ones included; templates are left out because
    // they are not in the scene.
    static int copiesOf(const char* name) {
        int n = 0;
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && !o->pendingDestroy() && o->name == name) ++n;
        return n;
    }

    services::OfflineAdvertising* ads = nullptr;
    LevelManager* session = nullptr;
    PlayerController* player = nullptr;
    UIController* ui = nullptr;
};

TEST_F(UIControllerTest, TheSceneStartFadeHidesAndReturnsTheControlsByScene) {
    struct Case {
        const char* scene;
        bool camp, cutscene, selectionScreen;
        bool hiddenWhileBlack;  // the fade hides the controls
        bool shownAfter;        // the fade brings them back
    } cases[] = {
        {"Level", false, false, false, true, true},
        {"Level", true, false, true, true, false},  // the camp leaves them to the selection screen
        {"Level", true, false, false, true, true},  // a camp without one shows them (pause too)
        {"Tutorial", false, false, false, false, false},
        {"Level", false, true, false, false, true},  // a cutscene does not hide, but still shows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.camp ? " camp" : "") +
                     (c.cutscene ? " cutscene" : "") +
                     (c.selectionScreen ? " with the selection screen" : ""));
        start(c.scene, [&](LevelManager& s, PlayerController&) {
            s.isCamp = c.camp;
            s.isCutscene = c.cutscene;
            // Goes through UIController::instance, because the ui member is assigned only when
            // start() returns and still points at the previous case's HUD here.
            if (c.selectionScreen) UIController::instance->selectScreen = window("Select", true);
        });
        EXPECT_TRUE(ui->fadeOutBlack);
        EXPECT_EQ(shown("Pause Button"), !c.hiddenWhileBlack);
        // Compares two truths, so one line covers both kinds of case: a negative x is required
        // where the fade hides the controls and forbidden where it does not.
        EXPECT_EQ(stickX() < 0, c.hiddenWhileBlack) << "the stick is parked, not hidden";
        EXPECT_FLOAT_EQ(fadeAlpha(), 1) << "black for the whole countdown";

        // Hidden by someone else, so that the end of the fade shows whether it brings them back.
        ui->DisableButtons();
        finishFade();
        EXPECT_EQ(shown("Pause Button"), c.shownAfter);
        EXPECT_EQ(stickX() > 0, c.shownAfter);
        EXPECT_FALSE(shown("Fade"));
        // The counter has to be back at its full countdown, or a later fade would start partly
        // used up.
        EXPECT_EQ(ui->fadeCount, ui->fadeCountdown) << "ready for the next fade";
    }
}

TEST_F(UIControllerTest, TheControlsComeBackHalfwayThroughTheFadeAndTheTitleFadesAtOnce) {
    start("Level");
    Text* title = ui->levelText.get();
    EXPECT_LT(title->color.a, 1) << "the title does not wait for the countdown";
    // Checked before each frame, so the controls must stay away for as long as the alpha is above
    // 0.5, and be back as soon as the loop ends.
    while (fadeAlpha() > 0.5f) {
        EXPECT_FALSE(shown("Dash"));
        frames(1);
    }
    EXPECT_TRUE(shown("Dash"));
    EXPECT_TRUE(ui->fadeOutBlack) << "still fading";
    // Three seconds, enough for the title to reach an alpha of exactly 0 and for its fade to
    // switch itself off.
    frames(3 * 60);
    EXPECT_EQ(title->color.a, 0);
    EXPECT_FALSE(ui->fadeText);
}

TEST_F(UIControllerTest, HidingAndShowingTwiceMovesTheStickOnceAndKeepsTheCampButtons) {
    start("Level", [](LevelManager& s, PlayerController&) { s.isCamp = true; });
    finishFade();
    ui->EnableButtons();
    ASSERT_FLOAT_EQ(stickX(), 150);
    // Hiding shifts the stick by 1000, from 150 to -850. Without a guard the second call would
    // take it to -1850, and showing it twice would end at 1150.
    ui->DisableButtons();
    ui->DisableButtons();
    EXPECT_FLOAT_EQ(stickX(), -850);
    EXPECT_FALSE(shown("Aim Stick"));
    EXPECT_TRUE(shown("Move Stick"));
    EXPECT_TRUE(shown("Dash")) << "the camp's combat buttons are not touched";
    EXPECT_FALSE(ui->interactButton->interactable);
    // The icon is hidden by turning off its Image; the object stays active, so shown() would not
    // notice the difference.
    EXPECT_FALSE(find("/HUD/Interact/Icon")->GetComponent<Image>()->enabled())
        << "the camp's interact icon";
    ui->EnableButtons();
    ui->EnableButtons();
    EXPECT_FLOAT_EQ(stickX(), 150);
    EXPECT_TRUE(shown("Aim Stick"));
    EXPECT_TRUE(ui->interactButton->interactable);
    EXPECT_TRUE(find("/HUD/Interact/Icon")->GetComponent<Image>()->enabled());
}

TEST_F(UIControllerTest, OutsideTheCampTheCooldownLabelsAndGlowHideWithTheButtons) {
    // A counter of 0 means the ultimate has no cooldown left, which is what lights the glow.
    start("Level", [](LevelManager&, PlayerController& p) { p.ultCoolCounter = 0; });
    finishFade();
    EXPECT_TRUE(shown("Ult Glow")) << "the ultimate is ready";
    // Two ways of hiding are checked here: the dash button's object is deactivated, while the
    // labels and the glow only have their components disabled and so need enabled() to be read.
    ui->DisableButtons();
    EXPECT_FALSE(shown("Dash"));
    EXPECT_FALSE(ui->ultCooldown->enabled());
    EXPECT_FALSE(ui->dashTimer->enabled());
    EXPECT_FALSE(find("/HUD/Ult Glow")->GetComponent<Image>()->enabled());
    ui->EnableButtons();
    EXPECT_TRUE(ui->ultCooldown->enabled());
    EXPECT_TRUE(find("/HUD/Ult Glow")->GetComponent<Image>()->enabled());
}

TEST_F(UIControllerTest, TheSwitchButtonsWorkOnlyWithMoreThanOneGun) {
    start("Level");
    EXPECT_TRUE(ui->switchGunButton->interactable);
    EXPECT_EQ(ui->currentGun->sprite, "hud/rifle") << "the icon of the gun in hand";
    // Takes one gun away during play; the HUD has to notice it in its next frame, without being
    // told.
    player->availableGuns.pop_back();
    frames(1);
    EXPECT_FALSE(ui->switchGunButton->interactable);
    EXPECT_FALSE(ui->defaultButton->interactable);
}

TEST_F(UIControllerTest, TheBonusMarkersStackOnlyWhenBothAreOn) {
    struct Case {
        bool exp, parts;
        // The parts marker sits at -40 when alone and moves 32 down to -72 when the experience
        // marker is on too.
        float partsY;
    } cases[] = {{true, true, -72}, {false, true, -40}, {true, false, -40}, {false, false, -40}};
    for (const Case& c : cases) {
        start("Level", [&](LevelManager&, PlayerController& p) {
            p.expBuff = c.exp;
            p.partsBuff = c.parts;
        });
        EXPECT_EQ(shown("Exp Plus"), c.exp);
        EXPECT_EQ(shown("Parts Plus"), c.parts);
        RectTransform* rect = find("/HUD/Parts Plus")->GetComponent<RectTransform>();
        // Also checked when the marker is hidden: without both bonuses it must rest at -40.
        EXPECT_FLOAT_EQ(rect->anchoredPosition().y, c.partsY) << c.exp << c.parts;
    }
}

TEST_F(UIControllerTest, PauseAndResumeActOnlyOnce) {
    start("Level");
    finishFade();
    ui->Pause();
    // The second call must change nothing; the stick's position would show it, since a repeated
    // shift would end at -1850.
    ui->Pause();
    EXPECT_TRUE(ui->isPaused);
    EXPECT_TRUE(shown("Pause Menu"));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FLOAT_EQ(stickX(), -850);
    ui->Resume();
    EXPECT_FALSE(ui->isPaused);
    EXPECT_FALSE(shown("Pause Menu"));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(stickX(), 150);

    // Not paused: a resume must not bring back controls someone else hid.
    ui->DisableButtons();
    ui->Resume();
    EXPECT_FLOAT_EQ(stickX(), -850);
    EXPECT_FALSE(shown("Pause Button"));
}

TEST_F(UIControllerTest, QuitFadesToBlackAndLoadsTheTitleTwoSecondsLater) {
    start("Level");
    finishFade();
    ui->Pause();
    // Quitting from the pause menu has to end the pause first: time must run again for the fade
    // and the delayed load.
    ui->Quit();
    EXPECT_FALSE(ui->isPaused);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(shown("Pause Menu"));
    EXPECT_TRUE(ui->fadeToBlack);
    // One second in, the screen is fully black and the fade has ended, but the level is still
    // loaded.
    frames(60);
    EXPECT_TRUE(shown("Fade"));
    EXPECT_FLOAT_EQ(fadeAlpha(), 1);
    EXPECT_FALSE(ui->fadeToBlack) << "stays black";
    EXPECT_EQ(SceneManager::activeSceneName(), "Level");
    // 60 + 61 = 121 frames, one past the two seconds, so the load has happened by now.
    frames(61);
    EXPECT_EQ(SceneManager::activeSceneName(), "Title Scene");
}

TEST_F(UIControllerTest, AGrenadeLeavesFromTheGunAndOnlyWhileThereAreGrenades) {
    start("Level");
    // Copies the live objects of a name into a list, leaving out the templates they are made from,
    // so its size is the number really thrown.
    auto spawned = [](const char* name) {
        std::vector<GameObject*> out;
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && !o->pendingDestroy() && o->name == name) out.push_back(o);
        return out;
    };
    // The counts after each throw: two grenades at the start become 1, then 0, and the third throw
    // leaves 0.
    for (int left : {1, 0, 0}) {
        ui->throwGrenade();
        EXPECT_EQ(player->bomb1, left);
    }
    EXPECT_EQ(ui->bomb1->text, "x0");
    // Three throws but two grenades and two pins: the empty-handed one spawned nothing. Fatal on
    // failure, because the first entry is read below.
    ASSERT_EQ(spawned("Grenade").size(), 2u);
    ASSERT_EQ(spawned("Pin").size(), 2u);
    // The gun that started last (the rifle) stands for the gun in hand.
    EXPECT_EQ(spawned("Grenade")[0]->transform().position(), Vec3(3, 4.3f, 0));
    EXPECT_FLOAT_EQ(spawned("Grenade")[0]->transform().rotation(), 30);
}

// The price follows the revives left: 30 gems with two, 50 with the last one. With 0 or 3 the
// request is ignored, and not even the warning opens.
TEST_F(UIControllerTest, ReviveCostsThirtyThenFiftyGemsAndNeedsThemAll) {
    struct Case {
        int revives, gems;
        bool revived, notEnough;
        int gemsAfter;
    } cases[] = {
        {2, 30, true, false, 0},     {2, 29, false, true, 29}, {1, 50, true, false, 0},
        {1, 49, false, true, 49},    {1, 30, false, true, 30}, {0, 100, false, false, 100},
        {3, 100, false, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.revives) + " revives, " + std::to_string(c.gems) + " gems");
        start("Level", [&](LevelManager& s, PlayerController& p) {
            s.currentGems = c.gems;
            p.reviveCount = c.revives;
        });
        // Sets up the moment after a death by hand, an open death screen over stopped time, so
        // that a successful revive has something to undo and a refused one something to leave
        // alone.
        find("/HUD/Death Screen")->SetActive(true);
        Time::setTimeScale(0);
        ui->confirmRevive();
        EXPECT_EQ(session->currentGems, c.gemsAfter);
        EXPECT_EQ(player->reviveCount, c.revived ? c.revives - 1 : c.revives);
        EXPECT_EQ(shown("Death Screen"), !c.revived);
        EXPECT_EQ(shown("Not Enough"), c.notEnough);
        // Time runs again only after a paid revive; a refusal leaves the game stopped behind the
        // death screen.
        EXPECT_EQ(Time::timeScale(), c.revived ? 1 : 0);
        if (c.revived) {
            // Both successful cases bring exactly the price, 30 or 50, so the label and the saved
            // count are 0.
            EXPECT_EQ(ui->gems->text, "x0");
            auto saved = SaveSystem::readFile(SaveSystem::path(), nullptr);
            ASSERT_TRUE(saved) << "the spent gems are saved at once";
            EXPECT_EQ(saved->gems, 0);
        }
    }
}

TEST_F(UIControllerTest, AnAdRevivesOnlyWhenWatchedToTheEnd) {
    start("Level", [](LevelManager&, PlayerController& p) { p.reviveCount = 2; });
    frames(2);  // the service starts and the first ad loads
    AdsManager* manager = ui->adsScript.get();
    ASSERT_TRUE(manager->hasAd());
    AdPanelView* panel = find("/HUD/Ad Panel")->GetComponent<AdPanelView>();
    find("/HUD/Death Screen")->SetActive(true);

    // Closed early: no reward, the death screen stays, and the next ad is loaded.
    ui->playAdLife();
    // Two frames open the panel but are far short of the 30 that the countdown needs, so the close
    // below comes too early.
    frames(2);
    ASSERT_TRUE(panel->showing());
    EXPECT_TRUE(find("/HUD/Ad Panel/Screen")->activeSelf());
    panel->Close();
    frames(60);
    EXPECT_FALSE(panel->showing());
    EXPECT_EQ(player->reviveCount, 2);
    EXPECT_TRUE(shown("Death Screen"));
    ASSERT_TRUE(manager->hasAd());

    // Watched: the reward callback revives, for no gems, once the player is back from the ad.
    Time::setTimeScale(0);
    // Time was stopped before the ad, as at a death; the ad must still run to its end within these
    // 60 frames.
    ui->playAdLife();
    frames(60);
    EXPECT_EQ(player->reviveCount, 2) << "revived under the ad's panel";
    // The reward is earned by now but held back until the panel closes, so that the player is not
    // revived behind it.
    panel->Close();
    frames(1);
    EXPECT_EQ(player->reviveCount, 1);
    EXPECT_FALSE(shown("Death Screen"));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(session->currentGems, 0);
    EXPECT_FALSE(shown("No Ad"));
}

TEST_F(UIControllerTest, EveryAdLogsItsStepsAndTheNextOneLoadsAfterIt) {
    start("Level", [](LevelManager&, PlayerController& p) { p.reviveCount = 2; });
    frames(2);
    AdPanelView* panel = find("/HUD/Ad Panel")->GetComponent<AdPanelView>();
    // The first load comes from the start of the scene, before any ad is asked for by the player.
    EXPECT_EQ(loggedCount("Loading the rewarded ad."), 1);
    EXPECT_TRUE(logged("Rewarded ad loaded with response : "));
    ui->playAdLife();
    frames(60);
    panel->Close();
    frames(2);
    for (const char* line :
         {"Rewarded ad full screen content opened.", "Rewarded ad recorded an impression.",
          "Rewarded ad paid 0 USD.", "Rewarded ad full screen content closed."})
        EXPECT_EQ(loggedCount(line), 1) << line;
    EXPECT_EQ(loggedCount("Loading the rewarded ad."), 2) << "the next ad is asked for";
    EXPECT_TRUE(ui->adsScript->hasAd());

    // Ads go on loading but can no longer open. The failed opening must still ask for a
    // replacement, which makes the third load.
    ads->config().showSucceeds = false;
    ui->playAdLife();
    frames(3);
    EXPECT_TRUE(logged("Rewarded ad failed to open full screen content with error : "));
    EXPECT_EQ(loggedCount("Loading the rewarded ad."), 3);
    // The ad from the third load is already in hand, so this setting first affects the load that
    // follows its failure.
    ads->config().load = services::AdLoadOutcome::NoFill;
    ui->playAdLife();  // the ad loaded before the change still opens and fails
    frames(3);
    EXPECT_TRUE(logged("Rewarded ad failed to load an ad with error : "));
    EXPECT_EQ(player->reviveCount, 1) << "only the watched ad revived";
}

TEST_F(UIControllerTest, ThePanelOfTheNextHudKeepsTheAdWhenTheOldOneGoes) {
    // The next scene's HUD is created before the old one is destroyed.
    GameObject* old = Engine::get().createObject("Old Panel");
    old->AddComponent<AdPanelView>();
    GameObject* next = Engine::get().createObject("Next Panel");
    AdPanelView* nextPanel = next->AddComponent<AdPanelView>();
    // Both panels have registered by now and the newer one holds the place. The old one may clear
    // the presenter on its way out only if it is still the presenter itself.
    Destroy(old);
    frames(1);
    EXPECT_EQ(ads->presenter(), nextPanel);
    Destroy(next);
    frames(1);
    EXPECT_EQ(ads->presenter(), nullptr);
}

TEST_F(UIControllerTest, WithoutAnAdTheWindowOpensAndNothingIsGranted) {
    struct Case {
        const char* what;
        services::AdLoadOutcome load;
        bool showSucceeds;
        bool window;  // the no-ad window (an ad that loads but cannot open just ends)
    } cases[] = {
        {"no fill", services::AdLoadOutcome::NoFill, true, true},
        {"load error", services::AdLoadOutcome::Error, true, true},
        {"cannot open", services::AdLoadOutcome::Fill, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before start(), because the first ad is requested as the scene starts. Both fields
        // are written in every case, since the service and its settings last through the whole
        // loop.
        ads->config().load = c.load;
        ads->config().showSucceeds = c.showSucceeds;
        start("Level", [](LevelManager& s, PlayerController& p) {
            s.isCamp = true;
            p.reviveCount = 2;
        });
        frames(2);
        ui->playAdLife();
        frames(60);
        EXPECT_EQ(player->reviveCount, 2);
        EXPECT_EQ(shown("No Ad"), c.window);
        if (!c.window) continue;
        // In the camp the warning stops time and holds the hero; closeWindow2() has to undo both
        // and bring back the controls.
        EXPECT_EQ(Time::timeScale(), 0) << "the camp pauses behind the window";
        EXPECT_FALSE(player->canMove);
        ui->closeWindow2();
        EXPECT_FALSE(shown("No Ad"));
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_TRUE(player->canMove);
        EXPECT_TRUE(shown("Aim Stick"));
    }
}

TEST_F(UIControllerTest, TheBuffAdSetsTheMerchantsRequestThroughItsReward) {
    start("Level");
    frames(2);
    ui->playAdBuff();
    frames(2);
    EXPECT_FALSE(player->confirmAdBuy) << "not before the ad is watched";
    // The countdown is over after these frames, yet the request must wait for the panel to close,
    // as with the revive.
    frames(60);
    EXPECT_FALSE(player->confirmAdBuy) << "granted under the ad's panel";
    find("/HUD/Ad Panel")->GetComponent<AdPanelView>()->Close();
    frames(1);
    EXPECT_TRUE(player->confirmAdBuy);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(UIControllerTest, CloseWindowServesTheCampsShopWindowsOrALevelsWarnings) {
    for (bool camp : {false, true}) {
        SCOPED_TRACE(camp ? "camp windows" : "level windows");
        start("Level", [&](LevelManager& s, PlayerController&) { s.isCamp = camp; });
        finishFade();
        // Stands for the effect that closeWindow() copies on each close. It starts inactive, and
        // copiesOf() counts it all the same.
        GameObject* confirm = window("Confirm Effect", false);
        ui->buttonConfirm = confirm;
        // Both of the level's warnings are open in either layout, so the camp's round can show
        // that it does not touch them.
        find("/HUD/Not Enough")->SetActive(true);
        find("/HUD/No Ad")->SetActive(true);
        GameObject* gemItem = nullptr;
        if (camp) {
            ui->warningWindow = window("Warning", true);
            ui->confirmWindow = window("Confirm 1", true);
            ui->confirmWindow2 = window("Confirm 2", true);
            ui->confirmWindow3 = window("Confirm 3", true);
            ui->confirmWindow4 = gemItem = window("Confirm 4", true);
            ui->notEnoughWindow2 = window("Not Enough Parts", true);
            // The gem-item window stopped the camp behind it.
            Time::setTimeScale(0);
            player->canMove = false;
            ui->DisableButtons();
        }
        ui->closeWindow();
        EXPECT_EQ(copiesOf("Confirm Effect"), 2) << "the original and one confirmation";
        if (!camp) {
            EXPECT_FALSE(shown("Not Enough"));
            EXPECT_FALSE(shown("No Ad"));
            continue;
        }
        for (const Ref<GameObject>* w :
             {&ui->warningWindow, &ui->confirmWindow, &ui->confirmWindow2, &ui->confirmWindow3,
              &ui->confirmWindow4, &ui->notEnoughWindow2})
            EXPECT_FALSE((*w)->activeSelf()) << (*w)->name;
        EXPECT_TRUE(shown("Not Enough")) << "the camp's layout leaves the level's warnings alone";
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_TRUE(player->canMove);
        EXPECT_TRUE(shown("Aim Stick"));

        // With the gem-item window already shut, closing the others leaves the game as it is.
        ui->warningWindow->SetActive(true);
        // Stopped again with confirmWindow4 closed: time is restored only when that window was the
        // one being shut, so it must stay at 0 here.
        Time::setTimeScale(0);
        ui->closeWindow();
        EXPECT_FALSE(ui->warningWindow->activeSelf());
        EXPECT_EQ(Time::timeScale(), 0);
        EXPECT_FALSE(gemItem->activeSelf());
    }
}

TEST_F(UIControllerTest, ClosingTheNoAdWindowOutsideTheCampKeepsTheGameAsItIs) {
    start("Level");
    finishFade();
    ui->NoAdWarning();
    EXPECT_TRUE(shown("No Ad"));
    EXPECT_EQ(Time::timeScale(), 1) << "only the camp pauses behind the window";
    EXPECT_TRUE(player->canMove);
    // Outside the camp the window never stopped the game, so closing it must not start a game that
    // something else has stopped.
    Time::setTimeScale(0);  // the death screen, say
    ui->closeWindow2();
    EXPECT_FALSE(shown("No Ad"));
    EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(UIControllerTest, TheCloudNoticesOpenAndCloseThroughTheCloudSaveManager) {
    start("Level", [](LevelManager& s, PlayerController&) { s.isCamp = true; });
    finishFade();
    GameObject* holder = Engine::get().createObject("Cloud");
    auto* cloud = holder->AddComponent<GoogleSaveManager>();
    cloud->cloudNotice = window("Cloud Notice", false);
    cloud->notLoggedIn = window("Not Logged In", true);
    cloud->cover = window("Cover", true);
    // Each label gets an object of its own, all named "Status" and all open, so that each one can
    // be seen to close.
    for (Ref<Text>* label : {&cloud->success1, &cloud->fail1, &cloud->fail2, &cloud->fail3})
        *label = window("Status", true)->AddComponent<Text>();

    ui->CloudWarning();
    EXPECT_TRUE(cloud->cloudNotice->activeSelf());
    // Closes more than CloudWarning() opened: the sign-in window and the cover go together with
    // the notice.
    ui->CloseWarning();
    for (const Ref<GameObject>* p : {&cloud->cloudNotice, &cloud->notLoggedIn, &cloud->cover})
        EXPECT_FALSE((*p)->activeSelf()) << (*p)->name;

    // Leaving the pause menu in the camp clears the last cloud save's outcome.
    ui->Pause();
    ui->Resume();
    for (const Ref<Text>* label : {&cloud->success1, &cloud->fail1, &cloud->fail2, &cloud->fail3})
        EXPECT_FALSE((*label)->gameObject()->activeSelf());

    ui->noLoginWindow = window("No Login", true);
    ui->DisableButtons();
    ui->CloseCloudWarning();
    EXPECT_FALSE(ui->noLoginWindow->activeSelf());
    EXPECT_TRUE(shown("Aim Stick"));
}

TEST_F(UIControllerTest, TheCloudSaveShowsTheAutosaveLineAndARestoreFadesOutToTheTitle) {
    start("Level", [](LevelManager& s, PlayerController&) { s.isCamp = true; });
    finishFade();
    ui->autosaveText = window("Autosave", false)->AddComponent<Text>();
    ui->noLoginWindow = window("No Login", false);
    auto* cloud = Engine::get().createObject("Cloud")->AddComponent<GoogleSaveManager>();
    ASSERT_TRUE(CharTracker::instance);
    // The test profile holds fewer characters than the game's; the write pads them.
    CharTracker::instance->maxExp =
        std::make_shared<IntList>(IntList::fromItems({100, 100, 100, 100, 100, 100}));
    // Building the text also opens the autosave line, which stays until CloseText(). The text is
    // kept, as it is fed back in below.
    const std::string text = cloud->GetSaveString();
    EXPECT_TRUE(ui->autosaveText->gameObject()->activeSelf());
    cloud->CloseText();
    EXPECT_FALSE(ui->autosaveText->gameObject()->activeSelf());

    // Signed out, the leaderboard board answers with the HUD's window and hides the controls.
    auto* board = Engine::get().createObject("Board")->AddComponent<Leaderboards>();
    board->ShowLeaderBoard();
    EXPECT_TRUE(ui->noLoginWindow->activeSelf());
    EXPECT_FALSE(shown("Aim Stick"));
    // Closes the window and brings back the controls the board hid, so the restore starts from an
    // ordinary HUD.
    ui->CloseCloudWarning();

    // An accepted text is saved and the HUD fades out on its way to the title.
    ASSERT_TRUE(cloud->LoadSavedString(text));
    EXPECT_TRUE(ui->fadeToBlack);
    EXPECT_TRUE(files::exists(SaveSystem::path()));
}

TEST_F(UIControllerTest, TheGunAdClosesItsWindowOnlyOnceWatched) {
    start("Level", [](LevelManager& s, PlayerController&) { s.isCamp = true; });
    finishFade();
    frames(2);
    // The camp as it is behind the open ad window, with the hero held and the controls hidden; the
    // reward has to undo all three.
    ui->confirmAdWindow = window("Ad Item", true);
    player->canMove = false;
    ui->DisableButtons();
    ui->playAdGun();
    frames(2);
    EXPECT_TRUE(ui->confirmAdWindow->activeSelf()) << "not before the ad is watched";
    // Past the countdown, so the reward is earned, but the window waits for the ad's panel to
    // close.
    frames(60);
    EXPECT_TRUE(ui->confirmAdWindow->activeSelf()) << "not while the ad's panel is still up";
    find("/HUD/Ad Panel")->GetComponent<AdPanelView>()->Close();
    frames(1);
    EXPECT_FALSE(ui->confirmAdWindow->activeSelf());
    EXPECT_TRUE(player->canMove);
    EXPECT_TRUE(shown("Aim Stick"));
}

}  // namespace
}  // namespace md
