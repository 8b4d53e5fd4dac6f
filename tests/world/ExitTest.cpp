// The level exit, the environment zone, the door pairs and the story's end.
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/OfflineGameServices.h"
#include "engine/platform/services/ServiceSettings.h"
#include "engine/platform/services/Services.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "run/LevelManager.h"
#include "run/TimerController.h"
#include "support/GameTest.h"
#include "ui/Hud.h"
#include "world/LevelExit.h"
#include "world/Triggers.h"

namespace md {
namespace {

// Drives exits, doors, event zones and the story's end by making the player touch them, then reads
// back what changed in the scene, the save file and the leaderboard. Some tests load a scene and
// teleport the player so that physics reports the contact; others build the objects in code and
// call OnTriggerEnter2D themselves, which needs no physics step. A scene has to be loaded before
// the lookup helpers are used, because they search the engine's current objects. The LevelManager,
// PlayerController and TimerController are reached through shared instances, so each scene load
// changes what the later lines see.
class ExitTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        useTestAssets("world/assets");
    }
    void TearDown() override {
        // The services are reached through a global function, so a sign-in made by one test would
        // carry over into the next if they were not removed here.
        services::uninstall();
        test::GameTest::TearDown();
    }
    // Returns null when the scene has no LevelManager. The next level is replaced before the first
    // frame runs, so code that reads it at start-up already sees the test's value.
    LevelManager* load(const std::string& scene, const std::string& nextLevel = "Next") {
        std::string error;
        EXPECT_TRUE(Engine::get().loadSceneNow(scene, &error)) << error;
        LevelManager* session = Engine::get().findObjectOfType<LevelManager>();
        if (session) session->nextLevel = nextLevel;
        frames(1);
        return session;
    }
    // A child of the scene's level object (inactive ones too).
    static GameObject* find(const std::string& child) {
        // Walks the whole object list because the exit starts out inactive. Objects waiting for
        // destruction are skipped, so something destroyed in the current frame already counts as
        // gone.
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && !o->pendingDestroy() && o->name == "Level")
                if (Transform* t = o->transform().Find(child)) return t->gameObject();
        return nullptr;
    }
    // Null once the player has been destroyed, which the tests use as their check; movePlayer
    // needs a living player.
    static GameObject* player() { return FindWithTag("Player"); }
    static void movePlayer(Vec3 to) {
        player()->transform().setPosition(to);
        // A teleport alone reports no contact. Six frames, a tenth of a second, give physics time
        // to notice the new overlap.
        frames(6);
    }
    // Activation starts the closed period, so the wait comes after SetActive. With two seconds
    // closed this runs 2 * 60 + 6 = 126 frames, and the exit accepts the player on return.
    static LevelExit* openExit() {
        GameObject* exit = find("Exit");
        exit->SetActive(true);
        frames(int(LevelExit::kClosedSeconds * 60) + 6);
        return exit->GetComponent<LevelExit>();
    }
};

TEST_F(ExitTest, TheExitIsClosedForTwoSecondsFromItsActivationThenEndsTheLevel) {
    load("Level");
    // The run timer registers itself once it is built; until then the test does it.
    TimerController::instance = find("Timer")->GetComponent<TimerController>();
    frames(180);  // the exit waits inactive for 3 s: its closed period has not begun
    GameObject* exitObject = find("Exit");
    exitObject->SetActive(true);
    frames(60);
    auto* exit = exitObject->GetComponent<LevelExit>();
    // The 60 frames before this and the 6 inside movePlayer put the contact just over one second
    // into the closed period.
    movePlayer({10, 0});
    EXPECT_FALSE(exit->isInvinc) << "entered 1 s after activation";
    EXPECT_TRUE(player()->GetComponent<PlayerController>()->canMove);
    // A contact reported while the exit is closed (one from the step it was closed in, or from a
    // trigger of the player's that never left) is turned away as well.
    exit->OnTriggerEnter2D(player()->GetComponent<BoxCollider2D>());
    EXPECT_FALSE(exit->isInvinc) << "a closed exit took the player";
    EXPECT_TRUE(player()->GetComponent<PlayerController>()->canMove);
    // The player steps off so that the next move makes a new contact. By then 60 + 6 + 6 + 60 =
    // 132 frames have passed since activation, more than the 120 of the closed period.
    movePlayer({0, 0});
    frames(60);
    movePlayer({10, 0});
    EXPECT_TRUE(exit->isInvinc);
    EXPECT_EQ(LevelExit::instance.get(), exit);
    EXPECT_FALSE(player()->GetComponent<PlayerController>()->canMove);
    EXPECT_FALSE(TimerController::instance->timerGoing);
    EXPECT_EQ(find("Bullet"), nullptr);
    for (int layer : {8, 9, 10}) EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(6, layer));
    EXPECT_TRUE(files::exists(dataFile("player.data"))) << "the run is saved on entering";
    // Entering is final: another entry (a second collider, a push back in) changes nothing.
    std::filesystem::remove(dataFile("player.data"));
    // With the save file deleted first, a second run of the entry code would show itself by
    // writing the file again.
    exit->OnTriggerEnter2D(player()->GetComponent<BoxCollider2D>());
    EXPECT_FALSE(files::exists(dataFile("player.data"))) << "saved and left twice";

    // The scene changes about five seconds after entry: 240 frames on, the old level is still
    // active, and 62 more carry it past frame 300.
    frames(4 * 60);
    EXPECT_EQ(Engine::get().activeSceneName(), "Level");
    frames(60 + 2);
    EXPECT_EQ(Engine::get().activeSceneName(), "Next");
    ASSERT_NE(player(), nullptr) << "an ordinary level keeps the player";
}

