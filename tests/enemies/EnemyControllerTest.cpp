// Ordinary enemies: the movement and firing branches, hit reactions, damage numbers, the death
// with its rewards, stuns and the burn and freeze effects.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "enemies/DamagePlayer.h"
#include "enemies/EnemyBullet.h"
#include "enemies/EnemyController.h"
#include "enemies/LineOfSight.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/pathfinding/PathComponents.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "progression/ExpManager.h"
#include "progression/SkinManager.h"
#include "run/LevelManager.h"
#include "run/TimerController.h"
#include "support/GameTest.h"
#include "ui/UIController.h"
#include "weapons/TriggerCC.h"

namespace md {
namespace {

// Plays ordinary enemies frame by frame and checks how they move, shoot, take hits, die and
// recover from effects. Each test builds enemies by hand around a player at the origin, sets the
// controller's fields, steps frames, then reads velocities, health and the copies found by name.
// Every case starts from fresh(), which resets the engine, so pointers from an earlier case must
// not be used again. The later fixture loads a whole scene instead and records shots over many
// frames.
class EnemyTest : public test::GameTest {
  protected:
    // The asset folder has to be chosen before fresh(), which already loads prefabs from it.
    void SetUp() override {
        test::GameTest::SetUp();
        useTestAssets("enemies/assets");
        fresh();
    }
    // A clean world with the player at the origin (each case of a table starts here).
    void fresh() {
        // The reset comes first because everything after it belongs to the new world. The fixed
        // seed makes random choices, such as where drops land, the same on each run.
        Engine::get().reset();
        Random::seed(1);
        Physics2D::setGravity({0, 0});
        GameObject* p = Engine::get().createObject("Player");
        p->setTag("Player");
        player = p->AddComponent<PlayerController>();
        player->damageUI = Resources::Load("prefabs/Test/DamageNumber");
        player->expText = Resources::Load("prefabs/Test/ExpLabel");
        // Enemies hold fire while the player is not shooting, so without this the firing tests
        // would see no bullets.
        player->isShooting = true;
    }

    // An enemy at the origin with body, colliders and a muzzle; `global` keeps it visible
    // without a camera.
    EnemyController* enemy(Vec3 at = {}) {
        GameObject* o = Engine::get().createObject("Enemy");
        o->setTag("Enemy");
        o->transform().setPosition(at);
        auto* rb = o->AddComponent<Rigidbody2D>();
        o->AddComponent<BoxCollider2D>();
        o->AddComponent<CircleCollider2D>();
        GameObject* body = Engine::get().createObject("Body", &o->transform());
        auto* sprite = body->AddComponent<SpriteRenderer>();
        // A grey that is neither white nor red, so a hit's red flash and the return to the
        // original colour can both be recognised.
        sprite->color = {0.5f, 0.5f, 0.5f, 1};
        GameObject* muzzle = Engine::get().createObject("FirePoint", &o->transform());
        // Added after the body, colliders and child objects, so all of them exist when the
        // controller does. The caller can still change its fields before the first frame.
        auto* e = o->AddComponent<EnemyController>();
        e->theRB = rb;
        e->theBody = sprite;
        e->firePoint = muzzle;
        e->global = true;
        e->visible = true;
        e->moveSpeed = 3;
        e->Bullet = Resources::Load("prefabs/Test/Bullet");
        return e;
    }
    // A level session whose own hooks stay out of the way (its object is inactive).
    static LevelManager* session() {
        // The object is switched off before the component is added, which keeps the component's
        // own hooks from running. The instance pointer therefore has to be set by hand.
        GameObject* s = Engine::get().createObject("Session");
        s->SetActive(false);
        auto* level = s->AddComponent<LevelManager>();
        LevelManager::instance = level;
        return level;
    }
    void placePlayer(Vec3 at) { player->transform().setPosition(at); }
    // The HUD's own fade-in from black: it holds for `blackFor` seconds and then ends by itself.
    static UIController* fadingHud(float blackFor) {
        // Only the countdown is set. Tests assert fadeOutBlack before relying on the black phase,
        // so a fade that ended early fails there and not in a later check.
        GameObject* hud = Engine::get().createObject("HUD");
        auto* ui = hud->AddComponent<UIController>();
        ui->fadeCountdown = blackFor;
        return ui;
    }
    // Frames until the fade has ended (bounded, so a fade that never ends fails the test).
    int framesUntilFadedIn(UIController* ui) {
        // Returns the number of frames stepped. After 10000 frames the loop gives up and the check
        // below reports the failure.
        int n = 0;
        while (ui->fadeOutBlack && n < 10000) {
            frames(1);
            ++n;
        }
        EXPECT_FALSE(ui->fadeOutBlack);
        return n;
    }
    // Finds live copies only. Loaded prefabs are templates and would match by name, and objects
    // already marked for destruction would inflate the count.
    static std::vector<GameObject*> spawned(const std::string& name) {
        std::vector<GameObject*> out;
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && !o->isDormant() && !o->pendingDestroy() && o->name == name)
                out.push_back(o);
        return out;
    }
    static Vec2 velocity(EnemyController* e) { return e->theRB->velocity(); }

