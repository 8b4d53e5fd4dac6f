// Player bullets: the damage range and the two amounts fixed at the start, the critical roll,
// and what each kind of contact does to enemies, dirt and walls (piercing, explode-plus, area
// hits, burning and freezing, pushes, the pierce budget, the shared impact permit).
#include <gtest/gtest.h>

#include <cmath>

#include "bosses/BossController.h"
#include "enemies/EnemyController.h"
#include "enemies/IgnoreWall.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/GhostEffect.h"
#include "progression/ArtifactManager.h"
#include "run/GameRules.h"
#include "weapons/PlayerBullet.h"
#include "weapons/WeaponTest.h"
#include "world/DestructibleTile.h"

namespace md {
namespace {

// Bullets here have no collider of their own by default. The tests call the contact handlers
// directly through collide() and touch(), so a contact happens exactly when a test wants it, and
// the amounts a bullet fixed at its start can be compared with the health that was lost.
class PlayerBulletTest : public test::WeaponTest {
  protected:
    void SetUp() override {
        test::WeaponTest::SetUp();
        reset();
    }
    // Kept apart from SetUp so that a table can begin each row in a new scene. The effect, the gun
    // and the gravity are set again because the rows rely on them.
    void reset() {
        fresh();
        Physics2D::setGravity({0, 0});
        effect = Resources::Load("prefabs/Test/Effect");
        gun = addGun(0, 10);
        // Starts the gun before any bullet is made. Flags set on it afterwards no longer change
        // its fire mode.
        frames(1);
    }

    // A bullet at `at` flying along +x, started (its damage fixed) by one frame.
    PlayerBullet* bullet(Vec3 at = {}, int damage = 50) {
        GameObject* o = Engine::get().createObject("Bullet");
        o->transform().setPosition(at);
        auto* b = o->AddComponent<PlayerBullet>();
        b->bulletDamage = damage;
        b->impactEffect = effect;
        b->critEffect = effect;
        b->impactDirtEffect = effect;
        // Runs after the defaults, so it can override them, and before the first frame, so its
        // changes are in place when the bullet starts.
        configure(b);
        // The set-up is good for one bullet. The next call makes a plain one unless the test
        // assigns configure again.
        configure = [](PlayerBullet*) {};
        // The start may destroy the bullet during the frame, and the raw pointer would then
        // dangle. The reference turns null instead.
        Ref<PlayerBullet> started = b;
        frames(1);
        return started.get();  // nullptr when the start removed it
    }
    // Makes an enemy with enough health to outlive the hits of most rows. It has a real collider,
    // which area hits need in order to find it.
    EnemyController* enemy(Vec3 at = {}, int health = 1000) {
        GameObject* o = Engine::get().createObject("Enemy");
        o->setTag("Enemy");
        o->transform().setPosition(at);
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->setGravityScale(0);
        o->AddComponent<CircleCollider2D>()->setRadius(0.4f);
        auto* e = o->AddComponent<EnemyController>();
        e->theRB = rb;
        e->health = health;
        e->global = true;
        // Whether an enemy burns or is frozen is read from, and set through, the active state of
        // these two objects, so both start switched off.
        e->flameEffect = Engine::get().createObject("Flame", &o->transform());
        e->iceEffect = Engine::get().createObject("Ice", &o->transform());
        e->flameEffect->SetActive(false);
        e->iceEffect->SetActive(false);
        return e;
    }
    // The tag decides how a bullet treats the object, so a bare box with a tag is enough to stand
    // for a wall or a boss.
    GameObject* tagged(const std::string& tag, Vec3 at = {}) {
        GameObject* o = Engine::get().createObject(tag);
        o->setTag(tag);
        o->transform().setPosition(at);
        o->AddComponent<BoxCollider2D>();
        return o;
    }
    DestructibleTile* dirt(Vec3 at = {}) {
        return tagged("Dirt", at)->AddComponent<DestructibleTile>();
    }
    // Stands for a solid contact. Only the object that was hit is filled in; the other fields of
    // the collision keep their defaults.
    static void collide(PlayerBullet* b, GameObject* target) {
        Collision2D c;
        c.gameObject = target;
        b->OnCollisionEnter2D(c);
    }
    // Stands for a trigger contact. The target needs a collider, since that is what the handler
    // receives.
    static void touch(PlayerBullet* b, GameObject* target) {
        b->OnTriggerEnter2D(target->GetComponent<Collider2D>());
    }
    // Destruction is only marked at first, so this has to be asked before the next frame, while
    // the pointer is still valid.
    static bool gone(Component* c) { return c->gameObject()->pendingDestroy(); }
    // Returns the first text found on the critical or the normal label of the damage numbers, or
    // an empty string when no number of that kind is shown.
    static std::string number(bool crit) {
        for (GameObject* n : spawned("DamageNumber")) {
            DamageUI* ui = n->GetComponent<DamageUI>();
            GameObject* label = crit ? ui->critNumber.get() : ui->damageNumber.get();
            if (!label->GetComponent<Text>()->text.empty())
                return label->GetComponent<Text>()->text;
        }
        return "";
    }