// Either condition is enough: a next level of "0", or the scene being the tutorial whatever its
// next level is. The third case has neither and keeps its player.
TEST_F(ExitTest, TheLastLevelAndTheTutorialDestroyThePlayerOneSecondAfterEntering) {
    struct Case {
        const char* scene;
        const char* nextLevel;
        bool destroyed;
    };
    for (const Case& c :
         {Case{"Level", "0", true}, Case{"Tutorial", "Next", true}, Case{"Level", "Next", false}}) {
        SCOPED_TRACE(std::string(c.scene) + " -> " + c.nextLevel);
        // An earlier case may have destroyed the player and used up its exit, so each one starts
        // from an empty engine.
        Engine::get().reset();
        load(c.scene, c.nextLevel);
        openExit();
        movePlayer({10, 0});
        // The contact falls somewhere in movePlayer's 6 frames, so this check comes 45 to 51
        // frames after entry. The next one comes at 65 to 71, which brackets the 60 frames of one
        // second.
        frames(45);
        EXPECT_NE(player(), nullptr) << "not before the second is up";
        frames(20);
        EXPECT_EQ(player() == nullptr, c.destroyed);
    }
}

TEST_F(ExitTest, ABonusExitLeadsToABonusLevel) {
    load("Level");
    // Set before the player enters. The level's own next level is still "Next", so arriving in
    // "Bonus 1" shows that the flag takes precedence.
    openExit()->isBonus = true;
    movePlayer({10, 0});
    frames(5 * 60 + 2);
    EXPECT_EQ(Engine::get().activeSceneName(), "Bonus 1");
}

TEST_F(ExitTest, AnExitOpeningUnderThePlayerMovesThePlayerOffOnlyWhenItIsCentred) {
    struct Case {
        bool centred;
        Vec3 player;
        bool moved;
    };
    const Case cases[] = {
        {true, {10, 0}, true},     // on it
        {true, {11.9f, 0}, true},  // just inside the clearance
        {true, {12.5f, 0}, false},
        {false, {10, 0}, false},  // an exit that is not centred is moved by its owner instead
    };
    for (const Case& c : cases) {
        load("Level");
        GameObject* exit = find("Exit");
        exit->GetComponent<LevelExit>()->isCenter = c.centred;
        Transform& hero = PlayerController::instance->transform();
        hero.setPosition(c.player);
        // No frame runs between placing the player and reading the position, so any shift comes
        // from this call. With the exit at x = 10, a player 1.9 away is pushed and one 2.5 away is
        // not.
        EXPECT_EQ(LevelExit::MovePlayerOffCentredExit(exit), c.moved) << c.player.x;
        // The push is added to the player's own x rather than measured from the exit, so a player
        // at 11.9 ends at 11.9 + kCentredPush.
        const float expected = c.player.x + (c.moved ? LevelExit::kCentredPush : 0);
        EXPECT_FLOAT_EQ(hero.position().x, expected) << c.player.x;
    }
    EXPECT_FALSE(LevelExit::MovePlayerOffCentredExit(nullptr));
}

// A door pair around a room, built in code: the opening zone, the closing zone and the door.
struct DoorPair {
    GameObject* door;
    GameObject* screen;
    TriggerController* opener;
    TriggerController* closer;
    // Handed straight to OnTriggerEnter2D; the zones have no colliders of their own, so nothing
    // else sets them off.
    Collider2D* playerCollider;
    // The sound objects serve as inactive originals. A door that makes a sound adds a copy of the
    // same name, which copies() counts.
    GameObject* openSound;
    GameObject* closeSound;
};