    PlayerController* player = nullptr;
};

// ---- movement ----

TEST_F(EnemyTest, DirectChaserWaitsOutsideItsRadiusThenWalksStraightAtThePlayer) {
    // The player at 6 is outside the radius of 5, so the enemy rests. At (0, 4) it is inside, and
    // the velocity becomes (0, 3), the full moveSpeed along the line to the player.
    EnemyController* e = enemy();
    e->shouldChasePlayer = true;
    e->rangeToChasePlayer = 5;
    placePlayer({6, 0, 0});
    frames(2);
    EXPECT_FLOAT_EQ(velocity(e).x, 0);
    placePlayer({0, 4, 0});
    frames(1);
    EXPECT_NEAR(velocity(e).x, 0, 1e-5);
    EXPECT_NEAR(velocity(e).y, 3, 1e-5);
}

TEST_F(EnemyTest, PathChaserDrivesItsAgentOnlyInRangeAwakeAndAfterTheFade) {
    GameObject* g = Engine::get().createObject("Grid");
    // The grid is scanned before any agent exists, so the mover has a map from its first step.
    g->AddComponent<PathGrid>()->Scan();
    UIController* ui = fadingHud(1);
    EnemyController* e = enemy();
    e->shouldChasePlayer = true;
    e->rangeToChasePlayer = 6;
    auto* setter = e->gameObject()->AddComponent<DestinationSetter>();
    auto* mover = e->gameObject()->AddComponent<PathMover>();
    placePlayer({4, 0, 0});
    // Half a second of a one-second fade. The assert below proves the screen is still black, so
    // the zero speed is due to the fade.
    frames(30);
    ASSERT_TRUE(ui->fadeOutBlack);
    EXPECT_FLOAT_EQ(mover->maxSpeed, 0);
    EXPECT_NEAR(e->transform().position().x, 0, 1e-4);
    framesUntilFadedIn(ui);
    // Ten frames at 3 units a second allow at most half a unit, so a gain of more than 0.2 shows
    // real walking and leaves room for the start.
    frames(10);
    EXPECT_EQ(setter->target.get(), player->gameObject());
    EXPECT_FLOAT_EQ(mover->maxSpeed, 3);
    EXPECT_GT(e->transform().position().x, 0.2f);
    e->Stunned(1);
    frames(1);
    EXPECT_FLOAT_EQ(mover->maxSpeed, 0);
    // One frame was already spent, so 71 have passed since a stun of 60 frames and the mover must
    // have its speed of 3 back.
    frames(70);
    EXPECT_FLOAT_EQ(mover->maxSpeed, 3);  // the stun is over
    placePlayer({20, 0, 0});
    frames(1);
    EXPECT_FLOAT_EQ(mover->maxSpeed, 0);  // out of range
}

TEST_F(EnemyTest, ChaseShooterWalksAtItsRangeAndFiresOnlyInsideTheShootingRange) {
    struct Case {
        float playerX;
        bool walks;
        bool fires;
    };
    // Exactly at the chase range counts as out of range; exactly at the shooting range is
    // outside the band.
    for (Case c : {Case{5, true, false}, Case{4, false, false}, Case{2, false, true}}) {
        fresh();
        EnemyController* e = enemy();
        e->shouldChaseShoot = true;
        e->rangeToChasePlayer = 5;
        // For the case at 4 the shooting range is raised to 4, which puts the player exactly on
        // its edge. The other cases use 3, so 5 is outside and 2 is inside.
        e->rangeToShootPlayer = c.playerX == 4 ? 4.f : 3.f;
        e->timeBetweenShots = 1;
        placePlayer({c.playerX, 0, 0});
        frames(1);  // one frame: a walker would close the distance after it
        EXPECT_EQ(velocity(e).x > 0, c.walks) << c.playerX;
        EXPECT_EQ(!spawned("Bullet").empty(), c.fires) << c.playerX;
    }
}

TEST_F(EnemyTest, ShootersHoldFireDuringTheFadeInAndWhileThePlayerIsNotShooting) {
    UIController* ui = fadingHud(2);
    EnemyController* e = enemy();
    e->shouldShoot = true;
    e->rangeToChasePlayer = 1;
    e->rangeToShootPlayer = 10;
    e->timeBetweenShots = 0.5f;
    EnemyController* chaser = enemy({0, 2, 0});
    chaser->shouldChasePlayer = true;
    chaser->rangeToChasePlayer = 10;
    placePlayer({5, 0, 0});
    // 100 frames are about 1.7 seconds, still inside the two-second fade. The shot countdown has
    // to read 2 at the end, so the wait does not run while the screen is black.
    frames(100);
    ASSERT_TRUE(ui->fadeOutBlack);
    EXPECT_TRUE(spawned("Bullet").empty());
    EXPECT_FLOAT_EQ(velocity(chaser).x, 0);
    EXPECT_FLOAT_EQ(e->shotCountdown(), 2);
    framesUntilFadedIn(ui);
    frames(1);
    EXPECT_GT(velocity(chaser).x, 0);
    EXPECT_TRUE(spawned("Bullet").empty());
    // With the frame before, 113 frames or about 1.88 seconds have passed since the fade, too few
    // for the wait of 2. Ten more make 2.05 seconds and bring the first shot.
    frames(112);  // a little under 2 s after the fade
    EXPECT_TRUE(spawned("Bullet").empty());
    frames(10);
    EXPECT_EQ(spawned("Bullet").size(), 1u);

    player->isShooting = false;
    // Two seconds would fit several shots at one per half second, so an unchanged count means the
    // fire has stopped.
    frames(120);
    EXPECT_EQ(spawned("Bullet").size(), 1u);
}

TEST_F(EnemyTest, AMimicThatStartsToRunDuringTheFadeInHoldsFireTillItEnds) {
    UIController* ui = fadingHud(1);
    EnemyController* e = enemy();
    e->isMimic = e->shouldRunAway = true;
    e->rangeToChasePlayer = 1;
    e->runawayRange = 30;
    e->rangeToShootPlayer = 30;
    e->timeBetweenShots = 0.2f;
    placePlayer({3, 0, 0});
    frames(30);
    ASSERT_TRUE(ui->fadeOutBlack);
    // The test never sets shouldShoot. The mimic turns it on when it starts to flee, even under
    // the black screen, while the shots themselves still wait.
    EXPECT_TRUE(e->shouldShoot);
    EXPECT_TRUE(spawned("Bullet").empty());
    framesUntilFadedIn(ui);
    // Two and a half seconds, enough to outlast a first wait of two seconds after the fade.
    frames(150);
    EXPECT_FALSE(spawned("Bullet").empty());
}

TEST_F(EnemyTest, WanderingGunnerFiresOnlyWhileWalkingUnlessItShootsWhenPaused) {
    for (bool whenPaused : {false, true}) {
        fresh();
        EnemyController* e = enemy();
        e->shouldWander = e->hasGun = e->shouldShoot = true;
        e->shootWhenPause = whenPaused;
        // Long enough that the walk does not end within the frames played, so the second check
        // cannot fall into another pause.
        e->wanderLength = 100;
        e->pauseLength = 1;
        e->timeBetweenShots = 0.1f;
        e->rangeToShootPlayer = 50;  // rewritten by the pauses and walks
        GameObject* arm = Engine::get().createObject("Arm", &e->transform());
        arm->AddComponent<LineOfSight>();
        e->gunArm = arm;
        placePlayer({8, 0, 0});
        frames(30);  // inside the first pause
        EXPECT_EQ(spawned("Bullet").empty(), !whenPaused);
        // Holding fire is done through the range: 0 during a pause, so that the player at 8 is out
        // of reach, or 15 for an enemy that shoots when paused.
        EXPECT_FLOAT_EQ(e->rangeToShootPlayer, whenPaused ? 15.f : 0.f);
        frames(60);  // walking now: 10 units
        EXPECT_FLOAT_EQ(e->rangeToShootPlayer, 10);
        EXPECT_FALSE(spawned("Bullet").empty());
    }
}

TEST_F(EnemyTest, InARaidEveryNonGlobalEnemyChasesFarAndOffScreen) {
    LevelManager* level = session();
    level->isRaid = true;
    LevelManager::instance = level;
    EnemyController* chaser = enemy();
    // The builder makes every enemy global, and the raid's change is for those that are not, so
    // the flag is cleared here.
    chaser->global = false;
    chaser->shouldChasePlayer = true;
    chaser->rangeToChasePlayer = 10;
    EnemyController* far = enemy();
    far->shouldChasePlayer = true;
    far->rangeToChasePlayer = 120;
    EnemyController* global = enemy();
    // 60 units is far outside the chaser's own range of 10 but inside the 80 that the raid gives
    // it.
    placePlayer({60, 0, 0});
    frames(1);
    EXPECT_TRUE(chaser->unlimitedMove);
    EXPECT_FLOAT_EQ(chaser->rangeToChasePlayer, 80);
    EXPECT_FLOAT_EQ(far->rangeToChasePlayer, 120);
    EXPECT_FALSE(global->unlimitedMove);
}

TEST_F(EnemyTest, EachHitWidensTheChaseRadiusForTwoSeconds) {
    EnemyController* e = enemy();
    e->shouldChasePlayer = true;
    e->rangeToChasePlayer = 5;
    placePlayer({30, 0, 0});
    frames(1);
    // Each hit adds 10, and the hits come 20 frames apart, so all three still count at the end of
    // the loop: 5 + 30 = 35.
    for (int i = 0; i < 3; ++i) {
        e->DamageEnemy(1);
        frames(20);
    }
    EXPECT_FLOAT_EQ(e->rangeToChasePlayer, 35);
    // Now 150 frames after the first hit. The hits from frames 0 and 20 ran out at 120 and 140,
    // the one from 40 lasts until 160, which leaves 5 + 10 = 15.
    frames(90);
    EXPECT_FLOAT_EQ(e->rangeToChasePlayer, 15);  // the first routine has ended
    frames(60);
    EXPECT_FLOAT_EQ(e->rangeToChasePlayer, 5);
}

TEST_F(EnemyTest, GunnerWithoutSightOfAFarPlayerStandsStill) {
    EnemyController* e = enemy();
    e->hasGun = e->shouldChasePlayer = true;
    e->rangeToChasePlayer = 20;
    GameObject* arm = Engine::get().createObject("Arm", &e->transform());
    auto* sight = arm->AddComponent<LineOfSight>();
    e->gunArm = arm;
    placePlayer({8, 0, 0});
    // Lets the sight component start and run once before its result is overwritten by hand.
    frames(1);
    sight->canSee = false;  // as a wall in its sight box leaves it (the box has no wall test here)
    // The player at 8 is within the chase range of 20, so only the lost sight can hold the enemy
    // back.
    frames(3);
    EXPECT_FALSE(e->canMove);
    EXPECT_FLOAT_EQ(velocity(e).x, 0);
    placePlayer({3, 0, 0});  // within 4 units it walks blind
    frames(2);
    EXPECT_GT(velocity(e).x, 0);
    placePlayer({8, 0, 0});
    sight->canSee = true;
    frames(2);
    EXPECT_GT(velocity(e).x, 0);
}

TEST_F(EnemyTest, MimicShootsOnlyWhileFleeingAndFleesFartherAfterAHit) {
    EnemyController* e = enemy();
    e->isMimic = e->shouldRunAway = true;
    e->rangeToChasePlayer = 1;
    e->runawayRange = 4;
    e->rangeToShootPlayer = 10;
    e->timeBetweenShots = 0.1f;
    // The player at 6 is outside runawayRange = 4, so the mimic neither flees nor shoots, although
    // 6 is well within its shooting range of 10.
    placePlayer({6, 0, 0});
    frames(30);
    EXPECT_FALSE(e->shouldShoot);
    EXPECT_TRUE(spawned("Bullet").empty());
    e->DamageEnemy(1);  // 9 units now
    frames(30);
    EXPECT_TRUE(e->shouldShoot);
    EXPECT_LT(velocity(e).x, 0);
    EXPECT_FALSE(spawned("Bullet").empty());
    // 70 frames after the hit the wider range must be back at 4, so the added 5 units do not stay.
    frames(40);
    EXPECT_FLOAT_EQ(e->runawayRange, 4);
}

TEST_F(EnemyTest, AppearingEnemyComesOutOnceThePlayerIsWithinSevenUnits) {
    EnemyController* e = enemy();
    e->isAppear = true;
    e->shouldChasePlayer = true;
    e->rangeToChasePlayer = 20;
    e->theBody->gameObject()->SetActive(false);
    e->initialEffect = Resources::Load("prefabs/Test/Flash");
    // Tests both sides of the limit: 7.5 keeps the enemy hidden and unable to move, while exactly
    // 7 already brings it out.
    placePlayer({7.5f, 0, 0});
    frames(2);
    EXPECT_FALSE(e->canMove);
    EXPECT_FLOAT_EQ(velocity(e).x, 0);
    placePlayer({7, 0, 0});
    frames(2);
    EXPECT_FALSE(e->isAppear);
    EXPECT_TRUE(e->theBody->gameObject()->activeSelf());
    EXPECT_EQ(spawned("Flash").size(), 1u);
    EXPECT_GT(velocity(e).x, 0);
}

TEST_F(EnemyTest, AGunnerShootsAtItsDecoyUntilAWallHidesItThenAtThePlayerAgain) {
    EnemyController* e = enemy();
    e->shouldShoot = e->hasGun = true;
    e->rangeToChasePlayer = 1;
    e->rangeToShootPlayer = 10;
    e->timeBetweenShots = 0.5f;
    GameObject* arm = Engine::get().createObject("Arm", &e->transform());
    auto* sight = arm->AddComponent<LineOfSight>();
    e->gunArm = arm;
    GameObject* decoy = Engine::get().createObject("Decoy");
    decoy->transform().setPosition({-6, 0, 0});
    e->decoys = decoy;
    // Player and decoy stand on opposite sides, 5 to the right and 6 to the left, so the facing
    // shows which one was chosen. A localScale x of 1 faces left and -1 faces right.
    placePlayer({5, 0, 0});
    frames(1);
    std::vector<GameObject*> shots = spawned("Bullet");
    ASSERT_EQ(shots.size(), 1u);
    auto* first = shots[0]->GetComponent<EnemyBullet>();
    EXPECT_TRUE(first->aimDecoy);
    EXPECT_EQ(first->allyDecoy.get(), decoy);
    EXPECT_FLOAT_EQ(e->transform().localScale().x, 1) << "faces the decoy on its left";

    sight->canSee = false;  // a wall between them, and the decoy more than 4 units away
    // One frame without sight is enough to give up the decoy. The refusal is remembered, so it
    // holds when canSee turns true again on the next line.
    frames(1);
    EXPECT_FALSE(e->decoyVisible);
    EXPECT_TRUE(e->noAimDecoy);
    sight->canSee = true;  // the player is in plain sight
    // With the frame before, 31 have passed since the first shot, just over the 30 of half a
    // second, so exactly one more bullet is due.
    frames(30);
    shots = spawned("Bullet");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_FALSE(shots[1]->GetComponent<EnemyBullet>()->aimDecoy) << "fired at the player";
    EXPECT_FLOAT_EQ(e->transform().localScale().x, -1) << "faces the player on its right";

    md::Destroy(decoy);
    // The refusal belongs to the lost decoy and is cleared once that decoy is gone; otherwise the
    // enemy would ignore the next one.
    frames(2);
    EXPECT_TRUE(e->decoyVisible) << "the next decoy is trusted again";
    EXPECT_FALSE(e->noAimDecoy);
}

TEST_F(EnemyTest, ADirectChaserGoesForItsDecoyAndWaitsBesideIt) {
    EnemyController* e = enemy();
    e->shouldChasePlayer = true;
    e->rangeToChasePlayer = 8;
    GameObject* decoy = Engine::get().createObject("Decoy");
    // Decoy and player lie at right angles: a velocity of (0, 3) can only mean the decoy, since
    // the player would give (3, 0).
    decoy->transform().setPosition({0, 3, 0});
    e->decoys = decoy;
    placePlayer({4, 0, 0});
    frames(1);
    EXPECT_NEAR(velocity(e).x, 0, 1e-5);
    EXPECT_NEAR(velocity(e).y, 3, 1e-5);
    // The enemy has moved about 0.05 units up in its single frame, so the decoy is now roughly 0.4
    // away.
    decoy->transform().setPosition({0.4f, 0, 0});  // within half a unit: it stays put
    frames(1);
    EXPECT_FLOAT_EQ(velocity(e).x, 0);
    EXPECT_FLOAT_EQ(velocity(e).y, 0);
}

TEST_F(EnemyTest, TurnersFaceTheirTargetAndMovingSlimesDrool) {
    EnemyController* e = enemy();
    e->shouldTurn = e->shouldChasePlayer = e->isSlime = true;
    e->rangeToChasePlayer = 10;
    e->bloodEffect = Resources::Load("prefabs/Test/Blood");
    e->droolPoint = Engine::get().createObject("Drool", &e->transform());
    GameObject* arm2 = Engine::get().createObject("Arm2", &e->transform());
    e->gunArm2 = arm2;
    placePlayer({5, 0, 0});
    frames(1);
    EXPECT_EQ(e->transform().localScale(), (Vec3{-1, 1, 1}));
    // The second arm is turned by its y scale and not by x. It is upright while the player is on
    // the right and flipped to -1 when the player is on the left.
    EXPECT_EQ(arm2->transform().localScale(), (Vec3{1, 1, 1}));
    frames(2);
    // One drop of trail each frame it moves (the first frame starts from rest).
    EXPECT_GE(spawned("Blood").size(), 2u);
    placePlayer({-5, 0, 0});
    frames(1);
    EXPECT_EQ(e->transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(arm2->transform().localScale(), (Vec3{1, -1, 1}));
    placePlayer({-50, 0, 0});  // out of range: standing slimes leave no trail
    frames(1);
    // The trail is counted one frame after the player has left the range of 10, so the last moving
    // frame cannot add to the later count.
    const size_t trail = spawned("Blood").size();
    frames(5);
    EXPECT_EQ(spawned("Blood").size(), trail);
}

TEST_F(EnemyTest, SpecialAttacksSpareTheirOwnEnemyAndAChildAttackRidesAlong) {
    EnemyController* e = enemy();
    e->Bullet = Resources::Load("prefabs/Test/Bite");
    e->DoSpecialAtk();
    e->DoChildSpecialAtk();
    // The first entry is taken as the free bite and the second as the child attack, in the order
    // they were made. One is checked by its circle and the other by its box.
    std::vector<GameObject*> bites = spawned("Bite");
    ASSERT_EQ(bites.size(), 2u);
    auto* mine = e->GetComponent<CircleCollider2D>();
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(mine, bites[0]->GetComponent<CircleCollider2D>()));
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(mine, bites[1]->GetComponent<BoxCollider2D>()));
    auto* rider = bites[1]->GetComponent<DamagePlayer>();
    EXPECT_EQ(rider->parentEnemy.get(), e->gameObject());
    EXPECT_TRUE(rider->followEnemy);
    EXPECT_FALSE(bites[0]->GetComponent<DamagePlayer>()->followEnemy);

