// Damage areas: who a blast spares and who it pushes, dirt broken by radius, ticks of a lasting
// area, fire and ice, bosses and mini bosses, the Mole's traits, and the two hazards of a blast:
// pushes during a pause and hits on what is already dead.
#include <gtest/gtest.h>

#include "allies/CompanionController.h"
#include "bosses/BossController.h"
#include "bosses/MiniBossController.h"
#include "enemies/DamageArea.h"
#include "enemies/DamagePlayer.h"
#include "enemies/EnemyController.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "progression/TraitManager.h"
#include "weapons/WeaponTest.h"
#include "world/DestructibleTile.h"

namespace md {
namespace {

// Builds small worlds without gravity around damage areas and checks who loses health, who is
// pushed and what breaks. A test places victims and an area with the static builders, changes the
// area's fields before it is stepped, then runs frames and reads health, velocity or object
// counts. The player waits at x = -20, so a test that wants it hit has to move it first. Two tests
// call the area's trigger or collision handlers directly, which fixes the order of the contacts.
class DamageAreaTest : public test::WeaponTest {
  protected:
    // The base set-up runs first because it supplies the player used below. With playerDamage at 0
    // the expected losses come from areaDmg alone, such as 100 - 10 = 90.
    void SetUp() override {
        test::WeaponTest::SetUp();
        Physics2D::setGravity({0, 0});
        player->playerDamage = 0;
        player->transform().setPosition({-20, 0, 0});
        player->gameObject()->AddComponent<Rigidbody2D>()->setGravityScale(0);
        player->gameObject()->AddComponent<CircleCollider2D>()->setRadius(0.3f);
    }
    // The one radius serves both the collider, which decides what is touched, and explosiveRadius,
    // which decides how far the blast reaches. Tests that need the two to differ overwrite
    // explosiveRadius before the first frame. The body is kinematic, so contacts do not shift the
    // area; passing trigger = false makes it solid.
    static DamageArea* area(Vec3 at, float radius, bool trigger = true) {
        GameObject* o = Engine::get().createObject("Area");
        o->transform().setPosition(at);
        o->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
        auto* c = o->AddComponent<CircleCollider2D>();
        c->setRadius(radius);
        c->setIsTrigger(trigger);
        auto* a = o->AddComponent<DamageArea>();
        a->explosiveRadius = radius;
        return a;
    }
    // The box is half a unit wide, so an enemy at x = 0.5 covers 0.25 to 0.75. Setting global and
    // visible lets the enemy take part although the world has no camera.
    static EnemyController* enemy(Vec3 at, int health = 100) {
        GameObject* o = Engine::get().createObject("Enemy");
        o->setTag("Enemy");
        o->transform().setPosition(at);
        o->AddComponent<Rigidbody2D>()->setGravityScale(0);
        o->AddComponent<BoxCollider2D>()->setSize({0.5f, 0.5f});
        auto* e = o->AddComponent<EnemyController>();
        e->health = health;
        e->global = e->visible = true;
        return e;
    }
    static GameObject* tile(Vec3 at) {
        GameObject* o = Engine::get().createObject("Dirt");
        o->setTag("Dirt");
        o->transform().setPosition(at);
        o->AddComponent<BoxCollider2D>();
        o->AddComponent<DestructibleTile>();
        return o;
    }
    // The object must carry a Rigidbody2D, since the lookup is used without a check.
    static Vec2 velocity(Component* c) { return c->GetComponent<Rigidbody2D>()->velocity(); }
};

TEST_F(DamageAreaTest, ThePlayersOwnBlastSparesThePlayerAndAnEnemysSparesEnemies) {
    player->transform().setPosition({0, 0, 0});
    DamageArea* own = area({0, 0, 0}, 1);
    own->isPlayer = true;
    // 40 points would be far more than the player's 6, so any leak of the player's own blast shows
    // at once.
    own->areaDmg = 40;
    frames(3);
    EXPECT_EQ(health->currentHealth, 6);
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(player->GetComponent<CircleCollider2D>(),
                                              own->GetComponent<CircleCollider2D>()));
    // The first area has to be gone before the enemy appears, otherwise its 40 points could be
    // mistaken for damage by the second one.
    Destroy(own->gameObject());
    frames(1);

