// Mini bosses: the dash and its cooldown, the chase that gives way to a pause and comes back
// half a second into it, the red flash, the one death with its rewards, and the exit it holds.
#include <string>
#include <vector>

#include "bosses/MiniBossController.h"
#include "enemies/EnemyController.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "progression/ExpManager.h"
#include "run/GameRules.h"
#include "support/GameTest.h"
#include "support/RenderTest.h"
#include "weapons/TriggerCC.h"
#include "world/LevelExit.h"

namespace md {
namespace {

class MiniBossTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        useTestAssets("enemies/assets");
        fresh();
    }
    // A clean world with the player at the origin and a camera that sees the arena, so that
    // the mini boss counts as visible.
    void fresh() {
        Engine::get().reset();
        Random::seed(1);
        Physics2D::setGravity({0, 0});
        test::addTestSprites();
        Input::setScreenSize(1280, 720);
        for (int layer = 0; layer < 32; ++layer)
            Physics2D::IgnoreLayerCollision(rules::kMiniBossLayer, layer, false);
        GameObject* cam = Engine::get().createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 20;
        GameObject* p = Engine::get().createObject("Player");
        p->setTag("Player");
        player = p->AddComponent<PlayerController>();
        player->damageUI = Resources::Load("prefabs/Test/DamageNumber");
        player->expText = Resources::Load("prefabs/Test/ExpLabel");
    }
    MiniBossController* miniBoss(Vec3 at = {}) {
        GameObject* o = Engine::get().createObject("Mini Boss");
        o->setTag("Enemy");
        o->setLayer(rules::kMiniBossLayer);
        o->transform().setPosition(at);
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->setGravityScale(0);
        o->AddComponent<BoxCollider2D>();
        o->AddComponent<CircleCollider2D>();
        GameObject* body = Engine::get().createObject("Body", &o->transform());
        auto* sprite = body->AddComponent<SpriteRenderer>();
        sprite->sprite = "T_White";
        GameObject* muzzle = Engine::get().createObject("FirePoint", &o->transform());
        auto* m = o->AddComponent<MiniBossController>();
        m->theRB = rb;
        m->theBody = sprite;
        m->firePoint = muzzle;
        m->moveSpeed = 2;
        m->flashTime = 0.1f;
        m->bulletFire = Resources::Load("prefabs/Test/Bullet");
        return m;
    }
    // The level exit a mini boss holds, switched off until it dies.
    GameObject* exitAt(Vec3 at, bool centred) {
        GameObject* o = Engine::get().createObject("Level Exit");
        o->transform().setPosition(at);
        o->AddComponent<BoxCollider2D>()->setIsTrigger(true);
        o->AddComponent<LevelExit>()->isCenter = centred;
        o->SetActive(false);
        return o;
    }
    ExpManager* expManager() {
        ExpManager* exp = Engine::get().createObject("Exp")->AddComponent<ExpManager>();
        frames(1);
        exp->charExp = std::make_shared<IntList>(IntList::fromItems({0, 0, 0, 0, 0}));
        exp->Levels = std::make_shared<IntList>(IntList::fromItems({1, 1, 1, 1, 1}));
        exp->maxExp = std::make_shared<IntList>(IntList::fromItems({100, 100, 100, 100, 100}));
        exp->maxLvl = 30;
        player->isBunny = true;
        return exp;
    }
    void placePlayer(Vec3 at) { player->transform().setPosition(at); }
    static std::vector<GameObject*> spawned(const std::string& name) {
        std::vector<GameObject*> out;
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && !o->isDormant() && !o->pendingDestroy() && o->name == name)
                out.push_back(o);
        return out;
    }
    static float speed(MiniBossController* m) { return m->theRB->velocity().magnitude(); }

    PlayerController* player = nullptr;
};

// ---- the dash ----

