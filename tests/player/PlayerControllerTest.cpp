// The avatar's frame: full-speed movement from any push of the movement stick, facing and the
// gun arm following the aiming stick (and keeping their last pose on release), automatic
// aiming, the dash with its cooldown and label, the lock and pause, and the gun slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Physics2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "progression/ArtifactManager.h"
#include "support/UiTest.h"
#include "ui/SkillButton.h"
#include "ui/SwitchButton.h"
#include "ui/UIController.h"
#include "weapons/Gun.h"

namespace md {
namespace {

// Drives a hand-built avatar through simulated touches and request flags, then checks the results
// on its body, gun arm, HUD and collision layers. SetUp builds the sticks and HUD before the
// avatar, because the controller reads its sticks from the HUD and writes its labels and images
// back there. Tests set a flag such as useSkill or changeGun, or hold a finger on a stick, and
// then run frames in which the controller acts on it. Durations are counted in frames of a
// sixtieth of a second, usually one past the nominal end so that rounding cannot decide the
// outcome.
class PlayerControllerTest : public test::UiTest {
  protected:
    void SetUp() override {
        test::UiTest::SetUp();
        // The HUD's sticks (radius 100) and the labels and images the avatar writes.
        moveStick = stick("Move Stick", moveCentre, "move");
        aimStick = stick("Aim Stick", aimCentre, "aim");
        GameObject* hud = Engine::get().createObject("HUD");
        ui = hud->AddComponent<UIController>();
        ui->joyStick = moveStick;
        ui->joyStick2 = aimStick;
        ui->dashTimer = label("Dash Timer")->GetComponent<Text>();
        ui->ammo1 = label("Ammo")->GetComponent<Text>();
        GameObject* dash = element("Dash Button", {1, 0}, {-300, 300}, {80, 80});
        skill = dash->AddComponent<SkillButton>();
        ui->dashButton = skill;
        ui->currentGun =
            element("Current Gun", {1, 1}, {-100, -100}, {60, 60})->GetComponent<Image>();
        ui->nextGun = element("Next Gun", {1, 1}, {-200, -100}, {60, 60})->GetComponent<Image>();

        GameObject* avatar = Engine::get().createObject("Player");
        avatar->setTag("Player");
        body = avatar->AddComponent<Rigidbody2D>();
        // Without gravity the body's velocity is just what the avatar sets, so the tests can
        // compare it with exact values.
        body->setGravityScale(0);
        player = avatar->AddComponent<PlayerController>();
        player->theRB = body;
        player->moveSpeed = 4;
        // The arm is a child of the avatar, so it inherits the mirrored scale when the avatar
        // turns left; the facing test depends on this.
        arm = Engine::get().createObject("Gun Arm", &avatar->transform());
        player->gunArm = arm;
        health = avatar->AddComponent<PlayerHealth>();
        health->currentHealth = health->maxHealth = 5;  // alive: a player at 0 is dead
    }
    // Several tests end in the middle of a dash, when layer 6 still ignores other layers. These
    // settings are static and not tied to the avatar, so each pair is set back here to keep the
    // next test from starting with collisions off.
    void TearDown() override {
        for (int layer : {8, 9, 15, 16, 17, 3, 20})
            Physics2D::IgnoreLayerCollision(6, layer, false);
        test::UiTest::TearDown();
    }