    // Health is set directly and DamageEnemy is not called, so no death has run. The refusal to
    // attack must come from the health alone.
    e->health = 0;  // the dead attack no more
    e->DoSpecialAtk();
    e->DoChildSpecialAtk();
    EXPECT_EQ(spawned("Bite").size(), 2u);
}

TEST_F(EnemyTest, TouchingAnOverlapBoxRemovesTheEnemyWithoutDrops) {
    EnemyController* e = enemy();
    // A coin prefab is given so that an ordinary death would leave a trace. Its absence shows that
    // the enemy is removed without dying.
    e->Coins = {Resources::Load("prefabs/Test/Coin")};
    GameObject* box = Engine::get().createObject("Box");
    box->setTag("Overlap Box");
    Collision2D c;
    c.gameObject = box;
    // The handler is called with a handmade contact, so the box needs no collider and no physics
    // step is involved.
    e->OnCollisionEnter2D(c);
    frames(1);
    EXPECT_TRUE(spawned("Enemy").empty());
    EXPECT_TRUE(spawned("Coin").empty());
}

TEST_F(EnemyTest, VolleyAndSplitFireSpawnFromEveryMuzzle) {
    EnemyController* e = enemy();
    e->shouldShoot = true;
    e->isSplitFire = true;
    e->rangeToShootPlayer = 10;
    e->noAimBullet = Resources::Load("prefabs/Test/Splat");
    for (int i = 0; i < 3; ++i)
        e->firePoints.push_back(Engine::get().createObject("P", &e->transform()));
    e->firePoints2.push_back(Engine::get().createObject("Q", &e->transform()));
    placePlayer({0, 5, 0});
    frames(1);
    // Three muzzles in firePoints give three bullets, and the single firePoint adds no fourth. The
    // one muzzle in firePoints2 fires noAimBullet instead.
    EXPECT_EQ(spawned("Bullet").size(), 3u);
    EXPECT_EQ(spawned("Splat").size(), 1u);
    // The player stands straight above, so a muzzle turned towards it has an up vector of (0, 1).
    EXPECT_NEAR(e->firePoint->transform().up().y, 1, 1e-4);
}