// A dash keeps dash speed for `wanderLength` seconds and keeps the mini boss untouchable for
// `dashInvinc`; the next may start `dashCooldown` seconds after it ended, on a walk. The chase
// that takes over half a second into a pause does not hold the dash open.
TEST_F(MiniBossTest, ADashLastsTheWalkLengthAndTheNextWaitsForTheCooldown) {
    struct Case {
        float wanderLength, dashCooldown, chaseRange;
    };
    // A player inside the chase radius leaves the mini boss to its wander cycle; one far
    // outside it is chased after the first pause, in the middle of the dash.
    for (const Case& c : {Case{2, 1, 100}, Case{1, 0.5f, 100}, Case{0.5f, 2, 100}, Case{2, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << "walk " << c.wanderLength << " cooldown "
                                        << c.dashCooldown << " chase " << c.chaseRange);
        fresh();
        placePlayer({30, 0, 0});
        MiniBossController* m = miniBoss();
        m->shouldWander = m->shouldJump = true;
        m->rangeToChasePlayer = c.chaseRange;
        m->wanderLength = c.wanderLength;
        m->pauseLength = 0.1f;
        m->dashCooldown = c.dashCooldown;
        m->dashInvinc = 0.25f;
        int guard = 0;
        while (m->currentMoveSpeed() != m->dashSpeed && ++guard < 600) frames(1);
        ASSERT_LT(guard, 600) << "never dashed";
        EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(rules::kMiniBossLayer, 8));
        const int health = m->health;
        m->DamageEnemy(10);
        EXPECT_EQ(m->health, health) << "a hit at the start of a dash is ignored";

        int dashing = 1;
        for (guard = 0; guard < 2000 && m->currentMoveSpeed() == m->dashSpeed; ++guard) {
            frames(1);
            if (m->currentMoveSpeed() == m->dashSpeed) ++dashing;
        }
        EXPECT_NEAR(dashing, c.wanderLength * 60, 1);
        EXPECT_EQ(m->currentMoveSpeed(), m->moveSpeed);
        int cooling = 0;
        for (guard = 0; guard < 2000 && m->dashCooldownLeft() > 0; ++guard) {
            frames(1);
            ++cooling;
            EXPECT_NE(m->currentMoveSpeed(), m->dashSpeed) << "no dash during the cooldown";
        }
        // The cooldown is set and counted on the frame the dash ends.
        EXPECT_NEAR(cooling + 1, c.dashCooldown * 60, 1);
        EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(rules::kMiniBossLayer, 8));
        m->DamageEnemy(10);
        EXPECT_EQ(m->health, health - 10);
        if (c.chaseRange < 30) continue;  // a chaser never walks again while the player is far
        for (guard = 0; guard < 600 && m->currentMoveSpeed() != m->dashSpeed; ++guard) frames(1);
        EXPECT_LT(guard, 600) << "never dashed again";
    }
}

// Which way the dash animation goes: where the player is, and whether the mini boss had moved
// left since its last position sample.
TEST_F(MiniBossTest, TheDashTriggerFollowsThePlayersSideAndTheLastStep) {
    struct Case {
        float playerX;
        bool wentLeft;
        const char* trigger;
    };
    for (const Case& c : {Case{10, true, "dash2"}, Case{10, false, "dash"}, Case{-10, true, "dash"},
                          Case{-10, false, "dash2"}}) {
        SCOPED_TRACE(testing::Message() << c.playerX << (c.wentLeft ? " left" : " right"));
        fresh();
        placePlayer({c.playerX, 0, 0});
        MiniBossController* m = miniBoss();
        auto* a = m->gameObject()->AddComponent<Animator>();
        a->controller = "Test/MiniBoss";
        m->anim = a;
        m->shouldWander = m->shouldJump = true;
        m->wanderLength = 1;
        m->pauseLength = 0.1f;
        frames(1);
        m->oldPos = c.wentLeft ? 1.f : -1.f;
        int guard = 0;
        while (m->currentMoveSpeed() != m->dashSpeed && ++guard < 600) {
            m->oldPos =
                c.wentLeft ? m->transform().position().x + 1 : m->transform().position().x - 1;
            frames(1);
        }
        ASSERT_LT(guard, 600);
        const std::string other = std::string(c.trigger) == "dash" ? "dash2" : "dash";
        EXPECT_TRUE(a->IsTriggerSet(c.trigger));
        EXPECT_FALSE(a->IsTriggerSet(other));
    }
}

// ---- chase and pause ----

// A wandering chaser walks up to a far player, gives up the chase once the player is inside
// its radius, pauses and fires, and chases again half a second into the pause.
TEST_F(MiniBossTest, AChaserPausesWhenCloseFiresAndResumesHalfASecondIn) {
    placePlayer({10, 0, 0});
    MiniBossController* m = miniBoss();
    m->shouldWander = m->shouldChasePlayer = m->shouldShoot = true;
    m->rangeToChasePlayer = 5;
    m->rangeToShootPlayer = 8;
    m->timeBetweenShots = 10;
    m->pauseLength = 3;
    m->wanderLength = 1;
    frames(2);
    EXPECT_GT(m->theRB->velocity().x, 1.9f) << "heads for the far player";
    EXPECT_TRUE(spawned("Bullet").empty()) << "no shot while chasing";

    placePlayer({m->transform().position().x + 3, 0, 0});
    frames(1);
    EXPECT_FALSE(m->shouldChasePlayer);
    EXPECT_EQ(speed(m), 0);
    frames(1);  // the first frame of the pause fires at once
    EXPECT_EQ(spawned("Bullet").size(), 1u);
    int pauseFrames = 1;
    while (!m->shouldChasePlayer && pauseFrames < 200) {
        frames(1);
        ++pauseFrames;
        EXPECT_EQ(speed(m), 0);
    }
    EXPECT_NEAR(pauseFrames, 30, 1) << "chasing comes back half a second into the pause";
    EXPECT_EQ(spawned("Bullet").size(), 1u) << "one shot per timeBetweenShots";

    placePlayer({m->transform().position().x - 12, 0, 0});
    frames(1);
    EXPECT_LT(m->theRB->velocity().x, -1.9f) << "and heads for the player again";
}

