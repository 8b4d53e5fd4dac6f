// Ricochets that bounce a set number of times, homing shots that pick the nearest visible enemy
// (or fly straight or fizzle without one), enemy missiles that chase the decoy first and wait
// before they fly, and laser beams that end on what they meet.
#include <gtest/gtest.h>

#include <cmath>

#include "WeaponTest.h"
#include "enemies/EnemyController.h"
#include "enemies/HomingProjectile.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "player/DecoyController.h"
#include "player/GhostEffect.h"
#include "run/GameRules.h"
#include "weapons/LaserController.h"
#include "weapons/PlayerBullet.h"
#include "weapons/RicochetScript.h"

namespace md {
namespace {

// Builds shots, walls and enemies in code, lets frames pass and checks where the shots go, what
// they hit and whether they survive. The fixtures build on one another: this one supplies targets
// and ricochets, while the homing and laser fixtures add their own projectiles. Tests place their
// objects first and then step the engine, since steering, contacts and destruction show only after
// frames have run. Table tests call fresh() for each row, which replaces the world and the player,
// so gravity and any player position they rely on must be set again there.
class ProjectileTest : public test::WeaponTest {
  protected:
    // The base set-up must come first because it creates the player changed here. A zero damage
    // bonus keeps the shots' base damage unscaled, and x = -8 keeps the player out of the lanes
    // around the origin.
    void SetUp() override {
        test::WeaponTest::SetUp();
        Physics2D::setGravity({0, 0});
        player->playerDamage = 0;
        player->transform().setPosition({-8, 0, 0});
    }
    static GameObject* box(const char* name, const char* tag, Vec3 at, Vec2 size = {1, 1}) {
        GameObject* o = Engine::get().createObject(name);
        o->setTag(tag);
        o->transform().setPosition(at);
        o->AddComponent<BoxCollider2D>()->setSize(size);
        return o;
    }
    // The visible flag sets both visible and global, so passing false makes a target that homing
    // shots must ignore. The large default health lets an enemy survive its hits, so that the loss
    // can be measured.
    static EnemyController* enemy(Vec3 at, bool visible = true, int health = 1000) {
        GameObject* o = box("Enemy", "Enemy", at);
        o->AddComponent<Rigidbody2D>()->setGravityScale(0);
        auto* e = o->AddComponent<EnemyController>();
        e->health = health;
        e->visible = e->global = visible;
        return e;
    }
    // No velocity is set here: the script has to set the shot moving from Speed and its rotation,
    // 0 degrees being +x. The engine owns the object, so a test that expects it to die keeps a Ref
    // and looks at that before using the returned pointer.
    static RicochetScript* ricochet(Vec3 at, float degrees, int totalHit) {
        GameObject* o = Engine::get().createObject("Ricochet");
        o->setTag("Bullets");
        o->transform().setPosition(at);
        o->transform().setRotation(degrees);
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->setGravityScale(0);
        o->AddComponent<CircleCollider2D>()->setRadius(0.1f);
        auto* r = o->AddComponent<RicochetScript>();
        r->Speed = 6;
        r->totalHit = totalHit;
        r->bulletDamage = 40;
        r->theRB = rb;
        return r;
    }
    // The relative velocity is the approach reversed: a shot moving at {6, 0} gives {-6, 0}. The
    // normal points from the surface back to the shot, and only the first contact is filled in.
    static Collision2D contactWith(GameObject* other, Vec2 approach, Vec2 normal) {
        Collision2D c;
        c.gameObject = other;
        c.relativeVelocity = approach * -1.f;
        c.contactCount = 1;
        c.contacts[0].normal = normal;
        return c;
    }
};

TEST_F(ProjectileTest, ARicochetBouncesAtItsSpeedUntilItsLastContact) {
    struct Case {
        int totalHit;
        int contacts;
        bool flying;
    };
    // The contact that reaches totalHit ends the shot: with 3 allowed it still flies after 2 and
    // is gone after 3. No row delivers more contacts than totalHit, so the loop does not call into
    // a shot that is already spent.
    for (Case c : {Case{3, 2, true}, Case{3, 3, false}, Case{1, 1, false}, Case{5, 4, true}}) {
        fresh();
        Physics2D::setGravity({0, 0});
        GameObject* wall = box("Wall", "Wall", {5, 0, 0});
        RicochetScript* r = ricochet({0, 0, 0}, 0, c.totalHit);
        const Ref<GameObject> shot = r->gameObject();
        frames(1);
        for (int i = 0; i < c.contacts; ++i)
            r->OnCollisionEnter2D(contactWith(wall, {6, 0}, {-1, 0}));
        // A spent shot is looked up only after another frame, which gives its destruction time to
        // take effect.
        frames(1);
        EXPECT_EQ(shot.get() != nullptr, c.flying) << c.totalHit << " after " << c.contacts;
        if (shot.get()) {
            const Vec2 v = r->theRB->velocity();
            EXPECT_NEAR(v.x, -6, 1e-3f) << "back off the wall at its own speed";
            EXPECT_EQ(r->Hit, c.contacts);
        }
    }
}

TEST_F(ProjectileTest, ARicochetOffAWallInFlightKeepsItsSpeedAndHurtsWhatItBouncesOff) {
    // The wall's near face is at x = 3 and the enemy's at -2.5, so a shot of radius 0.1 turns at
    // 2.9 and again at -2.4. That is 2.9 + 5.3 = 8.2 units of travel for two hits; a third would
    // need 13.5, which leaves the shot alive with one contact to spare.
    box("Wall", "Wall", {3.5f, 0, 0}, {1, 6});
    EnemyController* e = enemy({-3, 0, 0});
    RicochetScript* r = ricochet({0, 0, 0}, 0, 3);
    const Ref<GameObject> shot = r->gameObject();
    frames(90);
    ASSERT_TRUE(shot.get());
    EXPECT_NEAR(r->theRB->velocity().magnitude(), 6, 0.05f);
    EXPECT_EQ(r->Hit, 2) << "the wall, then the enemy";
    EXPECT_LT(e->health, 1000);
    EXPECT_GT(r->theRB->velocity().x, 0) << "off the enemy, back towards the wall";
}

TEST_F(ProjectileTest, ARicochetDiesAtOnceInsideAWall) {
    // Fired while the gun is against the wall.
    Gun* g = addGun(0, 10);
    frames(1);
    // No wall exists at this point: the flag on the current gun alone has to end the shot.
    Gun::instance = g;
    g->isAgainstWall = true;
    const Ref<GameObject> first = ricochet({0, 0, 0}, 0, 3)->gameObject();
    frames(1);
    EXPECT_FALSE(first.get());

    // Swallowed by a wall it touches: it stops there whatever its contacts left.
    g->isAgainstWall = false;
    RicochetScript* r = ricochet({0, 0, 0}, 0, 9);
    const Ref<GameObject> second = r->gameObject();
    frames(1);
    // The box spans x from -0.2 to 0.8 and so covers the shot near the origin. One contact out of
    // nine cannot use up its hits, so only being inside the wall explains its end.
    GameObject* wall = box("Wall", "Wall", {0.3f, 0, 0});
    r->OnCollisionEnter2D(contactWith(wall, {6, 0}, {-1, 0}));
    frames(1);
    EXPECT_FALSE(second.get());
}

class HomingTest : public ProjectileTest {
  protected:
    // The trail decides what a shot without a target does, so it is chosen per test. Tests may
    // still change the fields of the returned shot before the first frame, as the missile test
    // does.
    HomingProjectile* homing(bool trail) {
        GameObject* o = Engine::get().createObject("Homing");
        o->setTag("Bullets");
        o->transform().setRotation(0);  // up is +y
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->setGravityScale(0);
        o->AddComponent<BoxCollider2D>()->setIsTrigger(true);
        o->AddComponent<SpriteRenderer>();
        if (trail) o->AddComponent<GhostEffect>()->isActive = true;
        auto* h = o->AddComponent<HomingProjectile>();
        h->rb = rb;
        h->Speed = 5;
        h->rotateSpeed = 400;
        h->isActive = true;
        h->totalHit = 1;
        h->bulletDamage = 30;
        return h;
    }
};

TEST_F(HomingTest, APlayersShotChasesTheNearestVisibleEnemyAndOtherwiseFliesOnOrFizzles) {
    struct Case {
        bool visibleEnemy;
        bool trail;
        bool chases;
        bool fizzled;
    };
    // With a visible enemy the shot chases with or without a trail. Without one, a trail makes it
    // fly straight on and no trail makes it fizzle.
    for (Case c : {Case{true, false, true, false}, Case{true, true, true, false},
                   Case{false, true, false, false}, Case{false, false, false, true}}) {
        fresh();
        Physics2D::setGravity({0, 0});
        player->transform().setPosition({-8, 0, 0});
        EnemyController* hidden = enemy({0, -2, 0}, false);  // nearer, but unseen
        EnemyController* far = enemy({4, 0, 0}, c.visibleEnemy);
        HomingProjectile* h = homing(c.trail);
        frames(30);
        const std::string label =
            std::string(c.visibleEnemy ? "visible" : "none") + (c.trail ? " trail" : " no trail");
        EXPECT_NE(h->Target.get(), hidden->gameObject()) << label;
        EXPECT_EQ(h->Target.get() == far->gameObject(), c.chases) << label;
        // A fizzled shot is recognised by its disabled collider and sprite; the object itself
        // still exists, which is why h can be read here.
        EXPECT_EQ(!h->GetComponent<BoxCollider2D>()->enabled(), c.fizzled) << label;
        EXPECT_EQ(!h->GetComponent<SpriteRenderer>()->enabled(), c.fizzled) << label;
        if (c.chases) {
            EXPECT_GT(h->transform().position().x, 0.5f) << label << ": turned towards it";
        } else if (!c.fizzled) {
            // Only the row with a trail gets here, so the GhostEffect looked up below is present.
            // The trail is expected to be switched off by then.
            EXPECT_NEAR(h->transform().position().x, 0, 1e-3f) << label << ": straight on";
            EXPECT_GT(h->transform().position().y, 1) << label;
            EXPECT_FALSE(h->GetComponent<GhostEffect>()->isActive);
        }
    }
}

TEST_F(HomingTest, APlayersShotHitsItsEnemyOnceAndGoesOut) {
    EnemyController* e = enemy({0, 3, 0});
    HomingProjectile* h = homing(false);
    frames(90);
    EXPECT_EQ(h->hitCount, 1);
    // Either damage value is accepted, because the test does not fix which of the two the hit
    // deals. Equality with a single loss also rules out a second hit.
    EXPECT_TRUE(e->health == 1000 - h->avgDmg || e->health == 1000 - h->finalDmg) << e->health;
    EXPECT_FALSE(h->GetComponent<BoxCollider2D>()->enabled()) << "its last hit puts it out";
    EXPECT_GE(h->avgDmg, PlayerBullet::lowerDamage(30));
    EXPECT_LE(h->avgDmg, 30);
}

// From the origin the decoy is 6 units away and the player 2, so choosing by distance would pick
// the player.
TEST_F(HomingTest, AnEnemyMissileChasesTheDecoyFirstAndOneWithABodyWaitsASecond) {
    player->transform().setPosition({2, 0, 0});
    GameObject* d = Engine::get().createObject("Decoy");
    d->transform().setPosition({-6, 0, 0});
    d->AddComponent<DecoyController>();

    HomingProjectile* m = homing(false);
    m->isEnemy = true;
    m->isActive = false;
    m->hasBody = true;
    frames(1);
    EXPECT_EQ(m->Target.get(), d) << "the decoy, although the player is nearer";
    EXPECT_FLOAT_EQ(m->Speed, 0);
    // These bring the total to 51 frames, still inside the wait; the next 15 make it 66, past its
    // end. Speed reads 0 while waiting and returns to the configured 5 afterwards.
    frames(50);
    EXPECT_LT(m->rb->velocity().magnitude(), 1e-4f) << "still waiting";
    frames(15);
    EXPECT_FLOAT_EQ(m->Speed, 5);
    frames(5);
    EXPECT_GT(m->rb->velocity().magnitude(), 4.9f);

    Destroy(d);
    frames(2);
    EXPECT_EQ(m->Target.get(), player->gameObject()) << "the player once the decoy is gone";
}

class LaserTest : public ProjectileTest {
  protected:
    // Both positions are in world space, so the fire point does not shift with its parent. They
    // are separate arguments because the beam depends on both.
    LaserController* laser(Vec3 at, Vec3 firePointAt) {
        GameObject* o = Engine::get().createObject("Laser");
        o->setLayer(rules::kPlayerBulletLayer);
        o->transform().setPosition(at);
        o->AddComponent<LineRenderer>();
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->setBodyType(RigidbodyType2D::Kinematic);
        o->AddComponent<BoxCollider2D>()->setIsTrigger(true);
        GameObject* fp = Engine::get().createObject("Fire Point", &o->transform());
        fp->transform().setPosition(firePointAt);
        auto* l = o->AddComponent<LaserController>();
        l->firePoint = fp;
        return l;
    }
    // Point 1 of the line is the beam's end and point 0 its start at the fire point.
    static Vec3 end(LaserController* l) { return l->GetComponent<LineRenderer>()->GetPosition(1); }
};

TEST_F(LaserTest, ABeamEndsOnWhatItMeetsOrAHundredUnitsOn) {
    LaserController* open = laser({0, 5, 0}, {0.5f, 5, 0});
    frames(2);
    // The full length counts from the fire point: 0.5 + 100 = 100.5.
    EXPECT_NEAR(end(open).x, 100.5f, 1e-3f);
    EXPECT_NEAR(end(open).y, 5, 1e-3f);
    EXPECT_NEAR(open->GetComponent<LineRenderer>()->GetPosition(0).x, 0.5f, 1e-3f);

    box("Wall", "Wall", {6, 0, 0}, {1, 2});
    LaserController* blocked = laser({0, 0, 0}, {0.5f, 0, 0});
    // The enemy's collider is a trigger, so this also shows that triggers stop the beam. Its near
    // face is at 3 - 0.5 = 2.5, ahead of the wall's at 5.5.
    enemy({3, 0, 0})->gameObject()->GetComponent<BoxCollider2D>()->setIsTrigger(true);
    frames(2);
    EXPECT_NEAR(end(blocked).x, 2.5f, 1e-3f) << "the enemy in front of the wall stops it";
    // The bullet's box covers the drawn beam, from the fire point to the end.
    auto* beam = blocked->GetComponent<BoxCollider2D>();
    // The beam runs from 0.5 to 2.5, giving a length of 2 and a middle at 1.5, which is the offset
    // because the laser sits at the origin.
    EXPECT_NEAR(beam->size().x, 2.0f, 1e-3f);
    EXPECT_NEAR(beam->offset().x, 1.5f, 1e-3f);
}

// The wall covers x from 0.9 to 1.1 and the fire point lies beyond it at 1.5, so a ray cast from
// there alone would miss the wall. The ray from the laser's own position stops at 0.9, and the
// line then runs backwards from 1.5 to 0.9.
TEST_F(LaserTest, ABeamWhoseFirePointIsPastTheWallEndsWhereTheLasersOwnRayStopped) {
    box("Wall", "Wall", {1, 0, 0}, {0.2f, 2});
    LaserController* l = laser({0, 0, 0}, {1.5f, 0, 0});
    frames(2);
    EXPECT_NEAR(end(l).x, 0.9f, 1e-3f);
    EXPECT_NEAR(l->GetComponent<LineRenderer>()->GetPosition(0).x, 1.5f, 1e-3f);
}

}  // namespace
}  // namespace md
