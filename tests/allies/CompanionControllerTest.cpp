// Companions: the one-second window after a hit, who leaves in boss arenas and the camp, the
// fire-all volley, the melee gunner's pace, the catch-up jump to the player, the jump's layer
// pairs, the mercenary letting go of a dead target, and the skill's chance.
#include <string>
#include <vector>

#include "allies/CompanionController.h"
#include "enemies/DamagePlayer.h"
#include "enemies/EnemyBullet.h"
#include "enemies/EnemyController.h"
#include "enemies/LineOfSight.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "run/GameRules.h"
#include "run/LevelManager.h"
#include "support/AllocationCounter.h"
#include "support/GameTest.h"
#include "support/RenderTest.h"

namespace md {
namespace {

class CompanionTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        useTestAssets("allies/assets");
        fresh();
    }
    void TearDown() override {
        Engine::get().reset();
        CompanionController::resetJumpLayers();
        test::GameTest::TearDown();
    }
    // A clean world: the player at the origin, alive, and a camera that sees the whole arena so
    // that companions count as on screen.
    void fresh() {
        Engine::get().reset();
        CompanionController::resetJumpLayers();
        Random::seed(1);
        Physics2D::setGravity({0, 0});
        test::addTestSprites();
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b) Physics2D::IgnoreLayerCollision(a, b, false);
        GameObject* cam = Engine::get().createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 30;
        GameObject* p = Engine::get().createObject("Player");
        p->setTag("Player");
        p->setLayer(rules::kPlayerLayer);
        player = p->AddComponent<PlayerController>();
        health = p->AddComponent<PlayerHealth>();
        health->currentHealth = health->maxHealth = 5;
    }
    // A companion with a body, a gun arm with its fire point, and a detection circle whose
    // animation switches the circle off for a moment on "reset".
    CompanionController* companion(Vec3 at = {1, 0, 0}) {
        GameObject* o = Engine::get().createObject("Companion");
        o->setTag("Companion");
        o->setLayer(rules::kCompanionLayer);
        o->transform().setPosition(at);
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->setGravityScale(0);
        o->AddComponent<CircleCollider2D>()->setRadius(0.3f);
        GameObject* body = Engine::get().createObject("Body", &o->transform());
        auto* sprite = body->AddComponent<SpriteRenderer>();
        sprite->sprite = "T_White";
        GameObject* arm = Engine::get().createObject("Arm", &o->transform());
        GameObject* fp = Engine::get().createObject("FirePoint", &arm->transform());
        fp->transform().setLocalPosition({0.5f, 0, 0});
        GameObject* circle = Engine::get().createObject("Detect", &o->transform());
        circle->setLayer(rules::kCompanionSenseLayer);
        auto* sense = circle->AddComponent<CircleCollider2D>();
        sense->setRadius(8);
        sense->setIsTrigger(true);
        circle->AddComponent<Animator>()->controller = "Test/Detect";
        auto* c = o->AddComponent<CompanionController>();
        auto* a = o->AddComponent<Animator>();
        a->controller = "Test/Companion";
        c->anim = a;
        c->theRB = rb;
        c->theBody = sprite;
        c->gunArm = arm;
        c->firePoint = fp;
        c->muzzlePoint = fp;
        c->detectCircle = circle;
        c->flashTime = 0.1f;
        c->bulletFire = Resources::Load("prefabs/Test/Shot");
        return c;
    }
    // A mercenary gunner that pauses on the spot for `pause` seconds and then walks briefly.
    CompanionController* gunner(Vec3 at = {1, 0, 0}, float pause = 1) {
        CompanionController* c = companion(at);
        c->hasGun = c->isMerc = c->shouldWander = true;
        c->moveSpeed = 2;
        c->wanderLength = 0.05f;
        c->pauseLength = pause;
        c->playerGapRange = 100;
        c->rangeToShootEnemy = 7;
        c->timeBetweenShots = 0.01f;
        return c;
    }
    EnemyController* enemy(Vec3 at, int hp = 100) {
        GameObject* o = Engine::get().createObject("Enemy");
        o->setTag("Enemy");
        o->transform().setPosition(at);
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->setBodyType(RigidbodyType2D::Kinematic);
        o->AddComponent<BoxCollider2D>();
        auto* e = o->AddComponent<EnemyController>();
        e->health = hp;
        return e;
    }
    void enterScene(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow(scene, &error)) << error;
    }
    static int count(const std::string& name) {
        int n = 0;
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && !o->isDormant() && !o->pendingDestroy() && o->name == name)
                ++n;
        return n;
    }
    static bool gone(const Ref<CompanionController>& c) {
        return !c || c->gameObject()->pendingDestroy();
    }

    PlayerController* player = nullptr;
    PlayerHealth* health = nullptr;
};