    // Builds a stick 200 pixels wide, which gives the radius of 100 that the push offsets are
    // measured against. The centre is counted from the lower left corner of the screen.
    Joystick* stick(const std::string& name, Vec2 centre, const char* action) {
        GameObject* o = element(name, {0, 0}, centre, {200, 200});
        auto* j = o->AddComponent<Joystick>();
        j->action = action;
        GameObject* h = element("Handle", {0.5f, 0.5f}, {0, 0}, {60, 60}, o);
        // The handle lies over the middle of the stick, so it must not catch the touch meant for
        // the stick beneath it.
        h->GetComponent<Image>()->raycastTarget = false;
        j->handle = h->GetComponent<RectTransform>();
        return j;
    }
    GameObject* label(const std::string& name) {
        GameObject* o = element(name, {0.5f, 1}, {0, -50}, {100, 30});
        o->AddComponent<Text>();
        return o;
    }
    std::string text(const Ref<Text>& t) const { return t->text; }
    // A gun in the next slot under the arm; only the first is active at the start.
    Gun* addGun(const std::string& name) {
        GameObject* o = Engine::get().createObject(name, &arm->transform());
        auto* g = o->AddComponent<Gun>();
        g->gunUI = name + "_UI";
        // The list is checked before this gun joins it, so the first gun stays active and later
        // ones start hidden. Pushing first would hide the first gun too.
        if (!player->availableGuns.empty()) o->SetActive(false);
        player->availableGuns.push_back(g);
        return g;
    }
    // A tag and a position are enough for the avatar to find it; it has no body or collider.
    GameObject* enemyAt(Vec3 p) {
        GameObject* e = Engine::get().createObject("Enemy");
        e->setTag("Enemy");
        e->transform().setPosition(p);
        return e;
    }
    // Uses finger 2, leaving finger 1 free for the movement stick. The offset has y pointing up:
    // {-50, 50} means up and to the left, 135 degrees. The finger stays down until releaseAim.
    void pushAim(Vec2 offset) {
        step([&] { Input::touchDown(2, down(aimCentre + offset)); });
    }
    void releaseAim(Vec2 offset) {
        step([&] { Input::touchUp(2, down(aimCentre + offset)); });
    }
    bool dashButtonInteractable() const { return ui->dashButton->interactable; }

    // The centres are 800 pixels apart and each stick reaches 100, so a touch on one cannot land
    // on the other.
    const Vec2 moveCentre{200, 200};
    const Vec2 aimCentre{1000, 200};
    // These point to objects the engine creates and owns; the fixture fills them in SetUp and
    // never deletes them.
    SkillButton* skill = nullptr;
    Joystick* moveStick = nullptr;
    Joystick* aimStick = nullptr;
    UIController* ui = nullptr;
    Rigidbody2D* body = nullptr;
    PlayerController* player = nullptr;
    PlayerHealth* health = nullptr;
    GameObject* arm = nullptr;
};

TEST_F(PlayerControllerTest, ASlightPushMovesAtFullSpeedAndARestingStickStops) {
    frames(1);
    // The offset {6, 8} is 10 long, a tenth of the radius, and its direction is {0.6, 0.8}. At
    // speed 4 that must give a velocity of {2.4, 3.2}, not a tenth of it.
    step([&] { Input::touchDown(1, down(moveCentre + Vec2{6, 8})); });  // a tenth of the way out
    EXPECT_NEAR(moveStick->Direction().magnitude(), 0.1f, 1e-3f);
    EXPECT_NEAR(body->velocity().x, 4 * 0.6f, 1e-4f);
    EXPECT_NEAR(body->velocity().y, 4 * 0.8f, 1e-4f);
    EXPECT_NEAR(player->moveInput.magnitude(), 1, 1e-5f);

    step([&] { Input::touchUp(1, down(moveCentre + Vec2{6, 8})); });
    EXPECT_EQ(player->moveInput, (Vec2{0, 0}));
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
}

TEST_F(PlayerControllerTest, AReleasedAimingStickKeepsTheArmsRotationAndTheFacing) {
    frames(1);
    pushAim({-50, 50});
    EXPECT_NEAR(arm->transform().rotation(), 135, 1e-3f);
    EXPECT_EQ(player->transform().localScale(), (Vec3{-1, 1, 1}));
    // The arm's own x of -1 cancels the one inherited from the avatar, while y stays flipped, so
    // the gun is not upside down when it points left.
    EXPECT_EQ(arm->transform().localScale(), (Vec3{-1, -1, 1}));
    EXPECT_FALSE(player->faceRight);

    releaseAim({-50, 50});
    // Further frames with the stick at rest show that a zero direction is not taken as an angle of
    // 0, which would swing the arm to the right.
    frames(3);
    EXPECT_NEAR(arm->transform().rotation(), 135, 1e-3f);
    EXPECT_EQ(player->transform().localScale(), (Vec3{-1, 1, 1}));
    EXPECT_FALSE(player->faceRight);
}

TEST_F(PlayerControllerTest, PressesDuringTheDashOrTheCooldownAreUsedUp) {
    frames(1);
    // Press only raises useSkill; the dash itself starts in the next frame.
    skill->Press();  // the dash button asks for the dash
    EXPECT_TRUE(player->useSkill);
    frames(1);
    EXPECT_FALSE(skill->enabled()) << "no clicks until the cooldown";
    EXPECT_FLOAT_EQ(player->activeMoveSpeed, 8);
    // The health counts the invincibility down in the same frame, after the dash set it.
    EXPECT_FLOAT_EQ(health->invincCount, 0.5f - 1 / 60.f);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(6, 8));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(6, 17));
    EXPECT_FALSE(dashButtonInteractable());
    const float dashLeft = player->dashCounter;
    // The counter already runs down in the frame that starts the dash, so less than the full half
    // second is left.
    EXPECT_LT(dashLeft, 0.5f);