    EnemyController* e = enemy({0.5f, 0, 0});
    DamageArea* theirs = area({0, 0, 0}, 1);
    theirs->isEnemy = true;
    theirs->areaDmg = 40;
    frames(3);
    EXPECT_EQ(e->health, 100);
    // The player still stands at the origin. A hit of areaDmg 40 costs it a single point, 6 to 5,
    // unlike enemies, which lose the full amount.
    EXPECT_EQ(health->currentHealth, 5) << "an enemy's blast still hurts the player";
}

// Tells a push away from the player apart from a push away from the area's centre. The enemy at
// -0.6 would fly left if the centre counted; with the player at -4 both enemies must move right.
TEST_F(DamageAreaTest, EnemiesInATriggerBlastAreThrownAwayFromThePlayerWhicheverSideTheyStand) {
    player->transform().setPosition({-4, 0, 0});
    EnemyController* before = enemy({-0.6f, 0, 0});  // between the player and the blast
    EnemyController* behind = enemy({0.6f, 0, 0});
    DamageArea* a = area({0, 0, 0}, 1);
    a->knockbackForce = 50;
    a->knockbackDuration = 0.05f;
    a->areaDmg = 10;
    frames(2);
    EXPECT_GT(velocity(before).x, 0);
    EXPECT_GT(velocity(behind).x, 0);
    EXPECT_EQ(before->health, 90);
    EXPECT_EQ(behind->health, 90);
}

TEST_F(DamageAreaTest, TheSharedPushBudgetIsSpentByTheFirstVictim) {
    DamageArea* a = area({0, 0, 0}, 1);
    a->knockbackForce = 50;
    a->knockbackDuration = 0.05f;
    // Runs one frame while nobody is in reach, so the area is started but its push budget is still
    // whole when the victims are moved in.
    frames(1);
    player->transform().setPosition({-0.5f, 0, 0});
    GameObject* c = Engine::get().createObject("Companion");
    c->setTag("Companion");
    c->transform().setPosition({0.5f, 0, 0});
    c->AddComponent<Rigidbody2D>()->setGravityScale(0);
    c->AddComponent<CircleCollider2D>()->setRadius(0.3f);
    c->AddComponent<CompanionController>();
    // Player first, companion second: the order decides who gets the push. The player at -0.5 is
    // thrown left, and the companion at 0.5 finds the 0.05 seconds used up and stays still.
    a->OnTriggerEnter2D(player->GetComponent<CircleCollider2D>());
    a->OnTriggerEnter2D(c->GetComponent<CircleCollider2D>());
    frames(1);
    EXPECT_LT(velocity(player).x, 0) << "the first is pushed away from the area";
    EXPECT_NEAR(velocity(c->GetComponent<CompanionController>()).x, 0, 1e-4f);
}

TEST_F(DamageAreaTest, APushDuringAPauseAddsNothingAndEnds) {
    GameObject* o = Engine::get().createObject("Victim");
    auto* rb = o->AddComponent<Rigidbody2D>();
    // The same variable goes to both calls, so the second push also shows that the paused one did
    // not use up the allowance.
    float used = 0;
    Engine::get().setTimeScale(0);
    frames(1);
    EXPECT_EQ(DamagePlayer::Push(rb, {0, 0, 0}, {1, 0, 0}, 50, 0.1f, used), 0);
    // A failed EXPECT does not end the test, so time is set running again in either case and the
    // second push is measured at normal speed.
    Engine::get().setTimeScale(1);
    frames(1);
    EXPECT_GT(DamagePlayer::Push(rb, {0, 0, 0}, {1, 0, 0}, 50, 0.1f, used), 0);
}

TEST_F(DamageAreaTest, DirtBreaksByRadiusAndOnlyTheTouchedTileWithoutOne) {
    struct Case {
        float radius;
        int broken;
    };
    // With radius 0 only the tile under the 0.4 collider goes. With 1.6 the tiles at 0, 1 and -1
    // go, three in all, and the one at 4 stays.
    for (Case c : {Case{0, 1}, Case{1.6f, 3}}) {
        fresh();
        Physics2D::setGravity({0, 0});
        // A Ref gives null once its object is destroyed, so the tiles can be counted afterwards
        // without touching freed memory.
        std::vector<Ref<GameObject>> tiles = {tile({0, 0, 0}), tile({1, 0, 0}), tile({-1, 0, 0}),
                                              tile({4, 0, 0})};
        DamageArea* a = area({0, 0, 0}, 0.4f);
        a->explosiveRadius = c.radius;
        frames(3);
        int gone = 0;
        for (const Ref<GameObject>& t : tiles) gone += !t.get();
        EXPECT_EQ(gone, c.broken) << c.radius;
    }
}

TEST_F(DamageAreaTest, ALastingAreaTicksEachEnemyAtItsIntervalWithOneNumberPerHit) {
    EnemyController* a = enemy({0.3f, 0, 0}, 1000);
    EnemyController* b = enemy({-0.3f, 0, 0}, 1000);
    a->GetComponent<BoxCollider2D>()->setIsTrigger(false);
    GameObject* second = a->gameObject();
    // If hits were counted per collider, this enemy would lose more than its twin and the number
    // labels would exceed 10, which is 2 enemies times 5 hits.
    second->AddComponent<CircleCollider2D>()->setRadius(0.2f);  // two colliders in the area
    DamageArea* zone = area({0, 0, 0}, 1);
    zone->isDot = true;
    zone->dmgDuration = 0.5f;
    // Longer than the two seconds played, so the zone cannot run out before its last expected
    // tick.
    zone->Duration = 10;
    zone->areaDmg = 10;
    frames(121);  // two seconds
    // One hit as each walks in (however many colliders it has), then a tick every half second.
    EXPECT_EQ(a->health, 1000 - 10 - 4 * 10);
    EXPECT_EQ(b->health, 1000 - 10 - 4 * 10);
    EXPECT_EQ(count("DamageNumber"), 10);
    EXPECT_TRUE(zone->gameObject()->activeSelf()) << "a lasting area is not a burst";
}

TEST_F(DamageAreaTest, AFireAreaSetsEnemiesBurningAndBurnsThePlayerUntilItsTimeIsUp) {
    EnemyController* e = enemy({0.4f, 0, 0});
    e->flameEffect = Engine::get().createObject("Flame", &e->transform());
    e->flameEffect->SetActive(false);
    DamageArea* fire = area({0, 0, 0}, 1);
    fire->isDot = fire->isFireArea = true;
    fire->Duration = 1;
    fire->dmgDuration = 0.5f;
    fire->distanceToBurn = 1.5f;
    fire->areaDmg = 10;
    // Held as a Ref because the fire destroys its own object, and the test then asks whether it is
    // gone.
    const Ref<GameObject> patch = fire->gameObject();
    frames(2);
    EXPECT_TRUE(e->flameEffect->activeSelf());
    EXPECT_EQ(health->currentHealth, 6) << "the player is far away";
    // One unit away is inside distanceToBurn = 1.5, so the next frame costs the player a point.
    player->transform().setPosition({1, 0, 0});
    frames(1);
    EXPECT_EQ(health->currentHealth, 5);
    // With the three frames before, 63 have passed, just over the 60 that Duration = 1 allows.
    frames(60);
    EXPECT_FALSE(patch.get()) << "a fire goes out when its time is up";

    fire = area({0, 0, 0}, 0.5f);
    fire->distanceToBurn = 2.5f;
    // Called directly, without a frame, to show that it replaces the collider's radius of 0.5 with
    // distanceToBurn.
    fire->ChangeCollider();
    EXPECT_FLOAT_EQ(fire->GetComponent<CircleCollider2D>()->radius(), 2.5f);
}

TEST_F(DamageAreaTest, AnIceAreaFreezesTheLivingAndHurtsNoOneAlreadyDead) {
    EnemyController* alive = enemy({0.4f, 0, 0});
    alive->iceEffect = Engine::get().createObject("Ice", &alive->transform());
    alive->iceEffect->SetActive(false);
    EnemyController* dead = enemy({-0.4f, 0, 0}, 20);
    dead->Coins = {Resources::Load("prefabs/Test/Effect")};
    dead->DamageEnemy(20);
    frames(1);
    // Counted after the first death has dropped its effect and shown its number, so the later
    // checks measure only what the ice adds: no effect and one number, the living enemy's.
    const int effects = count("Effect");
    const int numbers = count("DamageNumber");
    DamageArea* ice = area({0, 0, 0}, 1);
    ice->isIceArea = true;
    ice->areaDmg = 15;
    frames(2);
    EXPECT_TRUE(alive->iceEffect->activeSelf());
    EXPECT_EQ(alive->health, 85);
    EXPECT_EQ(dead->health, 0) << "the dead are passed over";
    EXPECT_EQ(count("Effect"), effects) << "no second death";
    EXPECT_EQ(count("DamageNumber"), numbers + 1);
}

TEST_F(DamageAreaTest, ASolidBlastSplashesEnemiesMiniBossesAndBossesInItsRadius) {
    EnemyController* touched = enemy({0.9f, 0, 0});
    touched->GetComponent<Rigidbody2D>()->setVelocity({-3, 0});
    EnemyController* near = enemy({0, 1.5f, 0});
    GameObject* mo = Engine::get().createObject("Mini Boss");
    mo->setTag("Enemy");
    mo->transform().setPosition({-1.5f, 0, 0});
    mo->AddComponent<BoxCollider2D>();
    auto* mini = mo->AddComponent<MiniBossController>();
    mini->health = 500;
    mini->theBody =
        Engine::get().createObject("Body", &mo->transform())->AddComponent<SpriteRenderer>();
    GameObject* bo = Engine::get().createObject("Boss");
    bo->setTag("Boss");
    bo->transform().setPosition({0, -1.5f, 0});
    bo->AddComponent<CircleCollider2D>();
    auto* boss = bo->AddComponent<BossController>();
    boss->currentHealth = 500;
    // The collider ends at 0.5 while the touched enemy's box starts at 0.65, so no real contact
    // comes before the handmade ones. The blast radius of 2 takes in the victims 1.5 units away.
    DamageArea* blast = area({0, 0, 0}, 0.5f, false);
    blast->explosiveRadius = 2;
    blast->areaDmg = 25;
    frames(1);
    boss->EndStartAnimation();  // its hit circle comes up once it has climbed out
    // The handler is given a contact with only the object filled in. Two contacts are reported,
    // yet the near enemy and the mini boss lose 25 once, so the splash must run a single time.
    Collision2D hitEnemy;
    hitEnemy.gameObject = touched->gameObject();
    blast->OnCollisionEnter2D(hitEnemy);
    Collision2D hitBoss;
    hitBoss.gameObject = bo;
    blast->OnCollisionEnter2D(hitBoss);
    EXPECT_EQ(touched->health, 75);
    EXPECT_EQ(near->health, 75);
    EXPECT_EQ(mini->health, 475);
    EXPECT_EQ(boss->currentHealth, 500 - 25 - 25) << "the touched boss, then the splash";
}

TEST_F(DamageAreaTest, TheMolesTraitsGrowItsUltimatesAreaAndStrengthenItsSkills) {
    auto* traits = Engine::get().createObject("Traits")->AddComponent<TraitManager>();
    // The list must be in place before an area is made, because the areas below are expected to
    // have changed after their first frame.
    traits->Mole = std::make_shared<IntList>(IntList::fromItems({0, 1, 1, 0, 0, 1}));
    TraitManager::instance = traits;
    player->isMole = true;
    struct Case {
        bool ult, skill;
        float radius, collider, scale, stun;
        int dmg;
    };
    // From the same start of radius 1, collider 0.5 and 20 damage, the ultimate grows to 3, 1.5
    // and 70. The skill only gains a stun of 1, and an area with neither flag stays as it was.
    for (Case c : {Case{true, false, 3, 1.5f, 1.5f, 0, 70}, Case{false, true, 1, 0.5f, 1, 1, 20},
                   Case{false, false, 1, 0.5f, 1, 0, 20}}) {
        // Placed at 30, 30, far from the player, so only the area's own fields change.
        DamageArea* a = area({30, 30, 0}, 0.5f);
        a->explosiveRadius = 1;
        a->areaDmg = 20;
        a->isUlt = c.ult;
        a->isSkill = c.skill;
        frames(1);
        EXPECT_FLOAT_EQ(a->explosiveRadius, c.radius);
        EXPECT_FLOAT_EQ(a->GetComponent<CircleCollider2D>()->radius(), c.collider);
        EXPECT_FLOAT_EQ(a->transform().localScale().x, c.scale);
        EXPECT_FLOAT_EQ(a->stunDuration, c.stun);
        EXPECT_EQ(a->areaDmg, c.dmg);
        Destroy(a->gameObject());
    }
}

}  // namespace
}  // namespace md
