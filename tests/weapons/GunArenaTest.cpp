// The playable gun and bullet templates, through the gun arena: every gun on the rack loads,
// fires its own bullet while the input is held, and the bullets reach the dirt and the enemies.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "enemies/EnemyController.h"
#include "engine/animation/Animator.h"
#include "support/GameTest.h"
#include "ui/FireButton.h"
#include "weapons/Gun.h"

namespace md {
namespace {

// Works on the arena scene and the gun templates the game loads, not on guns put together by hand,
// so a template that no longer loads, fires or recoils properly shows up here.
class GunArenaTest : public test::GameTest {};

// Holds the fire button for 240 frames and notes which bullets appear, then looks once at what the
// shots did to the enemies and the dirt.
TEST_F(GunArenaTest, EveryGunFiresItsBulletAndTheShotsLand) {
    std::string error;
    // Fatal on failure, because nothing below can work without the scene.
    ASSERT_TRUE(Engine::get().loadSceneNow("test/Guns", &error)) << error;
    frames(2);
    FireButton* fire = FireButton::instance.get();
    ASSERT_TRUE(fire);
    // Set once and left on, which stands for a button held through the whole run.
    fire->pressed = true;

    const std::set<std::string> expected = {
        "Round", "Rapid",  "Tracer",    "Energy", "Pellet", "Burst",    "Heavy",  "Charge",
        "Laser", "Rocket", "Boomerang", "Flame",  "Ice",    "Ricochet", "Seeker", "Ember"};
    std::set<std::string> seen;
    // Looks after each frame, since a short-lived bullet may be gone by the end. The set absorbs
    // the repeated sightings of one name.
    for (int f = 0; f < 240; ++f) {
        frames(1);
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && !o->isDormant() && o->CompareTag("Bullets") &&
                expected.count(o->name))
                seen.insert(o->name);
    }
    // Checks name by name, so one run reports each gun that failed to fire and not just the first.
    for (const std::string& name : expected) EXPECT_TRUE(seen.count(name)) << name;

    int hurt = 0, dirtLeft = 0;
    for (GameObject* o : Engine::get().objects()) {
        if (!o || o->isTemplate() || o->isDormant()) continue;
        // Health below 100000 is read as hurt. The count therefore means something only while the
        // arena's enemies start with at least that much.
        if (EnemyController* e = o->GetComponent<EnemyController>(); e && e->health < 100000)
            ++hurt;
        // A broken tile can still be in the object list while it waits to be destroyed, so it must
        // not count as left.
        if (o->CompareTag("Dirt") && !o->pendingDestroy()) ++dirtLeft;
    }
    EXPECT_GE(hurt, 10);
    EXPECT_LE(dirtLeft, 3);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(GunArenaTest, AGunKicksBackFromItsPlaceInTheHandAndReturnsToIt) {
    // The recoil keys the gun's own position: it must come back to where the hand holds it, not
    // to the arm's pivot (where a gun would cover its hero's face).
    for (const char* path : {"prefabs/Guns/Pistol", "prefabs/Guns/Rifle", "prefabs/Guns/Shotgun"}) {
        SCOPED_TRACE(path);
        std::string error;
        GameObject* t = Resources::LoadOrError(path, error);
        ASSERT_NE(t, nullptr) << error;
        GameObject* arm = Engine::get().createObject("Arm");
        GameObject* gun = Instantiate(t, &arm->transform());
        // Read before the first frame, while no animation has moved the gun yet.
        const Vec3 rest = gun->transform().localPosition();
        // The kick may take off less than 0.1, so a rest position beyond 0.1 keeps the pivot at 0
        // outside the accepted band. With a rest of 0.3, for example, x must lie between 0.2 and
        // 0.3.
        ASSERT_GT(rest.x, 0.1f) << "the template holds the gun forward of the pivot";
        frames(1);
        gun->GetComponent<Animator>()->SetTrigger("Fire");
        frames(2);
        EXPECT_LT(gun->transform().localPosition().x, rest.x) << "kicked back";
        EXPECT_GT(gun->transform().localPosition().x, rest.x - 0.1f)
            << "from the hand, not the pivot";
        // Gives the recoil time to play out before the gun is compared with its rest position.
        frames(60);
        EXPECT_NEAR(gun->transform().localPosition().x, rest.x, 1e-4f);
        EXPECT_NEAR(gun->transform().localPosition().y, rest.y, 1e-4f);
        // The gun hangs under the arm, so it is the arm that is destroyed. The frame after it lets
        // that finish before the next template.
        Destroy(arm);
        frames(1);
    }
}

TEST_F(GunArenaTest, EachGunTemplateStartsInTheFireModeItsFlagsName) {
    using Mode = Gun::FireMode;
    struct Case {
        const char* name;
        Mode mode;
        int subWeapons;  // guns under it that follow it
    };
    const Case cases[] = {
        {"Pistol", Mode::Standard, 0},         {"SMG", Mode::Standard, 1},
        {"Shotgun", Mode::Standard, 0},        {"LaserGun", Mode::Standard, 0},
        {"RocketLauncher", Mode::Standard, 0}, {"BoomerangLauncher", Mode::Standard, 0},
        {"Flamethrower", Mode::Standard, 0},   {"IceGun", Mode::Standard, 0},
        {"TwinPistols", Mode::Standard, 0},    {"Rifle", Mode::Rifle, 0},
        {"BurstRifle", Mode::Burst, 0},        {"Revolver", Mode::Revolver, 0},
        {"ChargeCannon", Mode::Charged, 0},    {"RapidCharger", Mode::RapidCharged, 0},
        {"RicochetGun", Mode::Standard, 0},    {"SeekerGun", Mode::Standard, 0},
        {"EmberLauncher", Mode::Standard, 0},
    };
    // A new gun template needs its row here.
    EXPECT_EQ(Resources::LoadAll("prefabs/Guns/").size(), std::size(cases));
    // The size check above finds a template without a row, and this loop finds a row without a
    // template, so the two together keep the table complete.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        GameObject* t = Resources::LoadOrError(std::string("prefabs/Guns/") + c.name, error);
        ASSERT_NE(t, nullptr) << error;
        GameObject* gun = Instantiate(t, Vec3{0, 0, 0});
        // The mode is settled when the gun starts, so one frame must pass before it is read.
        frames(1);
        EXPECT_EQ(gun->GetComponent<Gun>()->fireMode(), c.mode);
        int subWeapons = 0;
        // Looks at direct children only: a gun nested deeper would not be counted.
        for (Transform* child : gun->transform().children())
            if (Gun* sub = child->gameObject()->GetComponent<Gun>()) {
                EXPECT_EQ(sub->fireMode(), Mode::SubWeapon) << child->gameObject()->name;
                ++subWeapons;
            }
        EXPECT_EQ(subWeapons, c.subWeapons);
        Destroy(gun);
        frames(1);
    }
}
}  // namespace
}  // namespace md