DoorPair makeDoors(bool needKey) {
    Engine& e = Engine::get();
    DoorPair d{};
    d.door = e.createObject("Door");
    d.door->AddComponent<SpriteRenderer>()->sprite = "Door_Closed";
    d.door->AddComponent<BoxCollider2D>();
    d.screen = e.createObject("Black Screen");
    d.openSound = e.createObject("Open Sound");
    d.closeSound = e.createObject("Close Sound");
    d.openSound->SetActive(false);
    d.closeSound->SetActive(false);
    GameObject* open = e.createObject("Open Zone");
    GameObject* close = e.createObject("Close Zone");
    close->SetActive(false);
    // Both zones get the same references, so each can switch itself off and the other on. Only the
    // activate and deactivate flags set afterwards tell them apart.
    for (GameObject* zone : {open, close}) {
        auto* t = zone->AddComponent<TriggerController>();
        t->Door = d.door;
        t->Open = "Door_Open";
        t->Close = "Door_Closed";
        t->activBox = open;
        t->deactivBox = close;
        t->blackScreen = d.screen;
        t->isBlackScreen = true;
        t->needKey = needKey;
        t->openSound = d.openSound;
        t->closeSound = d.closeSound;
    }
    d.opener = open->GetComponent<TriggerController>();
    d.opener->activate = true;
    d.closer = close->GetComponent<TriggerController>();
    d.closer->deactivate = true;
    GameObject* p = e.createObject("Player");
    p->setTag("Player");
    d.playerCollider = p->AddComponent<BoxCollider2D>();
    return d;
}

// Expects the original to be alive and the copies to keep its exact name; with the original alone
// the result is 0.
int copies(const std::string& name) {
    int n = 0;
    for (GameObject* o : Engine::get().objects())
        if (o && !o->pendingDestroy() && o->name == name) ++n;
    return n - 1;  // not the template
}