    Gun* gun = nullptr;
    GameObject* effect = nullptr;
    // A hook for the next bullet() call, which uses it up.
    std::function<void(PlayerBullet*)> configure = [](PlayerBullet*) {};
};

TEST_F(PlayerBulletTest, TheLowerEndOfTheDamageRange) {
    // The pairs 50/51 and 150/151 sit on both sides of a change in the share: 28 of 50 is 0.56 but
    // 34 of 51 is 0.67, and 100 of 150 is 0.67 but 126 of 151 is 0.83.
    const std::pair<int, int> cases[] = {{1, 1},     {50, 28},   {51, 34},  {100, 67},
                                         {150, 100}, {151, 126}, {200, 167}};
    for (auto [upper, lower] : cases) EXPECT_EQ(PlayerBullet::lowerDamage(upper), lower) << upper;
}

TEST_F(PlayerBulletTest, BothDrawsLieInTheRangeAndEqualBoundsGiveThatValue) {
    // Without this bonus the drawn amount stays inside the bullet's own range, which the bounds
    // below rely on.
    player->playerDamage = 0;
    player->critDmg1 = 0;
    for (int damage : {1, 50, 100, 200}) {
        const int lower = PlayerBullet::lowerDamage(damage);
        // The amount is random, so each range is drawn many times. A single draw would seldom come
        // near a bound.
        for (int i = 0; i < 40; ++i) {
            PlayerBullet* b = bullet({}, damage);
            EXPECT_GE(b->avgDmg, lower) << damage;
            EXPECT_LE(b->avgDmg, damage) << damage;
            // The critical amount comes from the same draw and not from a second one. A normal
            // amount of 35, for example, gives 52.5, which rounds to the even 52.
            EXPECT_EQ(b->finalDmg, math::roundHalfEven(1.5f * static_cast<float>(b->avgDmg)));
            if (damage == 1) {
                EXPECT_EQ(b->avgDmg, 1);
            }
        }
    }
    // With the player's bonus the normal amount of a 1-damage bullet is round(bonus + 1).
    player->playerDamage = 0.5f;
    EXPECT_EQ(bullet({}, 1)->avgDmg, 2);  // 1.5 rounds to even
    player->playerDamage = 1.6f;
    // 1 + 1.6 = 2.6, which rounds to 3.
    EXPECT_EQ(bullet({}, 1)->avgDmg, 3);
}

// The player holds two pairs of bonuses, and the gun's rifle flag selects the pair. The values
// differ, so a mix-up would show in the sums.
TEST_F(PlayerBulletTest, TheStartAddsTheGunBonusesAndTheDamageArtifact) {
    player->gunCrit1 = 0.1f;
    player->critDmg1 = 0.5f;
    player->gunCrit2 = 0.3f;
    player->critDmg2 = 1.0f;
    configure = [](PlayerBullet* b) {
        b->critChance = 1;
        b->gunCritRate = 0.05f;
    };
    PlayerBullet* b = bullet();
    // 0.05 of its own plus 0.1 from the first pair; the critical factor goes from 1.5 to 1.5 + 0.5
    // = 2.
    EXPECT_FLOAT_EQ(b->gunCritRate, 0.15f);
    EXPECT_FLOAT_EQ(b->critDamage, 2.0f);
    EXPECT_EQ(b->currentGunData.get(), gun);

    // The gun has already started, yet this still counts: the bullet goes by the flag as it is
    // when the bullet starts, and so takes the second pair, 0 + 0.3 and 1.5 + 1.
    gun->isRifle = true;
    configure = [](PlayerBullet* b) { b->critChance = 1; };
    b = bullet();
    EXPECT_FLOAT_EQ(b->gunCritRate, 0.3f);
    EXPECT_FLOAT_EQ(b->critDamage, 2.5f);

    // Without its own critical chance a bullet takes no bonus at all.
    b = bullet();
    EXPECT_FLOAT_EQ(b->gunCritRate, 0);
    EXPECT_FLOAT_EQ(b->critDamage, 1.5f);

    player->playerDamage = 0;
    auto* artifacts = Engine::get().createObject("Artifacts")->AddComponent<ArtifactManager>();
    artifacts->hasDmg = true;
    // Lets the artifact manager start before a bullet looks for it.
    frames(1);
    b = bullet({}, 1);
    EXPECT_EQ(b->avgDmg, 1);  // 1 + round(0.15)
    // critChance is not set here, so the player's critical bonuses leave the 10 alone and only the
    // artifact adds to it.
    configure = [](PlayerBullet* b) { b->critDamage = 10; };
    b = bullet({}, 1);
    EXPECT_EQ(b->finalDmg, 12);  // 10 + round(1.5)
}

TEST_F(PlayerBulletTest, CriticalChancesOutOfAHundredRolls) {
    struct Case {
        float bullet, player;
        int critical;
    };
    const Case cases[] = {{0, 0, 0},         {0, 1.0f, 0},   {0.25f, 0, 26},
                          {0.1f, 0.15f, 26}, {1.0f, 0, 100}, {0.5f, 0.5f, 100}};
    for (const Case& c : cases) {
        int n = 0;
        // Goes through the rolls 0 to 99 one by one, so no chance is involved. The result adds 1
        // for a critical roll and 0 for a normal one.
        for (int r = 0; r < 100; ++r) n += PlayerBullet::isCritical(c.bullet, c.player, r);
        EXPECT_EQ(n, c.critical) << c.bullet << " + " << c.player;
    }
}

TEST_F(PlayerBulletTest, AHitDealsTheNormalOrCriticalAmountAndShowsItThroughTheEnemy) {
    // Rates of 0 and 1 make the outcome certain, so both branches can be checked without repeated
    // tries.
    for (float rate : {0.0f, 1.0f}) {
        reset();
        EnemyController* e = enemy({1, 0});
        configure = [rate](PlayerBullet* b) { b->gunCritRate = rate; };
        PlayerBullet* b = bullet();
        const bool crit = rate > 0;
        const int amount = crit ? b->finalDmg : b->avgDmg;
        collide(b, e->gameObject());
        EXPECT_EQ(e->health, 1000 - amount) << rate;
        EXPECT_EQ(number(crit), std::to_string(amount)) << rate;
        // The other kind's label must stay empty, or one hit would show two numbers.
        EXPECT_EQ(number(!crit), "") << rate;
        EXPECT_TRUE(gone(b));
        // A hit also sets this flag on the player.
        EXPECT_TRUE(player->isShooting);
    }
}

TEST_F(PlayerBulletTest, PiercingAndExplodePlusBulletsFlyOnThroughEnemiesAndDirt) {
    struct Case {
        const char* name;
        bool penetrate, explodePlus;
        bool throughEnemy, throughDirt, throughBoss;
    };
    const Case cases[] = {
        {"plain", false, false, false, false, false},
        {"piercing", true, false, true, true, true},
        {"explode-plus", false, true, true, true, false},
    };
    for (const Case& c : cases) {
        // Builds a new bullet for each contact, because the one before may be marked for
        // destruction and configure serves only once.
        auto make = [&] {
            configure = [&](PlayerBullet* b) {
                b->isPenetrate = c.penetrate;
                b->isExplodePlus = c.explodePlus;
                // Far above the distances used here, at most 7, so the range plays no part in the
                // results.
                b->rangeToBlow = 100;
            };
            return bullet();
        };
        EnemyController* e = enemy({3, 0});
        PlayerBullet* b = make();
        collide(b, e->gameObject());
        EXPECT_LT(e->health, 1000) << c.name;
        EXPECT_EQ(!gone(b), c.throughEnemy) << c.name;

        // Kept away from the enemy at 3, since an enemy's touch would break the tile without any
        // bullet.
        DestructibleTile* t = dirt({5, 0});
        b = make();
        collide(b, t->gameObject());
        EXPECT_TRUE(t->gameObject()->pendingDestroy()) << c.name;  // broken
        EXPECT_EQ(!gone(b), c.throughDirt) << c.name;

        b = make();
        // The object has only the tag and no boss controller, which is enough to show that a boss
        // stops an explode-plus bullet but not a piercing one.
        collide(b, tagged("Boss", {7, 0}));
        EXPECT_EQ(!gone(b), c.throughBoss) << c.name;
    }
}

TEST_F(PlayerBulletTest, AnAreaHitReachesEveryoneInItsRadiusOnce) {
    EnemyController* near = enemy({0.5f, 0});
    // Inside the radius but at 0 health. It shows that the blast leaves a dead enemy's health
    // alone instead of taking it below zero.
    EnemyController* dead = enemy({0, 0.5f}, 0);
    EnemyController* far = enemy({5, 0});
    // Clear of the enemies: a dirt tile that an enemy touches breaks by itself.
    Ref<DestructibleTile> tile = dirt({-0.8f, -0.4f});
    frames(1);  // the colliders join the world
    configure = [](PlayerBullet* b) {
        b->isSplash = true;
        b->explosiveRadius = 1;
    };
    PlayerBullet* b = bullet();
    // The wall only sets the blast off. The enemies and the tile are hit because their colliders
    // lie within 1 of the bullet; the tile's centre, for example, is about 0.89 away.
    collide(b, tagged("Wall", {0, -0.5f}));
    // Each of the enemy's colliders is one hit (it has one here).
    EXPECT_EQ(near->health, 1000 - b->avgDmg);
    EXPECT_EQ(dead->health, 0);  // only alive enemies, after a solid hit on a wall
    EXPECT_EQ(far->health, 1000);
    ASSERT_TRUE(tile);
    EXPECT_TRUE(tile->gameObject()->pendingDestroy());
    // The flag is cleared by the blast, so another contact in the same frame would not set off a
    // second one.
    EXPECT_FALSE(b->isSplash);
    EXPECT_TRUE(gone(b));
}

// A boss takes a bullet's hit on every contact, alive or not (its own death runs once); a blast
// reaches it only from a solid bullet, and not while it dashes through with its trail.
TEST_F(PlayerBulletTest, ABossTakesEveryContactAndBlastsUnlessItDodges) {
    struct Case {
        const char* what;
        bool splash, solid, dashing;
        int health;
        bool hit;
    };
    const Case cases[] = {
        {"solid contact", false, true, false, 500, true},
        {"trigger contact", false, false, false, 500, true},
        {"a boss at 0 is still hit", false, true, false, 0, true},
        {"solid blast", true, true, false, 500, true},
        {"blast on a dashing boss", true, true, true, 500, false},
        {"trigger blast leaves bosses out", true, false, false, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        GameObject* o = tagged("Boss", {0.5f, 0});
        auto* boss = o->AddComponent<BossController>();
        boss->currentHealth = c.health;
        auto* trail = o->AddComponent<GhostEffect>();
        trail->isActive = c.dashing;
        boss->ghostEffect = trail;
        frames(1);
        // Set once more after the boss has started, so that the row's health holds whatever the
        // start did to it.
        boss->currentHealth = c.health;
        configure = [&c](PlayerBullet* b) {
            b->isSplash = c.splash;
            b->explosiveRadius = 1;
        };
        PlayerBullet* b = bullet();
        // The same target is hit through the solid or the trigger handler. For a blast this choice
        // decides whether the boss is reached.
        if (c.solid)
            collide(b, o);
        else
            touch(b, o);
        // A boss at 0 goes below zero here, since a direct hit does not ask whether it is alive.
        EXPECT_EQ(boss->currentHealth, c.hit ? c.health - b->avgDmg : c.health);
        EXPECT_EQ(number(false), c.hit ? std::to_string(b->avgDmg) : "");
    }
}

TEST_F(PlayerBulletTest, InAnAreaHitAnExplodePlusBulletStopsAtTheFirstSurvivor) {
    // The default bullet deals at least 28, so an enemy with 10 is sure to die and one with 100000
    // is sure to survive.
    for (int health : {10, 100000}) {
        reset();
        EnemyController* e = enemy({0.5f, 0}, health);
        frames(1);
        configure = [](PlayerBullet* b) {
            b->isSplash = true;
            b->isExplodePlus = true;
            b->explosiveRadius = 1;
            b->rangeToBlow = 100;
        };
        PlayerBullet* b = bullet();
        collide(b, e->gameObject());
        // The bullet is stopped only when the enemy had more health than the hit took.
        EXPECT_EQ(gone(b), health > b->avgDmg) << health;
    }
}

TEST_F(PlayerBulletTest, ATriggerBulletPiercesEnemiesAndIsStoppedByAWallThatRefillsTheBudget) {
    gun->isPenetrate = true;
    // The piercing budget belongs to the gun, so what one bullet spends is missing for the next
    // until a wall refills it.
    gun->initBulletHealth = 3;
    gun->bulletHealth = 3;
    configure = [](PlayerBullet* b) {
        b->isPenetrate = true;
        b->halfPen = true;
    };
    PlayerBullet* b = bullet();
    EnemyController* e = enemy({1, 0});
    touch(b, e->gameObject());
    // The same enemy twice: each contact hurts again and costs one more, so 3 - 2 = 1 is left.
    touch(b, e->gameObject());
    EXPECT_FALSE(gone(b));
    EXPECT_FLOAT_EQ(gun->bulletHealth, 1);
    EXPECT_EQ(e->health, 1000 - 2 * b->avgDmg);
    touch(b, tagged("Wall", {2, 0}));
    EXPECT_TRUE(gone(b));
    EXPECT_FLOAT_EQ(gun->bulletHealth, 3);  // spent one on the wall, then refilled

    // A shockwave goes through walls; a spent budget ends a half-piercing bullet in flight.
    configure = [](PlayerBullet* b) {
        b->isShockwave = true;
        b->isPenetrate = true;
        b->halfPen = true;
    };
    // Held by reference because this bullet is destroyed in flight further down, and the last
    // check reads the reference.
    Ref<PlayerBullet> wave = bullet();
    touch(wave.get(), tagged("Wall", {2, 0}));
    EXPECT_FALSE(gone(wave.get()));
    // This bullet is no shockwave. The added component alone lets it through the wall.
    configure = [](PlayerBullet* b) { b->gameObject()->AddComponent<IgnoreWall>(); };
    PlayerBullet* proof = bullet();
    touch(proof, tagged("Wall", {2, 0}));
    EXPECT_FALSE(gone(proof));
    // Nothing touches the wave now. It is ended by its own update on the next frame, when it finds
    // the gun's budget empty.
    gun->bulletHealth = 0;
    frames(1);
    EXPECT_FALSE(wave);
}

// Uses one bullet for both tiles, so the shop tile must leave it alive or the second contact would
// mean nothing.
TEST_F(PlayerBulletTest, ShopTilesAreIgnoredAndOtherDirtBreaks) {
    for (bool trigger : {false, true}) {
        reset();
        PlayerBullet* b = bullet();
        DestructibleTile* shop = dirt({1, 0});
        shop->isShopItem = true;
        trigger ? touch(b, shop->gameObject()) : collide(b, shop->gameObject());
        EXPECT_FALSE(shop->gameObject()->pendingDestroy());
        EXPECT_FALSE(gone(b));
        // A shop tile does not cause an impact effect either, so the contact leaves no trace at
        // all.
        EXPECT_EQ(count("Effect"), 0);

        DestructibleTile* t = dirt({1, 0});
        trigger ? touch(b, t->gameObject()) : collide(b, t->gameObject());
        EXPECT_TRUE(t->gameObject()->pendingDestroy());
        EXPECT_EQ(gone(b), !trigger);  // a trigger bullet is never stopped by dirt
    }
}

// Each row gives the enemy a state and the bullet its elements, then checks both states after one
// hit. Fire is handled before ice, which settles the row with both.
TEST_F(PlayerBulletTest, BurningAndFreezingExcludeEachOther) {
    struct Case {
        bool fire, ice, burning, frozen;
        bool burningAfter, frozenAfter;
    };
    const Case cases[] = {
        {true, false, false, false, true, false}, {false, true, false, false, false, true},
        {false, true, true, false, true, false},  // a burning enemy stays unfrozen
        {true, false, false, true, false, true},  // a frozen one does not burn
        {true, true, false, false, true, false},  // both: it burns first, so it is not frozen
    };
    for (const Case& c : cases) {
        // The enemies of earlier rows stay in the same place. They do not matter, since the
        // contact is handed to this one directly.
        EnemyController* e = enemy({1, 0});
        e->flameEffect->SetActive(c.burning);
        e->iceEffect->SetActive(c.frozen);
        configure = [&](PlayerBullet* b) {
            b->isFire = c.fire;
            b->isIce = c.ice;
        };
        collide(bullet(), e->gameObject());
        EXPECT_EQ(e->flameEffect->activeSelf(), c.burningAfter) << c.fire << c.ice << c.burning;
        EXPECT_EQ(e->iceEffect->activeSelf(), c.frozenAfter) << c.fire << c.ice << c.frozen;
    }
}

TEST_F(PlayerBulletTest, APushAddsOneForcePerFrameDeltaAndNoneWhilePaused) {
    // A plain body tagged as an enemy: only the push moves it.
    GameObject* target = tagged("Enemy", {1, 0});
    auto* rb = target->AddComponent<Rigidbody2D>();
    rb->setGravityScale(0);
    configure = [](PlayerBullet* b) {
        // Piercing keeps the bullet alive after the first contact, so the same one can push again
        // once time is running.
        b->isPenetrate = true;
        b->knockbackForce = 60;
        b->knockbackDuration = 0.05f;
    };
    PlayerBullet* b = bullet();
    Engine::get().setTimeScale(0);
    frames(1);
    touch(b, target);  // a delta of 0 once looped forever; now it pushes nothing
    Engine::get().setTimeScale(1);
    // Time runs again here, so a push that was queued during the pause would show up as speed.
    frames(1, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(rb->velocity().x, 0);

    // At 1/60 s the forces that fit into 0.05 s, applied over the next physics step, away from
    // the player.
    touch(b, target);
    frames(1, 1.0 / 60.0);
    EXPECT_GT(rb->velocity().x, 0);
    // The player and the target are on the same height, so a push away from the player has no
    // vertical part.
    EXPECT_NEAR(rb->velocity().y, 0, 1e-5f);

    // A stun goes to the enemy's controller.
    EnemyController* e = enemy({1, 1});
    configure = [](PlayerBullet* b) {
        b->isPenetrate = true;
        b->stunDuration = 0.5f;
    };
    touch(bullet(), e->gameObject());
    EXPECT_TRUE(e->stunned);
}

// The permit is one flag on the player. The first bullet takes it, and the second finds it gone
// and shows nothing.
TEST_F(PlayerBulletTest, ImpactEffectsOfSpawnBulletsShareOnePermit) {
    player->canSpawnEffect = true;
    configure = [](PlayerBullet* b) { b->isSpawn = true; };
    PlayerBullet* first = bullet();
    configure = [](PlayerBullet* b) { b->isSpawn = true; };
    PlayerBullet* second = bullet();
    collide(first, tagged("Wall"));
    collide(second, tagged("Wall"));
    EXPECT_EQ(count("Effect"), 1);
    EXPECT_FALSE(player->canSpawnEffect);
    // Missing the permit costs only the effect: the wall still stops both bullets.
    EXPECT_TRUE(gone(first));
    EXPECT_TRUE(gone(second));
}

TEST_F(PlayerBulletTest, ShotsFiredAfterThePlayersDeathVanishAtOnce) {
    health->currentHealth = 0;
    // The bullet removes itself when it starts and finds the player at 0 health, so the helper
    // returns null.
    EXPECT_EQ(bullet(), nullptr);
    health->currentHealth = 1;
    Ref<PlayerBullet> b = bullet();
    frames(1);
    EXPECT_TRUE(b);
}

// Here no handler is called by hand. Layer, body and collider have to work together for the
// contact to arrive at all.
TEST_F(PlayerBulletTest, ASolidBulletFliesAlongItsAxisAndHitsAnEnemyThroughThePhysics) {
    EnemyController* e = enemy({3, 0});
    GameObject* o = Engine::get().createObject("Bullet");
    o->setLayer(rules::kPlayerBulletLayer);
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->setGravityScale(0);
    rb->setProjectile(true);
    o->AddComponent<CircleCollider2D>()->setRadius(0.1f);
    Ref<PlayerBullet> b = o->AddComponent<PlayerBullet>();
    b->theRB = rb;
    b->speed = 10;
    // Half a second at speed 10 covers 5 units. The circles touch after 3 - 0.4 - 0.1 = 2.5, about
    // halfway through, which leaves time for the bullet to be destroyed as well.
    frames(30, 1.0 / 60.0);
    EXPECT_LT(e->health, 1000);
    EXPECT_FALSE(b);
}

TEST_F(PlayerBulletTest, ABoomerangTurnsBackAndEndsAtThePlayer) {
    configure = [](PlayerBullet* b) {
        b->isReturn = true;
        b->length = 0.25f;
        b->speed = 8;
        // The body has to be there before the first frame, since the bullet is moved through it.
        b->theRB = b->gameObject()->AddComponent<Rigidbody2D>();
        b->theRB->setGravityScale(0);
    };
    // Starts to the right of the player and flies further right, so a negative x speed later means
    // that it is coming back.
    Ref<PlayerBullet> b = bullet({2, 0});
    EXPECT_FALSE(b->returnToPlayer);
    frames(3, 0.125);
    EXPECT_TRUE(b->returnToPlayer);
    EXPECT_LT(b->theRB->velocity().x, 0);  // heading home
    // Leaves time for the way home, at the end of which the bullet destroys itself and the
    // reference turns null.
    frames(8, 0.125);
    EXPECT_FALSE(b);
}

}  // namespace
}  // namespace md
