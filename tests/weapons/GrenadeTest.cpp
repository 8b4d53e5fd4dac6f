// The grenade button's throw: one grenade spent, a throw along the aim that bounces off what it
// meets, and one blast when the fuse has burnt down that hurts and breaks what it covers.
#include <gtest/gtest.h>

#include "WeaponTest.h"
#include "enemies/DamageArea.h"
#include "enemies/EnemyController.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "weapons/Grenade.h"
#include "world/DestructibleTile.h"

namespace md {
namespace {

// Sets up a weightless scene with an armed player, so a grenade's path depends on the aim and on
// what it meets. The arm's rotation is the aim, ui->throwGrenade() stands for the button, and
// frames() lets the spawned objects start, move and burn down.
class GrenadeTest : public test::WeaponTest {
  protected:
    void SetUp() override {
        test::WeaponTest::SetUp();
        Physics2D::setGravity({0, 0});
        ui->bomb1 = Engine::get().createObject("Bombs")->AddComponent<Text>();
        player->gunArm = Engine::get().createObject("Gun Arm", &player->transform());
        gun = addGun(0, 0);
        // Passing false keeps the gun's local values instead of its world place, so the offset
        // below is measured from the arm and swings round with the aim.
        gun->transform().SetParent(&player->gunArm->transform(), false);
        gun->transform().setLocalPosition({0.3f, 0, 0});
        player->Grenade = Resources::Load("prefabs/Test/Grenade");
        player->bomb1 = 2;
        frames(1);
    }
    GameObject* solid(const char* name, const char* tag, Vec3 at) {
        GameObject* o = Engine::get().createObject(name);
        o->setTag(tag);
        o->transform().setPosition(at);
        o->AddComponent<BoxCollider2D>();
        return o;
    }
    EnemyController* enemyAt(Vec3 at) {
        GameObject* o = solid("Enemy", "Enemy", at);
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->setGravityScale(0);
        auto* e = o->AddComponent<EnemyController>();
        // A round figure makes the blast's damage readable as a difference: 70 left means one hit
        // of 30.
        e->health = 100;
        return e;
    }
    void aim(float degrees) { player->gunArm->transform().setRotation(degrees); }

    Gun* gun = nullptr;
};

TEST_F(GrenadeTest, OneGrenadeIsSpentAndGoesOffOnceHurtingWhatItsBlastCovers) {
    aim(90);  // straight up, away from everything but the target spot
    // Distances count from the blast's centre at (0, 4): this enemy is about 0.57 away and the
    // near dirt about 0.82, while the far enemy is about 6 and the far dirt 4 away.
    EnemyController* near = enemyAt({0.4f, 3.6f, 0});
    EnemyController* far = enemyAt({6, 3, 0});
    GameObject* dirt = solid("Dirt", "Dirt", {-0.8f, 4.2f, 0});
    dirt->AddComponent<DestructibleTile>();
    GameObject* farDirt = solid("Far Dirt", "Dirt", {-4, 4, 0});
    farDirt->AddComponent<DestructibleTile>();
    // The references turn null once their object is destroyed. The raw pointers would dangle, so
    // the checks after the blast must not use them.
    const Ref<GameObject> nearTile = dirt, farTile = farDirt;
    frames(1);

    ui->throwGrenade();
    EXPECT_EQ(player->bomb1, 1);
    EXPECT_EQ(ui->bomb1->text, "x1");
    frames(1);
    ASSERT_EQ(count("Grenade"), 1);
    Grenade* g = spawned("Grenade")[0]->GetComponent<Grenade>();
    // With the arm at 90 degrees the whole throwing speed lies on y.
    EXPECT_NEAR(g->GetComponent<Rigidbody2D>()->velocity().y, 6, 1e-3f) << "thrown along the aim";
    // Stopped and moved by hand, so the blast's centre does not depend on how far the grenade has
    // flown.
    g->GetComponent<Rigidbody2D>()->setVelocity({0, 0});
    g->transform().setPosition({0, 4, 0});
    g->Explode();
    g->Explode();  // the fuse's own call comes later and must not blow it up twice
    frames(2);
    EXPECT_EQ(count("Blast"), 1);
    EXPECT_EQ(count("Grenade"), 0);
    EXPECT_EQ(near->health, 70);
    EXPECT_EQ(far->health, 100) << "outside the blast";
    EXPECT_FALSE(nearTile.get()) << "dirt in the blast stays";
    EXPECT_TRUE(farTile.get());
    // The Blast object is still present after these frames, so a single hit has to be a rule of
    // the blast and not a result of its vanishing early.
    frames(30);
    EXPECT_EQ(count("Blast"), 1) << "the fuse set off a second blast";
    EXPECT_EQ(near->health, 70) << "a blast hits once";
    EXPECT_EQ(health->currentHealth, 6) << "the player's own blast";
}

TEST_F(GrenadeTest, WithoutGrenadesTheButtonDoesNothing) {
    player->bomb1 = 0;
    ui->throwGrenade();
    frames(1);
    // An empty stock must stay at 0 and not go down to -1.
    EXPECT_EQ(player->bomb1, 0);
    EXPECT_EQ(count("Grenade"), 0);
}

TEST_F(GrenadeTest, AGrenadeBouncesOffAWallAndStillGoesOff) {
    aim(0);
    // The scale makes the wall narrow along the throw and tall across it, so a level throw cannot
    // pass above or below it.
    solid("Wall", "Wall", {1.5f, 0, 0})->transform().setLocalScale({0.5f, 4, 1});
    ui->throwGrenade();
    // Long enough to reach the wall and turn back, yet short enough that the fuse is still
    // burning. A change to the throwing speed or the fuse may need new frame counts here and
    // below.
    frames(12);
    ASSERT_EQ(count("Grenade"), 1);
    EXPECT_LT(spawned("Grenade")[0]->GetComponent<Rigidbody2D>()->velocity().x, 0)
        << "it should come back off the wall";
    frames(30);
    EXPECT_EQ(count("Grenade"), 0);
    EXPECT_EQ(count("Blast"), 1);
}

}  // namespace
}  // namespace md