// A fire-all mini boss fires on the first frame of each pause only, and gets its range back
// when the pause ends.
TEST_F(MiniBossTest, AFireAllMiniBossFiresOnTheFirstFrameOfAPause) {
    placePlayer({3, 0, 0});
    MiniBossController* m = miniBoss();
    m->shouldWander = m->shouldShoot = m->isFireAll = true;
    m->rangeToChasePlayer = 100;
    m->rangeToShootPlayer = 7;
    m->timeBetweenShots = 0;
    m->pauseLength = 0.5f;
    m->wanderLength = 0.1f;
    // The opening pause passes unseen (visibility comes with the first drawn frame); the next
    // one fires on its first frame.
    int guard = 0;
    while (spawned("Bullet").empty() && ++guard < 200) frames(1);
    ASSERT_LT(guard, 200);
    EXPECT_EQ(m->rangeToShootPlayer, 0);
    while (m->pauseTimeLeft() > 0 && ++guard < 400) frames(1);
    EXPECT_EQ(spawned("Bullet").size(), 1u) << "one volley per pause";
    EXPECT_EQ(m->rangeToShootPlayer, MiniBossController::kFireAllRange);
}

// A mimic shoots only while it flees, and a hit sends it farther for a second.
TEST_F(MiniBossTest, AMimicShootsOnlyWhileFleeingAndRunsFartherWhenHit) {
    placePlayer({3, 0, 0});
    MiniBossController* m = miniBoss();
    m->isMimic = m->shouldRunAway = true;
    m->runawayRange = 4;
    frames(2);
    EXPECT_TRUE(m->shouldShoot);
    EXPECT_LT(m->theRB->velocity().x, -1.9f) << "runs from the player";
    placePlayer({m->transform().position().x + 6, 0, 0});
    frames(1);
    EXPECT_FALSE(m->shouldShoot);
    m->DamageEnemy(1);
    frames(1);
    EXPECT_TRUE(m->shouldShoot) << "a hit widens the flight radius";
    frames(61);
    EXPECT_EQ(m->runawayRange, 4);
}

// ---- damage ----

TEST_F(MiniBossTest, EveryHitFlashesRedEvenForNothingAndTheColourComesBack) {
    for (int damage : {0, 12, -5}) {
        SCOPED_TRACE(damage);
        fresh();
        placePlayer({30, 0, 0});
        MiniBossController* m = miniBoss();
        m->theBody->color = {0.9f, 0.8f, 0.7f, 1};
        frames(1);
        m->DamageEnemy(damage);
        EXPECT_EQ(m->theBody->color, Color::red());
        EXPECT_EQ(m->health, 150 - damage);
        frames(7);
        EXPECT_EQ(m->theBody->color, Color(0.9f, 0.8f, 0.7f, 1));
    }
}

TEST_F(MiniBossTest, HitsWhileInvincibleChangeNothingAndTheBodyTurnsWhiteAfter) {
    placePlayer({30, 0, 0});
    MiniBossController* m = miniBoss();
    m->theBody->color = {0.5f, 0.5f, 0.5f, 1};
    frames(1);
    m->MakeInvincible(0.2f);
    frames(1);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(rules::kMiniBossLayer, 15));
    m->DamageEnemy(40);
    EXPECT_EQ(m->health, 150);
    EXPECT_EQ(m->theBody->color, Color(0.5f, 0.5f, 0.5f, 1));
    frames(13);
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(rules::kMiniBossLayer, 15));
    EXPECT_EQ(m->theBody->color, Color::white());
    m->DamageEnemy(40);
    EXPECT_EQ(m->theBody->color, Color::red());
    frames(1);
    EXPECT_EQ(m->theBody->color, Color::red()) << "the flash outlives the next frame";
}

TEST_F(MiniBossTest, NumbersShowTheAmountInTheirLabelAndNothingForZero) {
    MiniBossController* m = miniBoss();
    m->DamagePop(0);
    m->DamagePop2(0);
    EXPECT_TRUE(spawned("DamageNumber").empty());
    m->DamagePop(7);
    m->DamagePop2(-3);
    std::vector<GameObject*> numbers = spawned("DamageNumber");
    ASSERT_EQ(numbers.size(), 2u);
    DamageUI* plain = numbers[0]->GetComponentInChildren<DamageUI>(true);
    DamageUI* crit = numbers[1]->GetComponentInChildren<DamageUI>(true);
    EXPECT_EQ(plain->damageNumber->GetComponent<Text>()->text, "7");
    EXPECT_EQ(crit->critNumber->GetComponent<Text>()->text, "-3");
}