// ---- taking hits ----

// Each hit takes one point and opens a second in which further hits are ignored, whoever
// lands them; the last point leaves remains at the companion's place and scale.
TEST_F(CompanionTest, HitsWithinOneSecondCostOnePoint) {
    struct Case {
        float gap;  // seconds between the first hit and the second
        int lost;
    };
    for (const Case& c : {Case{0, 1}, Case{0.5f, 1}, Case{0.95f, 1}, Case{1.1f, 2}}) {
        SCOPED_TRACE(testing::Message() << "second hit after " << c.gap << " s");
        fresh();
        CompanionController* k = companion();
        k->health = 5;
        frames(1);
        k->DamageCompanion();
        EXPECT_EQ(k->theBody->color, Color::red());
        frames(int(c.gap * 60));
        k->DamageCompanion();
        EXPECT_EQ(k->health, 5 - c.lost);
    }

    fresh();
    CompanionController* k = companion({2, 3, 0});
    k->health = 1;
    k->transform().setLocalScale({-1, 1, 1});
    k->deathSplatters = {Resources::Load("prefabs/Test/Remains")};
    k->bloodEffect = Resources::Load("prefabs/Test/Blood");
    frames(1);
    k->DamageCompanion();
    EXPECT_TRUE(k->gameObject()->pendingDestroy());
    frames(1);
    EXPECT_EQ(count("Blood"), 1);
    ASSERT_EQ(count("Remains"), 1);
    for (GameObject* o : Engine::get().objects())
        if (o && !o->isTemplate() && o->name == "Remains") {
            EXPECT_EQ(o->transform().localScale().x, -1);
            EXPECT_EQ(o->transform().position().y, 3);
        }
}

// The enemies' contact hurt-boxes and a melee unit's own touch go through the same window.
TEST_F(CompanionTest, ContactsHurtThroughTheSameWindow) {
    CompanionController* k = companion();
    k->health = 3;
    k->isCollide = true;
    GameObject* hurtBox = Engine::get().createObject("Hurt Box");
    hurtBox->AddComponent<BoxCollider2D>()->setIsTrigger(true);
    auto* dp = hurtBox->AddComponent<DamagePlayer>();
    dp->dmgCompanion = true;
    frames(1);
    Collider2D* body = k->GetComponent<CircleCollider2D>();
    dp->OnTriggerEnter2D(body);
    EXPECT_EQ(k->health, 2);
    Collision2D touch;
    touch.gameObject = enemy({5, 5, 0})->gameObject();
    k->OnCollisionStay2D(touch);
    EXPECT_EQ(k->health, 2) << "inside the window";
    frames(61);
    k->OnCollisionStay2D(touch);
    EXPECT_EQ(k->health, 1);
    k->isCollide = false;
    frames(61);
    k->OnCollisionStay2D(touch);
    EXPECT_EQ(k->health, 1) << "only melee units are hurt by touching enemies";
}

// The detection circle finds enemies but lets the enemies' shots by: a shot ends on whatever it
// touches, and only the companion's body takes it.
TEST_F(CompanionTest, TheDetectionCircleLetsEnemyShotsByAndTheBodyTakesThem) {
    CompanionController* k = companion({0, 5, 0});
    k->health = 3;
    auto shot = [](Vec3 at) {
        GameObject* o = Engine::get().createObject("Orb");
        o->setTag("Bullets");
        o->setLayer(rules::kEnemyBulletLayer);
        o->transform().setPosition(at);
        o->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
        auto* c = o->AddComponent<CircleCollider2D>();
        c->setRadius(0.1f);
        c->setIsTrigger(true);
        o->AddComponent<EnemyBullet>()->speed = 0;
        return Ref<GameObject>(o);
    };
    Ref<GameObject> passing = shot({3, 5, 0});  // inside the circle, clear of the body
    Ref<GameObject> hitting = shot({0, 5, 0});
    frames(3);
    EXPECT_TRUE(passing) << "the circle swallowed a shot";
    EXPECT_FALSE(hitting);
    EXPECT_EQ(k->health, 2);
}

