// The gun's firing modes: rate and ammunition of a standard gun, the rifle's ramp and special
// bullets, bursts and their cooldown, the revolver's idle frame, the charged gun's spin-up and
// spin-down, twins, sub weapons and spread shots, and the HUD's per-frame ammunition step.
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "weapons/WeaponTest.h"

namespace md {
namespace {

// The tests count frames of 1/8 s. hold(n) runs n of them with the fire button down and release(n)
// with it up, and count() tells how many objects of a name are there, so each expected number
// follows from the frames on which shots fall.
class GunTest : public test::WeaponTest {};

bool animBool(Gun* g, const char* name) {
    return g->anim->GetBool(name);
}

// Traces one magazine of 10 frame by frame: held from frame 1, the gun fires on frames 1, 4, 7 and
// 10.
TEST_F(GunTest, AStandardGunFiresAtItsRateWhileHeldAndSpendsAmmunition) {
    Gun* g = addGun(0, 10);
    hold(1);
    EXPECT_EQ(count("Shot"), 1);
    EXPECT_EQ(count("Flash"), 1);
    EXPECT_EQ(ammo(), 9);
    EXPECT_TRUE(animBool(g, "isFiring"));
    EXPECT_EQ(ui->ammo1->text, "x9");
    // 0.25 s between shots at 1/8 s frames: a shot every third frame.
    hold(2);
    EXPECT_EQ(count("Shot"), 1);
    // For a standard gun the flag marks the frame of a shot, so it drops between shots even though
    // the button is still held.
    EXPECT_FALSE(animBool(g, "isFiring"));
    hold(1);
    EXPECT_EQ(count("Shot"), 2);
    // Frames 5 to 10 contain the shots on 7 and 10. That makes four in all and leaves 10 - 4 = 6
    // rounds.
    hold(6);
    EXPECT_EQ(count("Shot"), 4);
    EXPECT_EQ(ammo(), 6);
    // Six held frames would have brought two more shots, so an unchanged count shows that the
    // release stopped the gun.
    release(6);
    EXPECT_EQ(count("Shot"), 4);
    EXPECT_FALSE(animBool(g, "isFiring"));
}

TEST_F(GunTest, AmmunitionDecidesWhetherAShotLeavesAndWhenTheIndicatorShows) {
    struct Case {
        int ammo, cost;
        bool infinite;
        int shots, ammoAfter;
        bool indicator;
    };
    const Case cases[] = {
        {2, 2, false, 1, 0, true},  // exactly one shot's worth: fires once, then stops
        {1, 2, false, 0, 1, true},  // too few rounds: nothing leaves
        {0, 1, true, 4, 0, true},   // infinite: fires with none, the slot stays at 0
        {9, 1, false, 4, 5, false},
    };
    for (const Case& c : cases) {
        // Each row needs a new scene, or the shots of the row before would be added to its count.
        fresh();
        Gun* g = addGun(0, c.ammo);
        g->costPerShot = c.cost;
        g->infiniteAmmo = c.infinite;
        // Ten frames have room for shots on 1, 4, 7 and 10, so a row with fewer than four was
        // limited by its ammunition. The last row ends at 9 - 4 = 5.
        hold(10);
        EXPECT_EQ(count("Shot"), c.shots) << c.ammo << "/" << c.cost;
        EXPECT_EQ(ammo(), c.ammoAfter) << c.ammo << "/" << c.cost;
        // The indicator does not consider infinite ammunition.
        EXPECT_EQ(player->noBullet->activeSelf(), c.indicator) << c.ammo << "/" << c.cost;
        EXPECT_EQ(ui->Infinite->gameObject()->activeSelf(), c.infinite);
        EXPECT_EQ(ui->ammo1->text, c.infinite ? "" : "x" + std::to_string(c.ammoAfter));
        release(1);
        // Letting go hides the indicator even when the slot is still empty.
        EXPECT_FALSE(player->noBullet->activeSelf());
    }
}

// Plants a marker text in the label and looks whether a frame without a shot overwrites it.
// Infinite ammunition makes the step easy to see, as it clears the label and shows the infinity
// image.
TEST_F(GunTest, TheHudStepIsSkippedInTheCampTheTutorialAndTheTitle) {
    for (const char* scene : {"0", "Tutorial", "Title Scene", "Level"}) {
        fresh(scene);
        Gun* g = addGun(0, 0);
        g->infiniteAmmo = true;
        release(1);  // the player's start writes the label once
        ui->ammo1->text = "kept";
        release(1);
        const bool skipped = std::string(scene) != "Level";
        EXPECT_EQ(ui->ammo1->text, skipped ? "kept" : "") << scene;
        EXPECT_EQ(ui->Infinite->gameObject()->activeSelf(), !skipped) << scene;
    }
    // Shots still write the count when the infinity image is hidden.
    fresh("0");
    // The gun now has real rounds. This scene skips the per-frame step, so the new text must come
    // from the shot itself: 5 - 1 = 4.
    addGun(0, 5);
    hold(1);
    EXPECT_EQ(ui->ammo1->text, "x4");
}

// Each shot shortens the delay by 0.002 s, so the steps run 0.25, 0.248, 0.246, 0.244.
TEST_F(GunTest, ARifleRampsItsRateWhileHeldAndResetsOnRelease) {
    Gun* g = addGun(0, 50);
    g->isRifle = true;
    g->isAddFR = true;
    // The limit is tested before a step and not after it. At 0.246 the delay is still above 0.245,
    // so one more step is taken and the ramp ends slightly below the limit, at 0.244.
    g->maxFR = 0.245f;
    hold(1);
    // The starting delay is kept here, and the release at the end of the test brings the same
    // value back.
    EXPECT_FLOAT_EQ(g->ogFRValue, 0.25f);
    EXPECT_FLOAT_EQ(g->timeBetweenShots, 0.248f);
    hold(9);  // three more shots, the ramp stopping at its floor
    EXPECT_EQ(count("Shot"), 4);
    EXPECT_NEAR(g->timeBetweenShots, 0.244f, 1e-6f);
    release(3);
    EXPECT_FLOAT_EQ(g->timeBetweenShots, 0.25f);
}

// With a maximum of 3 the shots fall on frames 1, 4 and 7, and the third is the special one.
TEST_F(GunTest, EveryMaxStacksShotIsTheSpecialBulletAndTheMuzzleAnnouncesIt) {
    Gun* g = addGun(0, 50);
    g->isRifle = true;
    g->isStacks = true;
    g->maxStacks = 3;
    g->specialBullet = Resources::Load("prefabs/Test/Special");
    g->newColor = {0, 1, 1, 1};
    // The gun tints a sprite found under its muzzle point, so the glow has to be a child of that
    // object for the colour to change.
    GameObject* glow = Engine::get().createObject("Glow", &g->muzzlePoint->transform());
    SpriteRenderer* sr = glow->AddComponent<SpriteRenderer>();
    hold(1);
    EXPECT_EQ(sr->color, Color::white());
    hold(3);  // the second shot: the next one is special
    EXPECT_EQ(count("Shot"), 2);
    EXPECT_EQ(sr->color, Color(0, 1, 1, 1));
    hold(3);
    EXPECT_EQ(count("Special"), 1);
    // The special bullet replaces the normal one, so the count of normal shots stays at 2.
    EXPECT_EQ(count("Shot"), 2);
    EXPECT_EQ(sr->color, Color::white());
    // The counter starts again from 0, which is what makes the pattern repeat.
    EXPECT_EQ(g->stacksCounter, 0);
}

// Shots fall on frames 1, 4 and 7, the cooldown starts on frame 8, and its 1 s lasts eight frames.
TEST_F(GunTest, ABurstOfThreeThenTheCooldownBeforeTheFourth) {
    Gun* g = addGun(0, 50);
    g->isRapidFire = true;
    // The rifle flag is on as well, but burst is chosen before rifle, so the gun still fires in
    // bursts.
    g->isRifle = true;
    g->maxCounter = 3;
    g->coolDown = 1.0f;
    hold(1);
    EXPECT_TRUE(g->anim->IsTriggerSet("Fire"));
    hold(6);
    EXPECT_EQ(count("Shot"), 3);
    // The count of the burst is held by the player and not by the gun.
    EXPECT_EQ(player->gunCounter, 3);
    hold(1);  // the burst is full: the cooldown starts
    EXPECT_EQ(player->gunCounter, 0);
    EXPECT_FALSE(g->canShoot);
    EXPECT_TRUE(animBool(g, "isSpin"));
    hold(7);  // 1 s after the cooldown began, still none
    EXPECT_EQ(count("Shot"), 3);
    // Frame 16 only opens the gun again. The fourth shot leaves on frame 17, so the end of the
    // cooldown and the next shot are two separate frames.
    hold(1);
    EXPECT_TRUE(g->canShoot);
    EXPECT_FALSE(animBool(g, "isSpin"));
    hold(1);
    EXPECT_EQ(count("Shot"), 4);
    EXPECT_EQ(ammo(), 46);
}

// The two rows differ only in the sprite's name, so the name alone decides whether the gun may
// fire.
TEST_F(GunTest, ARevolverFiresOnlyOnItsStillFrames) {
    for (const char* sprite : {"Revolver_Still_0", "Revolver_Fire_0"}) {
        fresh();
        Gun* g = addGun(0, 6);
        g->isRapidFire = true;
        g->isRevolver = true;
        g->maxCounter = 6;
        g->gameObject()->AddComponent<SpriteRenderer>()->sprite = sprite;
        hold(4);
        const bool still = std::string(sprite).find("Still") != std::string::npos;
        // On a still frame, four held frames bring shots on 1 and 4, which leaves 6 - 2 = 4
        // rounds. On the other frame nothing is fired and nothing is spent.
        EXPECT_EQ(count("Shot"), still ? 2 : 0) << sprite;
        EXPECT_EQ(ammo(), still ? 4 : 6) << sprite;
    }
}

// Adds a gun that has to charge for 0.5 s, four frames, before its first shot. The tests follow it
// through firing, an early release and an empty magazine.
class ChargedGunTest : public GunTest {
  protected:
    Gun* charged() {
        Gun* g = addGun(0, 20);
        g->isCharged = true;
        g->chargeTime = 0.5f;
        g->playSound = true;
        // The sound objects start switched off, so one that is active later must have been
        // switched on by the gun.
        for (Ref<GameObject>* a : {&g->audio1, &g->audio2, &g->audio3}) {
            *a = Engine::get().createObject("Sound", &g->transform());
            (*a)->SetActive(false);
        }
        return g;
    }
};

TEST_F(ChargedGunTest, FiresChargeTimeAfterThePressAndThenAtItsRate) {
    Gun* g = charged();
    hold(4);
    EXPECT_EQ(count("Shot"), 0);
    // Here the flag is already on during the spin-up, unlike a standard gun, where it goes with
    // the shot.
    EXPECT_TRUE(animBool(g, "isFiring"));
    hold(1);  // 0.5 s after the press
    EXPECT_EQ(count("Shot"), 1);
    // The first shot came on frame 5 and the usual delay puts the second on frame 8, so two of the
    // 20 rounds are gone.
    hold(3);
    EXPECT_EQ(count("Shot"), 2);
    EXPECT_EQ(ammo(), 18);
}

TEST_F(ChargedGunTest, ReleasedEarlyItFiresNothingButSpinsDownAndThenResets) {
    Gun* g = charged();
    // Two frames are 0.25 s, half of the charge time, so no shot is due yet.
    hold(2);
    release(4);
    EXPECT_EQ(count("Shot"), 0);
    EXPECT_TRUE(animBool(g, "isFiring"));  // spinning down
    EXPECT_GT(g->notFiringCounter, 0);
    release(12);  // past the 1.5 s spin-down
    EXPECT_EQ(count("Shot"), 0);
    EXPECT_FALSE(animBool(g, "isFiring"));
    EXPECT_TRUE(g->audio3->activeSelf());
    EXPECT_FALSE(g->audio1->activeSelf());
    // No release routine may be left running once the gun has reset, or it could still act on a
    // later press.
    EXPECT_EQ(g->runningRoutines("ReleaseCharge"), 0);
    EXPECT_EQ(ammo(), 20);
}

// With enough rounds, eight held frames would bring shots on 5 and 8. The only round goes with the
// first, so the second must not leave.
TEST_F(ChargedGunTest, RunningDryStopsThePendingCharges) {
    Gun* g = charged();
    // Overwrites the 20 rounds the helper has loaded.
    player->Ammo[0] = 1;
    hold(8);
    EXPECT_EQ(count("Shot"), 1);
    EXPECT_EQ(ammo(), 0);
    EXPECT_FALSE(animBool(g, "isFiring"));
}

TEST_F(GunTest, TheTwinFiresParallelAMomentLaterWithoutSpending) {
    Gun* g = addGun(0, 10);
    g->isDual = true;
    g->gun2 = Engine::get().createObject("Twin", &g->transform());
    // Turned by the gun's 90 degrees, this offset puts the twin beside the barrel, so its shot can
    // be told from the main one by its position.
    g->gun2->transform().setLocalPosition({0, -0.5f, 0});
    g->firePointDual = Engine::get().createObject("Twin Point", &g->gun2->transform());
    g->firePointDual->transform().setLocalRotation(30);  // the twin still fires along the gun
    g->transform().setRotation(90);
    hold(1);
    ASSERT_EQ(count("Shot"), 1);
    EXPECT_TRUE(g->gun2->activeSelf());
    // The twin's shot comes one frame after the main one. The main gun is not due again before
    // frame 4, so the second bullet can only be the twin's.
    hold(1);
    std::vector<GameObject*> shots = spawned("Shot");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_NEAR(shots[1]->transform().position().y, g->firePointDual->transform().position().y,
                1e-5f);
    // The bullet takes the gun's 90 degrees and not 90 + 30 = 120 from its own fire point.
    EXPECT_FLOAT_EQ(shots[1]->transform().rotation(), 90);
    EXPECT_EQ(ammo(), 9);
}

TEST_F(GunTest, ASubWeaponFiresRightAfterItsGun) {
    Gun* main = addGun(0, 10);
    GameObject* o = Engine::get().createObject("Sub", &main->transform());
    Gun* sub = o->AddComponent<Gun>();
    // This link is what makes the gun a sub weapon: it then waits for the main gun's shots instead
    // of the button.
    sub->mainGun = main->gameObject();
    sub->infiniteAmmo = true;
    sub->costPerShot = 0;
    sub->timeBetweenShots = 2;
    sub->bulletFire = Resources::Load("prefabs/Test/Special");
    sub->firePoint = o;
    hold(1);
    EXPECT_EQ(count("Special"), 0);
    hold(1);
    EXPECT_EQ(count("Special"), 1);
    hold(12);  // its own delay runs only in the moments after main shots
    EXPECT_EQ(count("Special"), 1);
    // The main gun fires on frames 1, 4, 7, 10 and 13 of the 14 held, so the sub weapon did not
    // disturb its rate.
    EXPECT_EQ(count("Shot"), 5);
}

TEST_F(GunTest, ASpreadShotLeavesFromAllThreePointsAndABeamRidesOnTheGun) {
    Gun* g = addGun(0, 10);
    g->isSpread = true;
    g->firePoint2 = Engine::get().createObject("Side 2", &g->transform());
    g->firePoint3 = Engine::get().createObject("Side 3", &g->transform());
    hold(1);
    EXPECT_EQ(count("Shot"), 3);
    // Three bullets leave, but the cost is that of one shot.
    EXPECT_EQ(ammo(), 9);

    fresh();
    // The scene is new, so g must point to a new gun before it is used again.
    g = addGun(0, 10);
    g->isLasting = true;
    hold(1);
    std::vector<GameObject*> shots = spawned("Shot");
    ASSERT_EQ(shots.size(), 1u);
    // A beam is a child of the fire point, so it moves and turns with the gun instead of flying
    // off.
    EXPECT_EQ(shots[0]->transform().parent(), &g->firePoint->transform());
    EXPECT_EQ(spawned("Flash")[0]->transform().parent(), &g->muzzlePoint->transform());
}

TEST_F(GunTest, ALockedPlayerOrAnEmptyHandDoesNotFire) {
    Gun* g = addGun(0, 10);
    player->canMove = false;
    // Four frames would normally bring two shots, so the lock and not the delay explains the zero.
    hold(4);
    EXPECT_EQ(count("Shot"), 0);
    player->canMove = true;
    player->Ammo.clear();  // no slot: nothing to spend, nothing fired
    hold(4);
    EXPECT_EQ(count("Shot"), 0);
    // Infinite ammunition does not need a slot at all, so the same empty list no longer stops the
    // gun.
    g->infiniteAmmo = true;
    hold(1);
    EXPECT_EQ(count("Shot"), 1);
}

// Each row sets several flags at once, so it shows which kind wins and not merely that a flag
// works.
TEST_F(GunTest, TheFireModeIsTheFirstKindItsFlagsNameAndIsKeptFromTheStart) {
    using Mode = Gun::FireMode;
    struct Case {
        bool rapidFire, revolver, charged, rapidCharged, rifle, sub;
        Mode mode;
    };
    const Case cases[] = {
        {true, false, true, false, true, false, Mode::Burst},  // burst before charged
        {true, true, false, false, false, false, Mode::Revolver},
        {false, false, true, true, true, false, Mode::RapidCharged},
        {false, false, false, true, false, false, Mode::Standard},  // rapid-charged needs charged
        {false, false, true, false, true, false, Mode::Charged},
        {false, false, false, false, true, false, Mode::Rifle},
        {true, false, true, false, false, true, Mode::SubWeapon},  // a sub weapon before all
    };
    for (const Case& c : cases) {
        fresh();
        Gun* g = addGun(0, 10);
        g->isRapidFire = c.rapidFire;
        g->isRevolver = c.revolver;
        g->isCharged = c.charged;
        g->isRapidCharged = c.rapidCharged;
        g->isRifle = c.rifle;
        // A sub weapon has no flag of its own; a main gun being set is enough.
        if (c.sub) g->mainGun = Engine::get().createObject("Main");
        // The flags must be in place before this frame, because the gun settles its mode when it
        // starts.
        frames(1);
        EXPECT_EQ(g->fireMode(), c.mode) << static_cast<int>(c.mode);
    }
    // Flags changed once the gun has started do not change how it fires.
    fresh();
    Gun* g = addGun(0, 10);
    frames(1);
    g->isCharged = true;
    // With a charge of 10 s a gun that had become charged could not fire within one frame, so the
    // shot below proves that the old mode still holds.
    g->chargeTime = 10;
    hold(1);
    EXPECT_EQ(g->fireMode(), Mode::Standard);
    EXPECT_EQ(count("Shot"), 1);
}

}  // namespace
}  // namespace md
