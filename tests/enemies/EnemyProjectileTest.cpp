// What carries damage from the enemies to the player: the bullet variants against walls, dirt,
// the player, companions and enemies; the hurt-boxes with their push, stun and removal rules;
// and the slowing zones. Bullets are the game's own templates.
#include <string>

#include "allies/CompanionController.h"
#include "enemies/DamagePlayer.h"
#include "enemies/EnemyBullet.h"
#include "enemies/EnemyController.h"
#include "enemies/HomingProjectile.h"
#include "enemies/SlowPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/DecoyController.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "support/GameTest.h"
#include "world/DestructibleTile.h"
#include "world/LevelExit.h"

namespace md {
namespace {

float distance2D(Vec3 a, Vec3 b) {
    return (a - b).xy().magnitude();
}

class EnemyProjectileTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        fresh();
    }
    void TearDown() override {
        for (int layer : {8, 9, 15, 16, 17, 3, 20})
            Physics2D::IgnoreLayerCollision(6, layer, false);
        Time::setTimeScale(1);
        test::GameTest::TearDown();
    }
    // An empty world with gravity off and a living player at the origin.
    void fresh() {
        Engine::get().reset();
        Physics2D::setGravity({0, 0});
        GameObject* p = Engine::get().createObject("Player");
        p->setTag("Player");
        p->setLayer(6);
        body = p->AddComponent<Rigidbody2D>();
        body->setGravityScale(0);
        playerCollider = p->AddComponent<CircleCollider2D>();
        playerCollider->setRadius(0.3f);
        player = p->AddComponent<PlayerController>();
        player->theRB = body;
        player->moveSpeed = 5;
        health = p->AddComponent<PlayerHealth>();
        health->currentHealth = health->maxHealth = 5;
        frames(1);
    }

    GameObject* target(const std::string& name, const std::string& tag, Vec3 at) {
        GameObject* o = Engine::get().createObject(name);
        o->setTag(tag);
        o->transform().setPosition(at);
        o->AddComponent<BoxCollider2D>();
        return o;
    }
    EnemyController* enemy(bool isObject, Vec3 at = {3, 0, 0}) {
        GameObject* o = target(isObject ? "Barrel" : "Enemy", "Enemy", at);
        auto* e = o->AddComponent<EnemyController>();
        e->isObject = isObject;
        e->health = 100;
        return e;
    }
    EnemyBullet* bullet(const std::string& kind, Vec3 at, float rotation = 0) {
        GameObject* t = Resources::Load("prefabs/Enemies/Shared/" + kind);
        EXPECT_NE(t, nullptr) << kind;
        GameObject* copy = t ? Instantiate(t, at, rotation) : nullptr;
        return copy ? copy->GetComponent<EnemyBullet>() : nullptr;
    }
    static int count(const std::string& name) {
        int n = 0;
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && !o->pendingDestroy() && o->name == name) ++n;
        return n;
    }

    Rigidbody2D* body = nullptr;
    CircleCollider2D* playerCollider = nullptr;
    PlayerController* player = nullptr;
    PlayerHealth* health = nullptr;
};