// ---- who stays where ----

TEST_F(CompanionTest, BossArenasKeepOnlySummonedCompanionsAndTheCampKeepsNone) {
    enum Arena { None, Boss, Wide, Tall };
    struct Case {
        const char* scene;
        Arena arena;
        bool summoned, stays;
    };
    const Case cases[] = {
        {"Level", None, false, true},       {"Level", Boss, false, false},
        {"Level", Boss, true, true},        {"Level", Wide, false, false},
        {"Level", Tall, true, true},        {"Level", Tall, false, false},
        {"0", None, true, false},           {"0", None, false, false},
        {"Title Scene", None, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.scene << " arena " << c.arena << (c.summoned ? " summoned" : ""));
        fresh();
        Ref<CompanionController> k = companion();
        k->playerSummon = c.summoned;
        frames(2);
        // The companion walks into the next scene, as it does through a level exit.
        enterScene(c.scene);
        ASSERT_TRUE(k) << "a companion that is not a unit is kept across the load";
        GameObject* session = Engine::get().createObject("Level Manager");
        LevelManager* lm = session->AddComponent<LevelManager>();
        lm->isBoss = c.arena == Boss;
        lm->isWideBoss = c.arena == Wide;
        lm->isTallBoss = c.arena == Tall;
        LevelManager::instance = lm;
        frames(1);
        EXPECT_EQ(!gone(k), c.stays);
    }
}

// ---- shooting ----

// A fire-all companion lets its shot go on the first frame of each pause and never again in
// that pause, however short its shot interval.
TEST_F(CompanionTest, FireAllShootsOncePerPauseInItsFirstFrame) {
    CompanionController* k = gunner({1, 0, 0}, 0.5f);
    k->isFireAll = true;
    k->rangeToShootEnemy = CompanionController::kFireAllRange;
    enemy({5, 0, 0});
    int pauses = 0, shots = 0, firstFrameShots = 0;
    for (int f = 0; f < 60 * 6; ++f) {
        // A pause begins in the frame in which a walk ends.
        const bool walking = k->wanderCounter > 0;
        const int before = count("Shot");
        frames(1);
        const int fired = count("Shot") - before;
        shots += fired;
        if (walking && k->wanderCounter <= 0) {
            ++pauses;
            firstFrameShots += fired;
        }
    }
    ASSERT_GE(pauses, 4);
    EXPECT_EQ(shots, firstFrameShots) << "every shot fell on the first frame of a pause";
    EXPECT_GE(shots, pauses - 2) << "the volley comes back pause after pause";
}

// The shot needs a target in range and a clear line of sight; two guns fire together.
TEST_F(CompanionTest, ShotsNeedASightLineAndDualGunsFireTwice) {
    struct Case {
        bool clearSight, dual;
        int perShot;
    };
    for (const Case& c : {Case{true, false, 1}, Case{true, true, 2}, Case{false, true, 0}}) {
        SCOPED_TRACE(testing::Message()
                     << (c.clearSight ? "clear" : "blocked") << (c.dual ? " dual" : ""));
        fresh();
        CompanionController* k = gunner({1, 0, 0}, 100);
        k->timeBetweenShots = 0.5f;
        k->isDual = c.dual;
        k->firePoint2 = k->firePoint;
        GameObject* los = Engine::get().createObject("LOS", &k->transform());
        LineOfSight* sight = los->AddComponent<LineOfSight>();
        k->LOS = los;
        enemy({5, 0, 0});
        // The sight box starts seeing; what it sees afterwards is the test's to say.
        frames(1);
        sight->canSee = c.clearSight;
        frames(60 * 2 - 1);
        // Detected in the first step, targeted 0.3 s later, then a shot every half second.
        EXPECT_NEAR(count("Shot"), c.perShot * 4, c.perShot);
    }
}