TEST_F(EnemyTest, AShotNeverEndsOnItsEnemyNorOnItsOwnVolley) {
    EnemyController* e = enemy();
    e->isFireAll = true;
    e->Bullet = Resources::Load("prefabs/Test/Orb");
    for (int i = 0; i < 2; ++i)
        e->firePoints.push_back(Engine::get().createObject("P", &e->transform()));
    // A second enemy that did not fire, to show that the exemption covers the shooter and its
    // volley and not enemies in general.
    EnemyController* other = enemy({3, 0, 0});
    e->FireBullet();
    std::vector<GameObject*> orbs = spawned("Orb");
    ASSERT_EQ(orbs.size(), 2u);
    auto* a = orbs[0]->GetComponent<CircleCollider2D>();
    auto* b = orbs[1]->GetComponent<CircleCollider2D>();
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(a, b));
    for (auto* orb : {a, b}) {
        EXPECT_TRUE(Physics2D::GetIgnoreCollision(orb, e->GetComponent<BoxCollider2D>()));
        EXPECT_TRUE(Physics2D::GetIgnoreCollision(orb, e->GetComponent<CircleCollider2D>()));
        EXPECT_FALSE(Physics2D::GetIgnoreCollision(orb, other->GetComponent<BoxCollider2D>()))
            << "another enemy still stops it";
    }
    frames(1);
    // The orbs of the first volley are still alive, so the list grows to four and entry 2 is the
    // first orb of the new volley. Collisions between the volleys must stay on.
    e->FireBullet();  // the next volley may meet the last one
    orbs = spawned("Orb");
    ASSERT_EQ(orbs.size(), 4u);
    EXPECT_FALSE(Physics2D::GetIgnoreCollision(a, orbs[2]->GetComponent<CircleCollider2D>()));
}