TEST_F(EnemyProjectileTest, EachBulletVariantMeetsWallsDirtThePlayerCompanionsAndEnemies) {
    struct Case {
        const char* kind;
        const char* against;  // Wall, Dirt, Player, Companion, Barrel, Enemy
        bool ends;
        int playerHealth;  // after the contact
        bool tileBroken;
        int enemyHealth;     // of the barrel or the enemy
        int impacts;         // copies of the impact effect
        bool stuck = false;  // an arrow that stays in the wall
    } cases[] = {
        // An ordinary bullet ends on every contact; walls and dirt show the impact twice.
        {"EnemyOrb", "Wall", true, 5, false, 100, 2},
        {"EnemyOrb", "Dirt", true, 5, true, 100, 2},
        {"EnemyOrb", "Player", true, 4, false, 100, 2},
        {"EnemyOrb", "Companion", true, 5, false, 100, 2},
        {"EnemyOrb", "Barrel", true, 5, false, 80, 1},  // enemy bullets break objects
        {"EnemyOrb", "Enemy", true, 5, false, 100, 1},  // and only graze other enemies
        // A harmless bullet still shows its impact and still ends on the player.
        {"EnemyBubble", "Player", true, 5, false, 100, 2},
        // An arrow goes through the player and sticks in the wall.
        {"EnemyArrow", "Player", false, 4, false, 100, 1},
        {"EnemyArrow", "Wall", false, 5, false, 100, 1, true},
        {"EnemyArrow", "Dirt", false, 5, true, 100, 1},
        // A penetrating spike: walls stop it all the same.
        {"EnemySpike", "Player", false, 4, false, 100, 1},
        {"EnemySpike", "Wall", true, 5, false, 100, 1},
        // Acid passes dirt and walls untouched and is never ended by a contact.
        {"EnemyAcid", "Wall", false, 5, false, 100, 0},
        {"EnemyAcid", "Dirt", false, 5, false, 100, 0},
        {"EnemyAcid", "Player", false, 4, false, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " against " + c.against);
        fresh();
        const std::string against = c.against;
        Collider2D* other = nullptr;
        DestructibleTile* tile = nullptr;
        EnemyController* e = nullptr;
        if (against == "Player") {
            other = playerCollider;
        } else if (against == "Dirt") {
            GameObject* o = target("Dirt", "Dirt", {3, 0, 0});
            tile = o->AddComponent<DestructibleTile>();
            other = o->GetComponent<BoxCollider2D>();
        } else if (against == "Companion") {
            GameObject* o = target("Companion", "Companion", {3, 0, 0});
            o->AddComponent<CompanionController>();
            other = o->GetComponent<BoxCollider2D>();
        } else if (against == "Barrel" || against == "Enemy") {
            e = enemy(against == "Barrel");
            other = e->GetComponent<BoxCollider2D>();
        } else {
            other = target("Wall", "Wall", {3, 0, 0})->GetComponent<BoxCollider2D>();
        }
        EnemyBullet* b =
            bullet(c.kind, {2, 0, 0});  // clear of the target: only our call touches it
        ASSERT_NE(b, nullptr);
        frames(1);
        const std::string effect = b->impactEffect ? b->impactEffect->name : "";
        const int before = effect.empty() ? 0 : count(effect);

        b->OnTriggerEnter2D(other);

        EXPECT_EQ(b->gameObject()->pendingDestroy(), c.ends);
        EXPECT_EQ(health->currentHealth, c.playerHealth);
        if (tile) {
            EXPECT_EQ(tile->gameObject()->pendingDestroy(), c.tileBroken);
        }
        if (e) {
            EXPECT_EQ(e->health, c.enemyHealth);
        }
        EXPECT_EQ((effect.empty() ? 0 : count(effect)) - before, c.impacts);
        if (c.stuck) {
            EXPECT_EQ(b->speed, 0);
            EXPECT_FALSE(b->GetComponent<CircleCollider2D>()->enabled());
        }
    }
}

TEST_F(EnemyProjectileTest, AnAimedShotFliesAtItsTargetAndEndsOnThePlayer) {
    // Fired from 4 units to the right: it reaches the player through the physics contact.
    EnemyBullet* b = bullet("EnemyOrb", {4, 0, 0});
    frames(1);
    EXPECT_NEAR(b->direction.x, -1, 1e-5f);
    EXPECT_NEAR(b->direction.y, 0, 1e-5f);
    EXPECT_GE(b->randomDraw(), 0);
    EXPECT_LT(b->randomDraw(), 10);
    frames(60);
    EXPECT_EQ(health->currentHealth, 4);
    EXPECT_EQ(count("EnemyOrb"), 0);

    // A decoy it was given draws it; one that is gone by its start leaves the player.
    fresh();
    GameObject* decoy = Engine::get().createObject("Decoy");
    decoy->transform().setPosition({4, 4, 0});
    EnemyBullet* atDecoy = bullet("EnemyOrb", {4, 0, 0});
    atDecoy->aimDecoy = true;
    atDecoy->allyDecoy = decoy;
    EnemyBullet* decoyGone = bullet("EnemyOrb", {0, 4, 0});
    decoyGone->aimDecoy = true;
    GameObject* doomed = Engine::get().createObject("Doomed Decoy");
    decoyGone->allyDecoy = doomed;
    Destroy(doomed);
    frames(1);
    EXPECT_NEAR(atDecoy->direction.y, 1, 1e-5f);
    EXPECT_NEAR(decoyGone->direction.y, -1, 1e-5f);
}