// Following, wandering and pausing allocate nothing once warm: the chase's returns live in a
// vector kept from the start. (A follower that does not aim: a body that turns round is moved
// anew by the physics, which is the physics' own cost.)
TEST_F(CompanionTest, AWarmCompanionAllocatesNothingWhileItFollowsAndWanders) {
    if (!test::allocationsCounted())
        GTEST_SKIP() << "allocations are not counted under the sanitizers";
    // Its walks take it past the short gap to the player, so each pause hands it back to the
    // chase, which brings it in to wander again.
    CompanionController* k = companion({1, 0, 0});
    k->shouldChasePlayer = k->shouldWander = true;
    k->moveSpeed = 2;
    k->wanderLength = 0.4f;
    k->pauseLength = 0.3f;
    k->playerGapRange = 1;
    frames(120);
    int chases = 0;
    test::startCountingAllocations();
    for (int i = 0; i < 600; ++i) {
        const bool chasing = k->shouldChasePlayer;
        frames(1);
        chases += !chasing && k->shouldChasePlayer;
    }
    EXPECT_EQ(test::stopCountingAllocations(), 0);
    EXPECT_GT(chases, 1) << "the walk never took it out of the gap";
}

// ---- melee units ----

// A gun-carrying melee unit stands while its target is 2 units or farther away and steps in
// at speed 3 once it is nearer; a unique one keeps its own speed.
TEST_F(CompanionTest, MeleeGunnerStopsUntilItsTargetIsNearThenMovesAtThree) {
    struct Case {
        bool unique;
        float targetAt;
        float speedBefore, speedAfter;
    };
    const Case cases[] = {
        {false, 5, 2, 0},    {false, 2, 2, 0}, {false, 1.5f, 0, 3},
        {false, 1.5f, 2, 2}, {true, 5, 2, 2},  {true, 1.5f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.unique ? "unique, " : "") << "target at "
                                        << c.targetAt << " speed " << c.speedBefore);
        fresh();
        CompanionController* k = companion({0, 5, 0});
        k->hasGun = k->isCollide = true;
        k->isUnique = c.unique;
        k->moveSpeed = k->activeMoveSpeed = c.speedBefore;
        frames(1);
        k->moveSpeed = k->activeMoveSpeed = c.speedBefore;
        k->nearestEnemy = enemy({c.targetAt, 5, 0})->gameObject();
        frames(1);
        EXPECT_EQ(k->moveSpeed, c.speedAfter);
        EXPECT_EQ(k->activeMoveSpeed, c.speedAfter);
    }
}

// Left more than 15 units behind, a companion is put at the player's side; a melee unit fights
// on where it is.
TEST_F(CompanionTest, FarBehindItJumpsToThePlayerUnlessItIsAMeleeUnit) {
    struct Case {
        float distance;
        bool melee, jumps;
    };
    for (const Case& c : {Case{14.9f, false, false}, Case{15.5f, false, true},
                          Case{40, false, true}, Case{40, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.distance << (c.melee ? " melee" : ""));
        fresh();
        player->transform().setPosition({3, 2, 0});
        CompanionController* k = companion({3 + c.distance, 2, 0});
        k->isCollide = c.melee;
        frames(1);
        const Vec3 at = k->transform().position();
        EXPECT_EQ(at.x == 3 && at.y == 2, c.jumps) << at.x << ", " << at.y;
    }
}

// A jump takes the companion layer over the jump's pairs, and the landing gives them back as
// they were, also while two companions are in the air at once and when one dies mid-jump.
TEST_F(CompanionTest, TheJumpsLayerPairsComeBackAsTheyWere) {
    auto jumper = [&](Vec3 at) {
        CompanionController* k = companion(at);
        k->shouldWander = k->shouldJump = true;
        k->moveSpeed = 1;
        k->wanderLength = 0.5f;
        k->pauseLength = 0.05f;
        k->playerGapRange = 100;
        k->dashCooldown = 5;
        return k;
    };
    CompanionController* a = jumper({1, 0, 0});
    frames(1);
    ASSERT_TRUE(Physics2D::GetIgnoreLayerCollision(rules::kCompanionLayer, 12))
        << "the player's shots always pass allies";
    ASSERT_FALSE(Physics2D::GetIgnoreLayerCollision(rules::kCompanionLayer, 8));
    int guard = 0;
    while (a->activeMoveSpeed != a->dashSpeed && ++guard < 120) frames(1);
    ASSERT_LT(guard, 120) << "never jumped";
    EXPECT_GT(a->invincCount, 0);
    for (int layer : rules::kCompanionJumpLayers)
        EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(rules::kCompanionLayer, layer)) << layer;
    Ref<CompanionController> b = jumper({-1, 0, 0});
    while (b && b->activeMoveSpeed != b->dashSpeed && ++guard < 240) frames(1);
    ASSERT_TRUE(b);
    a->health = 1;
    a->invincCount = 0;
    a->DamageCompanion();  // dies in the air
    frames(1);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(rules::kCompanionLayer, 8))
        << "the other one is still in the air";
    while (CompanionController::jumpsInAir() > 0 && ++guard < 400) frames(1);
    EXPECT_EQ(b->activeMoveSpeed, b->moveSpeed);
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(rules::kCompanionLayer, 8));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(rules::kCompanionLayer, 15));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(rules::kCompanionLayer, 12));
}