// A burn zone hurts a mini boss with its bare damage, without the player's bonus.
TEST_F(MiniBossTest, ABurnTickTakesTheBareZoneDamage) {
    player->playerDamage = 0.25f;
    MiniBossController* m = miniBoss();
    GameObject* flame = Engine::get().createObject("Flame");
    auto* cc = flame->AddComponent<TriggerCC>();
    cc->isDot = cc->isFireCC = true;
    cc->ccDmg = 10;
    frames(1);
    cc->dmgEnemy = true;
    cc->OnTriggerStay2D(m->GetComponent<BoxCollider2D>());
    cc->OnTriggerStay2D(m->GetComponent<CircleCollider2D>());  // the same tick, the other collider
    EXPECT_EQ(m->health, 140);
    EXPECT_EQ(spawned("DamageNumber").size(), 1u);
}

// ---- death ----

// Several contacts of one step: an area that lists both colliders, a second bullet, a burn
// tick. Only the hit that takes the health to 0 or below rewards and opens the exit.
TEST_F(MiniBossTest, OnlyTheKillingHitOfAStepRunsTheDeath) {
    ExpManager* exp = expManager();
    MiniBossController* m = miniBoss({5, 0, 0});
    GameObject* exit = exitAt({20, 0, 0}, true);
    m->levelExit = exit;
    m->health = 30;
    m->expPoints = 25;
    m->Coins = {Resources::Load("prefabs/Test/Coin"), Resources::Load("prefabs/Test/Coin")};
    m->Gems = {Resources::Load("prefabs/Test/Gem")};
    m->deathSplatters = {Resources::Load("prefabs/Test/Splat")};
    placePlayer({19, 0, 0});
    frames(1);
    m->DamageEnemy(20);
    EXPECT_FALSE(m->deathRan());
    m->DamageEnemy(10);  // exactly to 0: the killing hit
    m->DamageEnemy(10);
    m->DamageEnemy(10000);
    EXPECT_TRUE(m->deathRan());
    EXPECT_EQ(m->health, 30 - 20 - 10 - 10 - 10000);
    EXPECT_EQ(spawned("Coin").size(), 2u);
    EXPECT_EQ(spawned("Gem").size(), 1u);
    EXPECT_EQ(spawned("Splat").size(), 1u);
    EXPECT_EQ(spawned("ExpLabel").size(), 1u);
    EXPECT_EQ((*exp->charExp)[0], 25);
    EXPECT_NEAR(player->transform().position().x, 23, 1e-4) << "moved off the exit once";
    EXPECT_TRUE(exit->activeSelf());
    EXPECT_TRUE(m->gameObject()->pendingDestroy());
    frames(1);
    EXPECT_TRUE(spawned("Mini Boss").empty());
}

// The killing hit moves a player standing on a centred exit 4 units to the right before the
// exit comes on, so the level does not end the moment it opens.
TEST_F(MiniBossTest, TheKillingHitMovesThePlayerOffACentredExit) {
    struct Case {
        bool centred;
        float playerX;
        float expectX;
    };
    for (const Case& c :
         {Case{true, 1, 5}, Case{true, -1.5f, 2.5f}, Case{true, 2.5f, 2.5f}, Case{false, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << (c.centred ? "centred " : "side ") << c.playerX);
        fresh();
        MiniBossController* m = miniBoss({-6, 0, 0});
        GameObject* exit = exitAt({0, 0, 0}, c.centred);
        m->levelExit = exit;
        m->health = 1;
        placePlayer({c.playerX, 0, 0});
        frames(1);
        m->DamageEnemy(1);
        EXPECT_NEAR(player->transform().position().x, c.expectX, 1e-4);
        EXPECT_TRUE(exit->activeSelf());
        frames(200);  // the exit opens after its closed seconds
        EXPECT_TRUE(exit->GetComponent<BoxCollider2D>()->enabled());
    }
}

TEST_F(MiniBossTest, RemovalByAnimationLeavesRemainsButNoRewardsAndKeepsTheExitShut) {
    MiniBossController* m = miniBoss();
    GameObject* exit = exitAt({10, 0, 0}, false);
    m->levelExit = exit;
    m->Coins = {Resources::Load("prefabs/Test/Coin")};
    m->deathSplatters = {Resources::Load("prefabs/Test/Splat")};
    m->DestroyEnemy();
    frames(1);
    EXPECT_TRUE(spawned("Mini Boss").empty());
    EXPECT_EQ(spawned("Splat").size(), 1u);
    EXPECT_TRUE(spawned("Coin").empty());
    EXPECT_FALSE(exit->activeSelf());
}

}  // namespace
}  // namespace md