TEST_F(ExitTest, ADoorPairOpensAndClosesTheRoomWithItsSounds) {
    DoorPair d = makeDoors(false);
    frames(1);
    // The closing zone is still inactive here, but a direct call reaches it anyway. The door being
    // shut already is what keeps the sound from playing.
    d.closer->OnTriggerEnter2D(d.playerCollider);  // closing an already closed door
    EXPECT_EQ(copies("Close Sound"), 0);
    d.opener->OnTriggerEnter2D(d.playerCollider);
    EXPECT_EQ(d.door->GetComponent<SpriteRenderer>()->sprite, "Door_Open");
    EXPECT_FALSE(d.door->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_FALSE(d.screen->activeSelf());
    EXPECT_FALSE(d.opener->gameObject()->activeSelf());
    EXPECT_TRUE(d.closer->gameObject()->activeSelf());
    EXPECT_EQ(copies("Open Sound"), 1);
    d.closer->OnTriggerEnter2D(d.playerCollider);
    EXPECT_EQ(copies("Close Sound"), 1);
    EXPECT_EQ(d.door->GetComponent<SpriteRenderer>()->sprite, "Door_Closed");
    EXPECT_TRUE(d.door->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_TRUE(d.screen->activeSelf());
    EXPECT_TRUE(d.opener->gameObject()->activeSelf());
    EXPECT_FALSE(d.closer->gameObject()->activeSelf());
}

TEST_F(ExitTest, AKeyDoorNeedsFourKeysAndKeepsThem) {
    // The keys are counted by the LevelManager, so this test needs a loaded level besides the
    // doors built in code.
    load("Level");
    LevelManager* session = LevelManager::instance.get();
    ASSERT_NE(session, nullptr);
    DoorPair d = makeDoors(true);
    frames(1);
    session->currentKeys = 3;
    d.opener->OnTriggerEnter2D(d.playerCollider);
    EXPECT_TRUE(d.door->GetComponent<BoxCollider2D>()->enabled()) << "3 keys";
    EXPECT_TRUE(d.screen->activeSelf());
    session->currentKeys = 4;
    // The refused attempt with three keys left the opening zone usable, so the same zone works
    // once the fourth key is there.
    d.opener->OnTriggerEnter2D(d.playerCollider);
    EXPECT_FALSE(d.door->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_EQ(d.door->GetComponent<SpriteRenderer>()->sprite, "Door_Open");
    EXPECT_FALSE(d.screen->activeSelf());
    EXPECT_FALSE(d.opener->gameObject()->activeSelf());
    EXPECT_FALSE(d.closer->gameObject()->activeSelf()) << "a key door has no closing zone";
    EXPECT_EQ(copies("Open Sound"), 0);
    EXPECT_EQ(session->currentKeys, 4);
}

TEST_F(ExitTest, TheEnvironmentZoneFiresOnce) {
    GameObject* zone = Engine::get().createObject("Event");
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->setIsTrigger(true);
    auto* env = zone->AddComponent<EnvironmentController>();
    env->wallBox = Engine::get().createObject("Wall Box");
    env->eventObject1 = Engine::get().createObject("Event Object");
    env->finalObject1 = Engine::get().createObject("Final Object");
    env->activeEvent1 = true;
    // All three start inactive, so finding one active later proves that the zone switched it on.
    for (auto* o : {env->wallBox.get(), env->eventObject1.get(), env->finalObject1.get()})
        o->SetActive(false);
    GameObject* p = Engine::get().createObject("Player");
    p->setTag("Player");
    // Starts away from the zone so that the contact comes from the later move, not from the first
    // frames.
    p->transform().setPosition({3, 0});
    auto* body = p->AddComponent<Rigidbody2D>();
    // Gravity would pull the player away from the positions set here while the frames run.
    body->setGravityScale(0);
    p->AddComponent<BoxCollider2D>();
    frames(2);
    p->transform().setPosition({0, 0});
    frames(3);
    EXPECT_TRUE(env->wallBox->activeSelf());
    EXPECT_TRUE(env->eventObject1->activeSelf());
    // Disabling its own collider is what keeps the zone from firing a second time.
    EXPECT_FALSE(box->enabled());
    EXPECT_FALSE(env->finalObject1->activeSelf());
    // The final object waits for this second stage, which entering the zone does not reach by
    // itself.
    env->Event1();
    EXPECT_TRUE(env->finalObject1->activeSelf());
}

TEST_F(ExitTest, TheClearTimeIsHoursMinutesSecondsAndTheScoreIsWholeMilliseconds) {
    // 3725.8 s is 1 h (3600), 2 min (120) and 5.8 s. The fraction is cut off, not rounded, so
    // 59.99 stays at 59 seconds.
    EXPECT_EQ(hud::clearTime(3725.8), "01:02:05");
    EXPECT_EQ(hud::clearTime(59.99), "00:00:59");
    // The fraction is dropped before the multiplication: 3725.8 becomes 3725 and then 3725000, not
    // 3725800.
    EXPECT_EQ(ObjectAnimation::clearTimeScore(3725.8), 3725000);
    // Past 24.8 days the count no longer fits in 32 bits.
    EXPECT_EQ(ObjectAnimation::clearTimeScore(3000000.5), 3000000000LL);
}

TEST_F(ExitTest, TheStoryEndStopsThePlayerShowsTheTimeAndPostsItToTheLeaderboard) {
    // Set before the services are activated, so that the sign-in and the later post are answered
    // within the 30 frames each is given.
    Settings::shared().setFloat(services::keys::kCallbackDelay, 0);
    services::gameServices().activate();
    services::gameServices().authenticate([](services::SignInStatus) {});
    frames(30);
    ASSERT_TRUE(services::gameServices().isAuthenticated());

    load("Level");
    PlayerController* pc = PlayerController::instance.get();
    GameObject* zone = Engine::get().createObject("Story End");
    auto* end = zone->AddComponent<ObjectAnimation>();
    end->text1 = Engine::get().createObject("Clear Time")->AddComponent<Text>();
    frames(1);
    pc->playTime = 3725.8;  // after the frame: a moving player counts its play time
    end->OnTriggerEnter2D(player()->GetComponent<BoxCollider2D>());
    EXPECT_FALSE(pc->canMove);
    EXPECT_EQ(LevelManager::instance->storyCode, 1);
    EXPECT_EQ(end->text1->text, "01:02:05");
    EXPECT_DOUBLE_EQ(end->recordedTime(), 3725.8);
    // The score is logged during the call itself, while the leaderboard's confirmation needs
    // further frames.
    EXPECT_TRUE(logged("3725000"));
    frames(30);
    EXPECT_TRUE(logged("Updated Leaderboard"));
    // Reading the stored board needs the offline implementation's own type, so the cast relies on
    // that implementation being the active one.
    auto& offline = static_cast<services::OfflineGameServices&>(services::gameServices());
    const services::LeaderboardView board =
        offline.leaderboard(services::leaderboardId(Settings::shared()));
    ASSERT_EQ(board.entries.size(), 1u);
    EXPECT_EQ(board.entries[0].score, 3725000);
    EXPECT_TRUE(files::exists(dataFile("player.data")));
}

}  // namespace
}  // namespace md