// ---- targets ----

// A mercenary whose target dies lets it go, restarts its detection and faces the player until
// the circle finds a live enemy, which it aims at 0.3 s later.
TEST_F(CompanionTest, AMercenaryWhoseTargetDiesResetsAndFacesThePlayer) {
    player->transform().setPosition({-5, 0, 0});
    CompanionController* k = gunner({0, 0, 0}, 100);
    k->isCloseCombat = true;
    EnemyController* first = enemy({4, 0, 0});
    frames(3);
    ASSERT_EQ(k->nearestEnemy.get(), first->gameObject());
    EXPECT_EQ(k->transform().localScale().x, 1) << "aims right, at the enemy";
    first->health = 0;
    frames(1);
    EXPECT_FALSE(k->nearestEnemy);
    EXPECT_FALSE(k->enemy);
    EXPECT_EQ(k->transform().localScale().x, -1) << "faces the player on its left";
    const int shots = count("Shot");
    frames(30);
    EXPECT_EQ(count("Shot"), shots) << "no shots at the dying enemy";
    EnemyController* second = enemy({3, 2, 0});
    frames(3);
    EXPECT_EQ(k->enemy.get(), second->gameObject());
    k->isCloseCombat = false;
    k->nearestEnemy = {};
    frames(10);
    EXPECT_FALSE(k->nearestEnemy) << "a ranged mercenary takes its aim 0.3 s after detection";
    frames(15);
    EXPECT_EQ(k->nearestEnemy.get(), second->gameObject());
}

// The skill goes off in a pause with a target in range and sight, when the random draw in
// [0, 10) is at most the chance; the animation's event then spawns the attack.
TEST_F(CompanionTest, TheSkillFiresOnItsChanceAndItsEventSpawnsTheAttack) {
    struct Case {
        int chance;
        bool sight;
        int minTriggers, maxTriggers;  // out of 40 tries
    };
    for (const Case& c : {Case{9, true, 40, 40}, Case{-1, true, 0, 0}, Case{4, true, 10, 30},
                          Case{9, false, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "chance " << c.chance << (c.sight ? "" : " blocked"));
        fresh();
        CompanionController* k = gunner({0, 0, 0}, 1000);
        k->isCloseCombat = k->isSkill = true;
        k->skillChance = c.chance;
        k->skillLength = k->skillCooldown = 0.01f;
        GameObject* los = Engine::get().createObject("LOS", &k->transform());
        LineOfSight* sight = los->AddComponent<LineOfSight>();
        k->LOS = los;
        enemy({5, 0, 0});
        frames(1);  // the sight box starts seeing; then the case says what it sees
        sight->canSee = c.sight;
        frames(2);
        int triggers = 0;
        for (int i = 0; i < 40; ++i) {
            k->skillCounter = k->skillCoolCounter = 0;
            k->anim->ResetTrigger("Skill");
            frames(1);
            triggers += k->anim->IsTriggerSet("Skill");
        }
        EXPECT_GE(triggers, c.minTriggers);
        EXPECT_LE(triggers, c.maxTriggers);
    }
    fresh();
    CompanionController* k = companion();
    k->specialAtk = Resources::Load("prefabs/Test/Skill");
    GameObject* point = Engine::get().createObject("Skill Point", &k->transform());
    point->transform().setLocalPosition({0, 1, 0});
    k->skillPoint = point;
    frames(1);
    EXPECT_TRUE(k->CallByName("SkillAtk"));
    frames(1);
    EXPECT_EQ(count("Skill Blast"), 1);
}

}  // namespace
}  // namespace md