// While a Raccoon decoy stands, shots that look for it, enemy missiles and the enemies it has
// caught go for it; once it is gone they go back to the player.
TEST_F(EnemyProjectileTest, ShotsMissilesAndEnemiesTurnToTheDecoyAndBackWhenItGoes) {
    GameObject* decoy = target("Decoy", "Untagged", {0, 4, 0});
    decoy->GetComponent<BoxCollider2D>()->setIsTrigger(true);
    decoy->AddComponent<DecoyController>();
    GameObject* m = Engine::get().createObject("Missile");
    m->transform().setPosition({4, 0, 0});
    auto* missile = m->AddComponent<HomingProjectile>();
    missile->isEnemy = true;
    EnemyController* caught = enemy(false, {-3, 0, 0});
    frames(1);
    decoy->GetComponent<DecoyController>()->OnTriggerEnter2D(caught->GetComponent<BoxCollider2D>());
    EnemyBullet* looking = bullet("EnemyOrb", {4, 4, 0});
    looking->aimDecoy2 = true;
    frames(1);
    EXPECT_NEAR(looking->direction.x, -1, 1e-5f) << "the shot went for the decoy";
    EXPECT_EQ(missile->Target.get(), decoy);
    EXPECT_EQ(caught->decoys.get(), decoy);

    Destroy(decoy);
    frames(1);
    EnemyBullet* after = bullet("EnemyOrb", {4, 4, 0});
    after->aimDecoy2 = true;
    frames(1);
    EXPECT_NEAR(after->direction.x, -0.70710677f, 1e-5f) << "the shot went for the player";
    EXPECT_EQ(missile->Target.get(), player->gameObject());
    EXPECT_EQ(caught->decoys.get(), nullptr);
}

TEST_F(EnemyProjectileTest, AShotLeavesItsShooterAndItsVolleyButEndsOnTheNextEnemyItGrazes) {
    EnemyController* shooter = enemy(false, {4, 0, 0});
    shooter->gameObject()->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
    frames(1);
    EnemyBullet* a = bullet("EnemyOrb", {4, 0, 0});  // two shots of one volley, inside the shooter
    EnemyBullet* b = bullet("EnemyOrb", {4, 0.1f, 0});
    frames(12);
    ASSERT_FALSE(a->gameObject()->pendingDestroy());
    ASSERT_FALSE(b->gameObject()->pendingDestroy());
    EXPECT_LT(a->transform().position().x, 3.4f) << "out of the shooter's body";

    EnemyController* inTheWay = enemy(false, {2, 0, 0});
    inTheWay->gameObject()->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
    frames(20);
    EXPECT_EQ(count("EnemyOrb"), 0) << "grazing the next enemy ends them";
    EXPECT_EQ(inTheWay->health, 100) << "without harming it";
    EXPECT_EQ(health->currentHealth, 5);
}

TEST_F(EnemyProjectileTest, AHomingMissileTurnsOntoThePlayerAndBurstsOnIt) {
    // Fired pointing away (its up axis to the left), below the player.
    GameObject* m =
        Instantiate(Resources::Load("prefabs/Enemies/Shared/EnemyMissile"), Vec3{0, -4, 0}, 90);
    auto* homing = m->GetComponent<HomingProjectile>();
    Ref<GameObject> missile = m;
    frames(1);
    EXPECT_EQ(homing->Target.get(), player->gameObject());
    for (int i = 0; i < 240 && missile; ++i) frames(1);
    EXPECT_FALSE(missile) << "it reached the player and burst";
    EXPECT_EQ(health->currentHealth, 4);

    // Its steering freezes after three seconds.
    fresh();
    m = Instantiate(Resources::Load("prefabs/Enemies/Shared/EnemyMissile"), Vec3{0, 20, 0}, 0);
    Rigidbody2D* rb = m->GetComponent<Rigidbody2D>();
    frames(170);
    EXPECT_FALSE(rb->freezeRotation());
    frames(15);
    EXPECT_TRUE(rb->freezeRotation());
}

TEST_F(EnemyProjectileTest, AMissileWithABodyWaitsASecondThenBoresThroughDirtToThePlayer) {
    GameObject* dirt = target("Dirt", "Dirt", {2.5f, 0, 0});
    dirt->AddComponent<DestructibleTile>();
    Ref<GameObject> tile = dirt;
    GameObject* m =
        Instantiate(Resources::Load("prefabs/Enemies/Shared/EnemyMissileHeavy"), Vec3{5, 0, 0}, 90);
    frames(1);
    const Vec3 start = m->transform().position();
    frames(54);
    EXPECT_LT(distance2D(m->transform().position(), start), 0.01f) << "still for a second";
    EXPECT_TRUE(tile);
    for (int i = 0; i < 300 && health->currentHealth == 5; ++i) frames(1);
    EXPECT_FALSE(tile) << "the dirt on its way broke";
    EXPECT_EQ(health->currentHealth, 4) << "its body hurts on contact";
}