    // A second press mid-dash does not restart it.
    player->useSkill = true;
    frames(1);
    EXPECT_FALSE(player->useSkill);
    EXPECT_LT(player->dashCounter, dashLeft);

    // Dash over (0.5 s): speed back, cooldown running with its label.
    frames(29);
    EXPECT_FLOAT_EQ(player->activeMoveSpeed, 4);
    EXPECT_GT(player->dashCoolCounter, 0.9f);
    EXPECT_TRUE(ui->dashTimer->gameObject()->activeSelf());
    EXPECT_EQ(text(ui->dashTimer), "1");

    // Half a second later the layers collide again.
    frames(31);
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(6, 8));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(6, 3));

    // A press during the cooldown is used up too; the cooldown enables the button again in
    // the same frame.
    player->useSkill = true;
    frames(1);
    // The counter staying at or below zero proves the request was dropped and not kept for later.
    EXPECT_LE(player->dashCounter, 0);
    EXPECT_TRUE(skill->enabled());
    EXPECT_FLOAT_EQ(player->activeMoveSpeed, 4);

    // By now 72 frames, or 1.2 seconds, have passed since the label was checked, enough for the
    // cooldown to run out. The request that follows must therefore start a new dash.
    frames(40);
    EXPECT_LE(player->dashCoolCounter, 0);
    EXPECT_TRUE(dashButtonInteractable());
    EXPECT_FALSE(ui->dashTimer->gameObject()->activeSelf());
    player->useSkill = true;
    frames(1);
    EXPECT_GT(player->dashCounter, 0);
}

TEST_F(PlayerControllerTest, PauseAndLockFreezeTheDashUntilLifted) {
    frames(1);
    player->useSkill = true;
    frames(5);
    const float left = player->dashCounter;
    ui->isPaused = true;
    // The finger goes down during the pause and is never lifted. It must not move the body while
    // paused or locked, and it supplies the direction for the velocity checked at the end.
    step([&] { Input::touchDown(1, down(moveCentre + Vec2{50, 0})); });
    // Sixty frames are far more than the dash has left, so a counter still running would be used
    // up.
    frames(60);
    EXPECT_FLOAT_EQ(player->dashCounter, left);
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
    ui->isPaused = false;
    player->canMove = false;
    frames(60);
    EXPECT_FLOAT_EQ(player->dashCounter, left);
    player->canMove = true;
    frames(1);
    EXPECT_LT(player->dashCounter, left);
    EXPECT_NEAR(body->velocity().x, 8, 1e-4f);  // still dashing after the lock
}