// ---- damage and death ----

TEST_F(EnemyTest, OnlyTheKillingHitOfAStepRunsTheDeath) {
    LevelManager* level = session();
    level->isDefense = true;
    LevelManager::instance = level;
    GameObject* t = Engine::get().createObject("Timer");
    TimerController::instance = t->AddComponent<TimerController>();
    GameObject* x = Engine::get().createObject("Exp");
    ExpManager* exp = x->AddComponent<ExpManager>();
    // One frame runs before the lists are filled in, so start-up work cannot overwrite the values
    // the test relies on.
    frames(1);
    exp->charExp = std::make_shared<IntList>(IntList::fromItems({0, 0, 0, 0, 0}));
    exp->Levels = std::make_shared<IntList>(IntList::fromItems({1, 1, 1, 1, 1}));
    exp->maxExp = std::make_shared<IntList>(IntList::fromItems({100, 100, 100, 100, 100}));
    exp->maxLvl = 30;
    player->isBunny = true;
    EnemyController* e = enemy();
    e->health = 20;
    e->expPoints = 5;
    e->Coins = {Resources::Load("prefabs/Test/Coin")};
    e->Gems = {Resources::Load("prefabs/Test/Gem")};
    frames(1);
    // Two contacts, an area listing two colliders, then the clean-up, all in one step.
    e->DamageEnemy(15);
    e->DamageEnemy(15);
    e->DamageEnemyNoBlood(15);
    e->DamageEnemy(10000);
    // The health goes 20, 5, -10, -25, -10025. Only the second hit crosses to 0 or below and may
    // pay out, yet the later hits are still subtracted.
    EXPECT_EQ(e->health, 20 - 15 - 15 - 15 - 10000);
    EXPECT_EQ(spawned("Coin").size(), 1u);
    EXPECT_EQ(spawned("Gem").size(), 1u);
    EXPECT_EQ(spawned("ExpLabel").size(), 1u);
    EXPECT_EQ((*exp->charExp)[0], 5);
    EXPECT_EQ(level->comboCount, 1);
    e->DamagePop(15);  // later hits still show their number
    // Four hits were dealt before this and there is one label, the one DamagePop just made.
    // Hitting and showing the number are separate calls.
    EXPECT_EQ(spawned("DamageNumber").size(), 1u);
    // The health climbs from -10025 to 9975 and drops to -10025 again. A test for health above 0
    // alone would pay the rewards twice, so the death must be remembered.
    e->DamageEnemy(-20000);  // a heal lifts the corpse above 0; the next hit is no new death
    e->DamageEnemy(20000);
    EXPECT_EQ(spawned("Coin").size(), 1u);
    EXPECT_EQ((*exp->charExp)[0], 5) << "one death, one gain";
    // The corpse stays for a while after the hit and has to be gone after a little more than a
    // second.
    frames(61);
    EXPECT_TRUE(spawned("Enemy").empty());
}

// Alive means above 0: the hit that takes the health to exactly 0 is the killing one, for the
// ordinary and the light hit alike, and one point short of it is not.
TEST_F(EnemyTest, AHitForExactlyTheRemainingHealthKills) {
    for (bool light : {false, true}) {
        SCOPED_TRACE(light ? "light hit" : "ordinary hit");
        fresh();
        EnemyController* e = enemy();
        e->health = 30;
        placePlayer({50, 0, 0});
        frames(1);
        auto hit = [&](int d) { light ? e->DamageEnemyNoBlood(d) : e->DamageEnemy(d); };
        hit(29);
        EXPECT_EQ(e->health, 1);
        EXPECT_FALSE(e->deathRan());
        hit(1);
        EXPECT_EQ(e->health, 0);
        EXPECT_TRUE(e->deathRan()) << "an enemy at 0 health stayed alive";
    }
}