TEST_F(EnemyProjectileTest, AVolleyShotFliesAlongItsOwnAxisOnItsBody) {
    struct Case {
        const char* kind;
        float rotation;
        Vec2 along;
    } cases[] = {
        {"EnemyOrbBig", 90, {0, 1}}, {"EnemyOrbUp", 90, {-1, 0}}, {"EnemyOrbBig", 0, {1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " turned " + std::to_string(c.rotation));
        fresh();
        EnemyBullet* b = bullet(c.kind, {0, -5, 0}, c.rotation);
        frames(2);
        const Vec2 v = b->theRB->velocity();
        EXPECT_NEAR(v.x, c.along.x * b->speed, 1e-4f);
        EXPECT_NEAR(v.y, c.along.y * b->speed, 1e-4f);
    }
}

TEST_F(EnemyProjectileTest, APushAddsOneForcePerFrameDeltaOfItsBudgetAndNoneWhilePaused) {
    struct Case {
        float duration;
        float timeScale;
        int forces;
    } cases[] = {{0.1f, 1, 6}, {0, 1, 0}, {0.1f, 0, 0}};  // paused: the budget would never fill
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.duration) + " s at time scale " +
                     std::to_string(c.timeScale));
        fresh();
        Time::setTimeScale(c.timeScale);
        frames(1);  // the frame delta the push reads
        float used = 0;
        const int forces = DamagePlayer::Push(body, {2, 0, 0}, {0, 0, 0}, 10, c.duration, used);
        EXPECT_EQ(forces, c.forces);
        Time::setTimeScale(1);
        frames(1);  // one physics step moves the player away from the hurt-box
        const Vec3 p = player->transform().position();
        if (c.forces > 0) {
            EXPECT_LT(p.x, 0);
            EXPECT_NEAR(p.y, 0, 1e-5f);
        } else {
            EXPECT_NEAR(p.x, 0, 1e-5f);
        }
    }
}

TEST_F(EnemyProjectileTest, APushingHurtBoxStunsDamagesAndPushesOnlyAVulnerablePlayer) {
    GameObject* trap = target("Trap", "Untagged", {1, 0, 0});
    auto* hurt = trap->AddComponent<DamagePlayer>();
    hurt->knockBack = true;
    hurt->knockbackForce = 40;
    hurt->knockbackDuration = 0.1f;
    hurt->stunDuration = 0.5f;
    frames(1);

    health->invincCount = 0.5f;  // a dash, say
    hurt->OnTriggerEnter2D(playerCollider);
    EXPECT_EQ(health->currentHealth, 5);
    EXPECT_FALSE(player->isKnockedBack) << "an invincible player is not stunned";
    EXPECT_TRUE(player->canMove);
    frames(1);
    EXPECT_NEAR(player->transform().position().x, 0, 1e-5f) << "nor pushed";

    frames(31);  // the dash is over
    hurt->OnTriggerEnter2D(playerCollider);
    EXPECT_EQ(health->currentHealth, 4);
    EXPECT_TRUE(player->isKnockedBack);
    EXPECT_FALSE(player->canMove);
    // The hurt-box goes; the stun, run by the player, still ends on time.
    Destroy(trap);
    frames(1);
    EXPECT_LT(player->transform().position().x, 0) << "pushed away from the trap";
    frames(30);
    EXPECT_FALSE(player->isKnockedBack);
    EXPECT_TRUE(player->canMove);

    // Contact that lasts hurts on every step; the window after a hit keeps it to one a second.
    fresh();
    auto* spikes = target("Spikes", "Untagged", {0, 0, 0})->AddComponent<DamagePlayer>();
    spikes->GetComponent<BoxCollider2D>()->setIsTrigger(true);
    frames(150);  // two and a half seconds standing on it
    EXPECT_EQ(health->currentHealth, 2);
}