TEST_F(PlayerControllerTest, AutomaticAimingTurnsToEnemiesInRangeOnly) {
    struct Case {
        const char* what;
        bool withEnemy;
        bool penetrate;
        float expected;  // the arm's rotation with the stick aiming straight down
    };
    const Case cases[] = {
        {"no enemy: the stick", false, false, -90},
        {"enemy 2.5 away, ordinary gun: the stick", true, false, -90},
        {"enemy 2.5 away, penetrating gun: the enemy", true, true, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Gun* g = addGun("Gun");
        g->isPenetrate = c.penetrate;
        player->isAutoAim = true;
        GameObject* e = c.withEnemy ? enemyAt({0, 2.5f, 0}) : nullptr;
        frames(1);  // the gun's start makes it the current gun
        pushAim({0, -50});
        EXPECT_NEAR(arm->transform().rotation(), c.expected, 1e-3f);
        if (e) {
            // The enemy is recorded as nearest for the ordinary gun too, although that gun does
            // not turn to it at this distance. Being found and being aimed at are separate
            // conditions.
            EXPECT_EQ(player->nearestEnemy.get(), e);
            Destroy(e);
        } else {
            EXPECT_FALSE(player->nearestEnemy);
        }
        releaseAim({0, -50});
        // The list has to be emptied, or addGun would take the next case's gun for a later slot
        // and leave it inactive. The frame after Destroy lets the old objects go before that case
        // begins.
        player->availableGuns.clear();
        Destroy(g->gameObject());
        frames(1);
    }
}

TEST_F(PlayerControllerTest, TheSwitchButtonCyclesPickedGunsAndTheDefaultButtonReturns) {
    Gun* pistol = addGun("Pistol");
    Gun* a = addGun("A");
    GameObject* switchObj = element("Switch", {1, 0}, {-500, 100}, {80, 80});
    switchObj->AddComponent<SwitchButton>();
    frames(1);

    // Two slots: to A, then nothing.
    switchObj->GetComponent<SwitchButton>()->Press();
    frames(1);
    EXPECT_EQ(player->currentGun, 1);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_FALSE(pistol->gameObject()->activeSelf());
    EXPECT_EQ(ui->currentGun->GetComponent<Image>()->sprite, "A_UI");
    // The cycle leaves out slot 0, so with two slots the only picked gun is already in hand and
    // the press changes nothing.
    switchObj->GetComponent<SwitchButton>()->Press();
    frames(1);
    EXPECT_EQ(player->currentGun, 1);

    // The default request goes back to slot 0 and is cleared the frame after.
    player->changeDefaultGun = true;
    frames(1);
    EXPECT_EQ(player->currentGun, 0);
    EXPECT_TRUE(player->changeDefaultGun);
    frames(1);
    EXPECT_FALSE(player->changeDefaultGun);
    EXPECT_TRUE(pistol->gameObject()->activeSelf());

    // Four slots: 1, 2, 3, 1 with the next image showing 2, 3, 1, 2.
    addGun("B");
    addGun("C");
    std::vector<int> slots;
    std::vector<std::string> nextImages;
    for (int i = 0; i < 4; ++i) {
        // Each request moves on by one slot. From slot 3 the cycle returns to 1, not 0, and the
        // next image wraps the same way: with C in hand it shows A.
        player->changeGun = true;
        frames(1);
        slots.push_back(player->currentGun);
        nextImages.push_back(ui->nextGun->GetComponent<Image>()->sprite);
    }
    EXPECT_EQ(slots, (std::vector<int>{1, 2, 3, 1}));
    EXPECT_EQ(nextImages, (std::vector<std::string>{"B_UI", "C_UI", "A_UI", "B_UI"}));
    EXPECT_EQ(player->gunCounter, 0);
}

TEST_F(PlayerControllerTest, ASwitchWhileDualWieldingShowsOnlyTheNewGunsTwin) {
    addGun("Pistol");
    std::vector<GameObject*> twins;
    for (const char* name : {"A", "B"}) {
        Gun* g = addGun(name);
        GameObject* twin =
            Engine::get().createObject(std::string(name) + " Twin", &arm->transform());
        // Twins start hidden, so one found active later was shown by the switch.
        twin->SetActive(false);
        g->gun2 = twin;
        twins.push_back(twin);
    }
    player->isDual = true;
    frames(1);
    player->changeGun = true;
    frames(1);
    EXPECT_TRUE(twins[0]->activeSelf());
    EXPECT_FALSE(twins[1]->activeSelf());
    player->changeGun = true;
    frames(1);
    EXPECT_FALSE(twins[0]->activeSelf());
    EXPECT_TRUE(twins[1]->activeSelf());
    // The buff running out hides the twin in hand on the next frame.
    player->isDual = false;
    frames(1);
    EXPECT_FALSE(twins[1]->activeSelf());
}

TEST_F(PlayerControllerTest, AmmunitionRefillsPickedSlotsUpToTheCap) {
    struct Case {
        bool bandolier;
        int expected;
    };
    for (const Case c : {Case{false, 1000}, Case{true, 1200}}) {
        SCOPED_TRACE(c.bandolier ? "bandolier" : "no bandolier");
        GameObject* o = Engine::get().createObject("Artifacts");
        auto* artifacts = o->AddComponent<ArtifactManager>();
        artifacts->hasBandolier = c.bandolier;
        // No frame runs between adding the component and calling AddAmmo, so the instance is set
        // directly.
        ArtifactManager::instance = artifacts;
        // Adding 300 covers every outcome. The empty slot 0 stays at 0, and 10 becomes 310. 900
        // reaches 1200, which is cut to 1000 without the bandolier and kept with it. 1400 would
        // reach 1700 and is cut to 1500 with the bandolier; without it, it drops to 1000, below
        // where it began.
        player->Ammo = {0, 10, 900, 1400, 0};
        player->currentGun = 2;
        player->AddAmmo(300);
        EXPECT_EQ(player->Ammo[0], 0);
        EXPECT_EQ(player->Ammo[1], 310);
        EXPECT_EQ(player->Ammo[2], c.expected);
        EXPECT_EQ(player->Ammo[3], c.bandolier ? 1500 : 1000);
        // The label shows the slot in hand, here 2, and is written by AddAmmo itself, as no frame
        // has run.
        EXPECT_EQ(text(ui->ammo1), "x" + std::to_string(c.expected));
        Destroy(o);
        frames(1);
    }
    ArtifactManager::instance = nullptr;
}

TEST_F(PlayerControllerTest, AChargedGunHidesWhenHitAndComesBackWhenTheAvatarDoes) {
    Gun* plain = addGun("Pistol");
    Gun* charged = addGun("Charger");
    charged->isCharged = true;
    charged->timeBetweenShots = 3;
    auto* sprite = charged->gameObject()->AddComponent<SpriteRenderer>();
    frames(1);

    // Hiding only concerns a charged gun in hand.
    player->StopGunAnim();
    EXPECT_FALSE(player->gunDisabled);
    EXPECT_TRUE(plain->enabled());

    player->changeGun = true;
    frames(1);
    ASSERT_EQ(player->gunInHand(), charged);
    EXPECT_EQ(charged->shotCounter, 0) << "a switch starts a charged gun empty";
    // A partial charge is put in by hand so that its loss can be seen.
    charged->shotCounter = 2;
    player->StopGunAnim();
    EXPECT_TRUE(player->gunDisabled);
    EXPECT_FALSE(sprite->enabled());
    EXPECT_EQ(charged->shotCounter, 0) << "a slow charger drops its charge";
    // 29 frames are just short of half a second and the two after them go just past it, which pins
    // the moment the gun is switched off.
    frames(29);
    EXPECT_TRUE(charged->enabled());
    frames(2);
    EXPECT_FALSE(charged->enabled()) << "switched off half a second later";

    player->StartGunAnim();
    EXPECT_TRUE(charged->enabled());
    EXPECT_TRUE(sprite->enabled());
    EXPECT_TRUE(player->gunDisabled) << "it may fire again only a second later";
    frames(61);
    EXPECT_FALSE(player->gunDisabled);
}

TEST_F(PlayerControllerTest, OverlappingStunsEndWithTheFirstToRunOut) {
    GameObject* dizzy = Engine::get().createObject("Dizzy", &player->transform());
    dizzy->SetActive(false);
    player->dizzyEffect = dizzy;
    frames(1);
    player->StartCoroutine(player->Stunned(1));
    // The stun takes hold as soon as the coroutine starts, before any frame runs.
    EXPECT_TRUE(player->isKnockedBack);
    EXPECT_FALSE(player->canMove);
    EXPECT_TRUE(dizzy->activeSelf());
    frames(15);
    player->StartCoroutine(player->Stunned(0.5f));
    // The second stun starts at 0.25 seconds and ends at 0.75. These frames lead to about 0.77,
    // while the first would last until 1, so the first to finish frees the avatar for both.
    frames(31);
    EXPECT_TRUE(player->canMove) << "the second stun ran out first";
    EXPECT_FALSE(player->isKnockedBack);
    EXPECT_FALSE(dizzy->activeSelf());
}

TEST_F(PlayerControllerTest, ADashEndingDuringBunnysUltimateKeepsTheUltimatesSpeed) {
    player->isBunny = true;
    frames(1);
    player->isUltActive = true;
    player->useSkill = true;
    frames(1);
    EXPECT_FLOAT_EQ(player->activeMoveSpeed, 8);
    // The dash is over after these frames. Its end must restore 6, the speed during the ultimate,
    // and not the walking speed of 4.
    frames(31);
    EXPECT_FLOAT_EQ(player->activeMoveSpeed, 6);
}

}  // namespace
}  // namespace md