// Runs the same two hits through both kinds of damage and compares the results. The ordinary hit
// spills blood, widens the chase range from 5 to 15 and reddens the second body; its death stops
// the animator and the movement. The light hit does none of this, but it still runs a death and
// hides the main body.
TEST_F(EnemyTest, TheLightHitSpillsNoBloodAndItsDeathLeavesTheAnimatorAndSecondBody) {
    for (bool light : {false, true}) {
        fresh();
        EnemyController* e = enemy();
        e->shouldChasePlayer = e->stopAnim = e->isTwoObjects = true;
        e->rangeToChasePlayer = 5;
        e->health = 30;
        e->anim = e->gameObject()->AddComponent<Animator>();
        e->bloodEffect = Resources::Load("prefabs/Test/Blood");
        GameObject* second = Engine::get().createObject("Body2", &e->transform());
        e->theBody2 = second->AddComponent<SpriteRenderer>();
        // Far outside the chase range, even once it has grown to 15, so the enemy does not start
        // walking during the comparison.
        placePlayer({50, 0, 0});
        frames(1);
        auto hit = [&](int d) { light ? e->DamageEnemyNoBlood(d) : e->DamageEnemy(d); };
        hit(10);
        EXPECT_EQ(spawned("Blood").size(), light ? 0u : 1u) << light;
        EXPECT_FLOAT_EQ(e->rangeToChasePlayer, light ? 5.f : 15.f) << light;
        EXPECT_EQ(e->theBody2->color == Color::red(), !light) << light;
        hit(100);
        EXPECT_TRUE(e->deathRan());
        EXPECT_FALSE(e->theBody->gameObject()->activeSelf());
        EXPECT_EQ(e->anim->enabled(), light) << light;
        EXPECT_FLOAT_EQ(e->moveSpeed, light ? 3.f : 0.f) << light;
        EXPECT_EQ(second->activeSelf(), light) << light;
    }
}

// Self-destruction goes through the same death as a killing hit, so coins and experience are
// given. The default health of 150 takes the full 100000 and ends at -99850.
TEST_F(EnemyTest, SelfDestructRunsTheWholeDeathWithItsDrops) {
    EnemyController* e = enemy();
    e->Coins = {Resources::Load("prefabs/Test/Coin")};
    e->expPoints = 2;
    e->SelfDestruct();
    EXPECT_EQ(e->health, 150 - 100000);
    EXPECT_EQ(spawned("Coin").size(), 1u);
    EXPECT_EQ(spawned("ExpLabel").size(), 1u);
    EXPECT_TRUE(spawned("DamageNumber").empty()) << "no number for a self-destruct";
}

TEST_F(EnemyTest, DropsScatterInsideHalfAUnitAndNothingIsGrantedInARaid) {
    EnemyController* e = enemy({3, 4, 0});
    GameObject* coin = Resources::Load("prefabs/Test/Coin");
    GameObject* gem = Resources::Load("prefabs/Test/Gem");
    // The same prefab is listed several times, and each entry has to yield its own copy: 6 coins
    // and 2 gems make 8 drops.
    e->Coins = {coin, coin, coin, coin, coin, coin};
    e->Gems = {gem, gem};
    e->DamageEnemy(1000);
    std::vector<GameObject*> drops = spawned("Coin");
    for (GameObject* g : spawned("Gem")) drops.push_back(g);
    ASSERT_EQ(drops.size(), 8u);
    bool allSame = true;
    for (GameObject* d : drops) {
        // The small extra allows for rounding when a drop lands right on the edge of the half-unit
        // circle.
        EXPECT_LE((d->transform().position() - Vec3{3, 4, 0}).magnitude(), 0.5f + 1e-5f);
        allSame = allSame && d->transform().position() == drops[0]->transform().position();
    }
    EXPECT_FALSE(allSame);  // each copy gets its own point

    LevelManager* level = session();
    level->isRaid = true;
    LevelManager::instance = level;
    GameObject* t = Engine::get().createObject("Timer");
    auto* timer = t->AddComponent<TimerController>();
    TimerController::instance = timer;
    timer->timeValue = 1;  // the combo needs more than a second on the clock
    EnemyController* r = enemy();
    r->Coins = {coin};
    r->expPoints = 5;
    r->raidElite = true;
    r->DamageEnemy(1000);
    // Still the six coins of the first enemy: the raid enemy carried one coin and must not drop
    // it.
    EXPECT_EQ(spawned("Coin").size(), 6u);
    EXPECT_EQ(level->comboCount, 0);
    // One second on the clock was not enough for the combo, two seconds are. An elite killed in a
    // raid then adds 5, where the ordinary kill in the defence test adds 1.
    timer->timeValue = 2;
    EnemyController* r2 = enemy();
    r2->raidElite = true;
    r2->DamageEnemy(1000);
    EXPECT_EQ(level->comboCount, 5);
}

TEST_F(EnemyTest, ExperienceLabelRoundsTheBonusHalfToEven) {
    struct Case {
        int points;
        bool buff;
        int skin;
        const char* label;
    };
    // The labels for the buff alone fit a bonus of 30 percent. 5 points give 6.5, which goes down
    // to the even 6, and 15 give 19.5, which goes up to the even 20. Rounding halves upwards would
    // show +7xp in the first case.
    for (Case c : {Case{5, true, 3, "+7xp"}, Case{5, true, 0, "+6xp"}, Case{5, false, 2, "+6xp"},
                   Case{15, true, 0, "+20xp"}, Case{5, false, 0, "+5xp"}}) {
        fresh();
        GameObject* sk = Engine::get().createObject("Skins");
        // The reset in fresh() ends the previous world, so the skin manager has to be made and
        // registered again for each case.
        SkinManager::instance = sk->AddComponent<SkinManager>();
        SkinManager::instance->currentSkinCode = c.skin;
        player->expBuff = c.buff;
        EnemyController* e = enemy();
        e->expPoints = c.points;
        e->DamageEnemy(1000);
        std::vector<GameObject*> labels = spawned("ExpLabel");
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->GetComponentInChildren<Text>()->text, c.label);
    }
}