TEST_F(EnemyProjectileTest, HurtBoxesFollowTheirEnemyAndVanishAtTheExitUnlessACompanionsOwn) {
    EnemyController* e = enemy(false, {3, 3, 0});
    GameObject* muzzle = Engine::get().createObject("FirePoint", &e->transform());
    muzzle->transform().setLocalPosition({0.5f, 0.25f, 0});
    e->firePoint = muzzle;
    auto* swing = target("Swing", "Untagged", {-5, 5, 0})->AddComponent<DamagePlayer>();
    swing->followEnemy = true;
    swing->parentEnemy = e->gameObject();
    auto* ally = target("Ally Swing", "Untagged", {8, 8, 0})->AddComponent<DamagePlayer>();
    ally->isCompanion = true;
    auto* near = target("Aura", "Untagged", {8, 0, 0})->AddComponent<DamagePlayer>();
    near->isTrigger = true;
    frames(2);
    EXPECT_NEAR(swing->transform().position().x, 3.5f, 1e-5f);
    EXPECT_NEAR(swing->transform().position().y, 3.25f, 1e-5f);
    EXPECT_EQ(health->currentHealth, 5) << "the aura is 8 units away";

    near->transform().setPosition({1.4f, 0, 0});
    frames(1);
    EXPECT_EQ(health->currentHealth, 4) << "within 1.5 units the aura hurts";

    GameObject* exitObject = Engine::get().createObject("Exit");
    auto* exit = exitObject->AddComponent<LevelExit>();
    frames(1);
    LevelExit::instance = exit;
    exit->isInvinc = true;
    frames(1);
    EXPECT_EQ(count("Swing"), 0);
    EXPECT_EQ(count("Aura"), 0);
    EXPECT_EQ(count("Ally Swing"), 1);
}

TEST_F(EnemyProjectileTest, SlowZonesSlowWhileInsideAndLiftOnlyTheirOwnSlow) {
    auto zone = [&](const char* name, float slowAmount, bool obstacle = true) {
        // Far from the player: only the hooks called here reach it.
        GameObject* o = target(name, "Untagged", {10, 10, 0});
        o->GetComponent<BoxCollider2D>()->setIsTrigger(true);
        o->AddComponent<SpriteRenderer>();
        auto* z = o->AddComponent<SlowPlayer>();
        z->slowAmount = slowAmount;
        z->isObstacle = obstacle;
        z->fadeSpeed = 2;
        return z;
    };
    SlowPlayer* web = zone("Web", 2);      // 5 / 2 = 2.5, rounds to 2
    SlowPlayer* mud = zone("Mud", 1.25f);  // 5 / 1.25 = 4
    frames(1);
    web->OnTriggerEnter2D(playerCollider);
    EXPECT_FLOAT_EQ(player->activeMoveSpeed, 2.5f);
    mud->OnTriggerStay2D(playerCollider);  // the mud's slow is the latest
    EXPECT_FLOAT_EQ(player->activeMoveSpeed, 4);
    web->OnTriggerExit2D(playerCollider);
    EXPECT_FLOAT_EQ(player->activeMoveSpeed, 4) << "leaving the web keeps the mud's slow";
    mud->OnTriggerExit2D(playerCollider);
    EXPECT_FLOAT_EQ(player->activeMoveSpeed, 5);

    player->isUltActive = true;
    web->OnTriggerEnter2D(playerCollider);
    EXPECT_FLOAT_EQ(player->activeMoveSpeed, 5) << "the ultimate ignores slows";
    player->isUltActive = false;

    // A divisor of 0 would make the player infinitely fast: such a zone does not slow.
    SlowPlayer* broken = zone("Broken", 0);
    frames(1);
    clearLog();
    broken->OnTriggerEnter2D(playerCollider);
    broken->OnTriggerExit2D(playerCollider);
    EXPECT_FLOAT_EQ(player->activeMoveSpeed, 5);
    EXPECT_TRUE(logged("slowAmount 0")) << "and says so";

    // A zone that is not an obstacle switches off four seconds after its first frame and fades.
    fresh();
    SlowPlayer* puddle = zone("Puddle", 2, false);
    frames(1);
    puddle->OnTriggerEnter2D(playerCollider);
    EXPECT_FLOAT_EQ(player->activeMoveSpeed, 2.5f);
    frames(238);
    EXPECT_FALSE(puddle->fading());
    frames(2);
    EXPECT_TRUE(puddle->fading());
    EXPECT_FALSE(puddle->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_FLOAT_EQ(player->activeMoveSpeed, 5) << "its slow goes with it";
    frames(40);
    EXPECT_EQ(puddle->GetComponent<SpriteRenderer>()->color.a, 0) << "faded out exactly";
}

}  // namespace
}  // namespace md