// DamagePop writes to the Normal label and DamagePop2 to the Crit label of the same prefab,
// leaving the other one empty. Zero creates nothing at all, while a negative amount is shown with
// its sign.
TEST_F(EnemyTest, NumbersGoToTheirOwnLabelAndZeroShowsNothing) {
    EnemyController* e = enemy();
    e->DamagePop(0);
    e->DamagePop2(0);
    EXPECT_TRUE(spawned("DamageNumber").empty());
    e->DamagePop(-3);
    e->DamagePop2(42);
    std::vector<GameObject*> n = spawned("DamageNumber");
    ASSERT_EQ(n.size(), 2u);
    auto label = [](GameObject* o, const char* child) {
        return o->transform().Find(child)->gameObject()->GetComponent<Text>()->text;
    };
    EXPECT_EQ(label(n[0], "Normal"), "-3");
    EXPECT_EQ(label(n[0], "Crit"), "");
    EXPECT_EQ(label(n[1], "Crit"), "42");
}

TEST_F(EnemyTest, ZeroDamageDoesNotFlashButStillResetsTheColour) {
    EnemyController* e = enemy();
    e->flashTime = 0.1f;
    // Lets the controller start before the first hit, while the body still has its original grey.
    frames(1);
    e->DamageEnemy(0);
    EXPECT_EQ(e->theBody->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    // The reset is scheduled even though nothing flashed, so an enemy that is still red from
    // another hit also gets its colour back.
    EXPECT_TRUE(e->IsInvoking("ResetColor"));
    e->DamageEnemy(5);
    EXPECT_EQ(e->theBody->color, Color::red());
    // flashTime = 0.1 is 6 frames, so after 8 the red must be gone.
    frames(8);
    EXPECT_EQ(e->theBody->color, (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(EnemyTest, DeathWithoutRemainsOrEffectsStillCompletes) {
    EnemyController* e = enemy();
    // The deathSplatters list is left empty on purpose. The death has to check for that before it
    // uses an entry.
    e->isSlime = e->isBomb = true;  // both draw from the remains
    e->DamageEnemy(1000);
    e->DestroyEnemy();
    frames(1);
    EXPECT_TRUE(spawned("Enemy").empty());
}

TEST_F(EnemyTest, RemainsAreSwitchedOnSpawnedForBombsAndTurnedForSlimes) {
    EnemyController* e = enemy();
    // The first enemy's remains are a child already in the scene, switched on where it lies. The
    // bomb's are a prefab, so a copy has to be made.
    GameObject* lying = Engine::get().createObject("Splat", &e->transform());
    lying->SetActive(false);
    e->deathSplatters = {lying};
    e->DamageEnemy(1000);
    EXPECT_TRUE(lying->activeSelf());

    EnemyController* bomb = enemy();
    bomb->isBomb = true;
    bomb->deathSplatters = {Resources::Load("prefabs/Test/Splat")};
    bomb->DamageEnemy(1000);
    EXPECT_EQ(spawned("Splat").size(), 2u);  // the lying one and the bomb's copy
}

// ---- stuns and status effects ----

TEST_F(EnemyTest, StunStopsAnEnemyForItsDurationUnlessImmuneOrAnObject) {
    struct Case {
        bool immune, object, stops;
    };
    // Only the plain enemy may be stopped. One that is immune to stuns and one marked as an object
    // must keep walking, with the dizzy effect left off.
    for (Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        fresh();
        EnemyController* e = enemy();
        e->shouldChasePlayer = true;
        e->rangeToChasePlayer = 20;
        e->stunImmune = c.immune;
        e->isObject = c.object;
        GameObject* dizzy = Engine::get().createObject("Dizzy", &e->transform());
        dizzy->SetActive(false);
        e->dizzyEffect = dizzy;
        placePlayer({5, 0, 0});
        frames(1);
        e->Stunned(0.5f);
        EXPECT_EQ(e->stunned, c.stops);
        // A stun of 0.5 seconds is 30 frames. The check at 10 falls inside it, and the one at 35
        // comes after it, when all three cases must walk.
        frames(10);
        EXPECT_EQ(velocity(e).x == 0, c.stops);
        EXPECT_EQ(dizzy->activeSelf(), c.stops);
        frames(25);
        EXPECT_FALSE(e->stunned);
        EXPECT_FALSE(dizzy->activeSelf());
        EXPECT_GT(velocity(e).x, 0);
    }
}

TEST_F(EnemyTest, BurnAndFreezeWearOffWhenTheirClocksRunOut) {
    EnemyController* e = enemy();
    e->shouldChasePlayer = true;
    e->rangeToChasePlayer = 20;
    placePlayer({5, 0, 0});
    GameObject* animated = e->gameObject();
    e->anim = animated->AddComponent<Animator>();
    GameObject* flame = Engine::get().createObject("Flame", &e->transform());
    auto* burn = flame->AddComponent<TriggerCC>();
    burn->isDot = true;
    // The flame lasts 15 frames and the ice 30. The checks at frames 23 and 43 therefore see first
    // the flame alone gone, then both.
    burn->Duration = 0.25f;
    GameObject* ice = Engine::get().createObject("Ice", &e->transform());
    auto* freeze = ice->AddComponent<TriggerCC>();
    freeze->isDot = true;
    freeze->Duration = 0.5f;
    e->flameEffect = flame;
    e->iceEffect = ice;
    frames(3);
    EXPECT_TRUE(e->stunned);
    EXPECT_FALSE(e->anim->enabled());
    EXPECT_FLOAT_EQ(velocity(e).x, 0) << "frozen enemies stand";
    frames(20);
    EXPECT_FALSE(flame->activeSelf());
    // The clock is set back to 4 as the effect goes out, so the next burn starts with a full
    // duration and not with a spent one.
    EXPECT_FLOAT_EQ(burn->Duration, 4);
    EXPECT_TRUE(ice->activeSelf());
    EXPECT_FLOAT_EQ(velocity(e).x, 0);
    frames(20);
    EXPECT_FALSE(ice->activeSelf());
    EXPECT_FALSE(e->stunned);
    // The ice had stopped movement and the animator as well as setting stunned. All three have to
    // be undone together, or the thawed enemy would stay stuck.
    EXPECT_TRUE(e->canMove);
    EXPECT_TRUE(e->anim->enabled());
    EXPECT_FLOAT_EQ(freeze->Duration, 4);
    frames(1);
    EXPECT_GT(velocity(e).x, 0) << "thawed, it walks again";
}

TEST_F(EnemyTest, EffectsOfADeadEnemyGoOut) {
    EnemyController* e = enemy();
    GameObject* flame = Engine::get().createObject("Flame", &e->transform());
    flame->AddComponent<TriggerCC>();
    GameObject* ice = Engine::get().createObject("Ice", &e->transform());
    ice->AddComponent<TriggerCC>();
    ice->SetActive(false);
    e->flameEffect = flame;
    e->iceEffect = ice;
    frames(1);
    e->DamageEnemyNoBlood(1000);
    EXPECT_FALSE(flame->activeSelf());
    // Death switches the effects off once, but a later hit can switch one on again. The next frame
    // has to put it out, so a corpse is checked on each update too.
    ice->SetActive(true);  // a late ice crit on the corpse
    frames(1);
    EXPECT_FALSE(ice->activeSelf());
}

TEST_F(EnemyTest, FreezeHalvesSpeedForTwoSeconds) {
    EnemyController* e = enemy();
    frames(1);
    // Started by its name. The speed is halved at once, before any frame runs: 3 becomes 1.5.
    e->StartCoroutine("Freeze");
    EXPECT_FLOAT_EQ(e->moveSpeed, 1.5f);
    // 125 frames are slightly more than the two seconds of the slowdown.
    frames(125);
    EXPECT_FLOAT_EQ(e->moveSpeed, 3);
}

}  // namespace
}  // namespace md

namespace md {
namespace {

// The shipped arena: every template loads, and each kind does its part in a short run.
class EnemyArenaTest : public test::GameTest {};

// Compares the whole path, so only a top-level object matches and a child with the same name is
// passed over. Returns null when there is none, and the callers below use the result unchecked, so
// the name must exist in the scene.
GameObject* named(const std::string& name) {
    for (GameObject* o : Engine::get().objects())
        if (o && !o->isTemplate() && !o->pendingDestroy() && o->path() == "/" + name) return o;
    return nullptr;
}
int count(const std::string& name) {
    int n = 0;
    for (GameObject* o : Engine::get().objects())
        if (o && !o->isTemplate() && !o->isDormant() && !o->pendingDestroy() && o->name == name)
            ++n;
    return n;
}

// Every object of these names that lived at the end of any frame, counted once each: shots come
// and go within the run.
class Spawns {
  public:
    explicit Spawns(std::vector<std::string> names) : names_(std::move(names)) {}
    // To be called after every frame. Objects marked for destruction are included on purpose,
    // unlike in count(), because a shot may end in the frame in which it is seen. The creation
    // number keeps one shot from counting again in later frames.
    void look() {
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && !o->isDormant())
                for (const std::string& n : names_)
                    if (o->name == n) seen_[n].insert(o->creationOrder());
    }
    // Looks the name up without adding it, so it works on a const object and gives 0 for a name
    // that was never seen.
    size_t operator[](const std::string& n) const {
        auto it = seen_.find(n);
        return it == seen_.end() ? 0 : it->second.size();
    }

  private:
    std::vector<std::string> names_;
    std::map<std::string, std::set<std::uint64_t>> seen_;
};

TEST_F(EnemyArenaTest, EachKindBehavesInTheArena) {
    std::string error;
    ASSERT_TRUE(Engine::get().loadSceneNow("test/Enemies", &error)) << error;
    auto start = [](const char* n) { return named(n)->transform().position(); };
    // Taken before any frame has run, because the checks below compare these distances with those
    // after the run.
    const Vec3 bat = start("Bat"), mimic = start("Mimic");
    Spawns shots(
        {"EnemyAcid", "EnemyArrow", "EnemyBite", "EnemyOrbRing", "EnemyOrbBig", "EnemyMissile"});
    for (int i = 0; i < 150; ++i) {
        frames(1);
        shots.look();
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(loggedErrors().empty()) << loggedErrors().front();
    // Works for the dead as well, as long as their objects are still in the scene when they are
    // asked for.
    auto enemy = [](const char* n) { return named(n)->GetComponent<EnemyController>(); };
    const Vec3 player = named("Player")->transform().position();
    // The path walker closed in; the mimic ran; the hidden worm came out.
    EXPECT_LT((named("Bat")->transform().position() - player).magnitude(),
              (bat - player).magnitude() - 2);
    // The distance is measured to where the player is now, for the start and the end alike, so
    // only the enemy's own movement counts.
    EXPECT_GT((named("Mimic")->transform().position() - player).magnitude(),
              (mimic - player).magnitude());
    EXPECT_FALSE(enemy("Worm")->isAppear);
    EXPECT_TRUE(named("Worm")->GetComponent<BoxCollider2D>()->enabled());
    // Three died once each and dropped their coins; the immune crab kept going.
    for (const char* dead : {"Slime", "Barrel", "Spitter"}) EXPECT_LE(enemy(dead)->health, 0);
    EXPECT_EQ(count("Coin"), 5);
    EXPECT_EQ(count("Explosion"), 1);
    EXPECT_FALSE(enemy("Crab")->stunned);
    EXPECT_TRUE(enemy("MoleRat")->stunned);
    EXPECT_TRUE(enemy("Ghost")->stunned);     // frozen
    EXPECT_LT(enemy("Spider")->health, 100);  // burning
    // Shooters fired their own patterns: rings of four, split fire's two side shots, the
    // skeleton's arrows and the beetle's bites.
    EXPECT_GE(shots["EnemyOrbRing"], 8u);
    EXPECT_GE(shots["EnemyAcid"], 2u);
    EXPECT_GE(shots["EnemyArrow"], 1u);
    EXPECT_GE(shots["EnemyMissile"], 1u) << "the rocketeer's";
    EXPECT_GE(shots["EnemyBite"], 1u);
    // The fire beetle's attack animation: one orb at the player, then it blows itself up into
    // a ring of four more and an explosion.
    for (int i = 0; i < 60; ++i) {
        // The same recorder keeps running, so shots from the first 150 frames and these 60 are
        // added together.
        frames(1);
        shots.look();
    }
    EXPECT_LE(enemy("FireBeetle")->health, 0);
    EXPECT_EQ(shots["EnemyOrbBig"], 5u);
}

}  // namespace
}  // namespace md
