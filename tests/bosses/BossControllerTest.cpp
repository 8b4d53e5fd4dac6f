// The boss's brain, health and death, and the attack events its animations call.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bosses/BossAnimationController.h"
#include "bosses/BossController.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/GhostEffect.h"
#include "player/PlayerController.h"
#include "progression/ContentManager.h"
#include "support/EngineTest.h"
#include "world/LevelExit.h"

namespace md {
namespace {

// Drives a boss built from bare objects through simulated frames and checks how it moves through
// phases and steps, shoots, travels, dies and spawns effects. makeBoss creates the parts and fills
// the fixture's pointers, begin() ends the entrance, and from there TakeDamage and frames() push
// the fight on. The animation controller's events and request flags are called and read directly,
// with no animation clip behind them. Tests that loop over cases reset the engine and null the
// player pointer first, because makeBoss only creates a player when that pointer is null.
class BossControllerTest : public test::EngineTest {
  protected:
    // The fight switches layer pairs, which outlive the world: they are put back afterwards.
    static constexpr int kPairs[][2] = {{8, 12}, {8, 15}, {7, 8}};
    // Slot i belongs to kPairs[i]; a new pair needs a larger array and a higher bound in both
    // loops.
    bool pairIgnored_[3] = {};
    void SetUp() override {
        EngineTest::SetUp();
        for (int i = 0; i < 3; ++i)
            pairIgnored_[i] = Physics2D::GetIgnoreLayerCollision(kPairs[i][0], kPairs[i][1]);
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i)
            Physics2D::IgnoreLayerCollision(kPairs[i][0], kPairs[i][1], pairIgnored_[i]);
        EngineTest::TearDown();
    }

    PlayerController* player = nullptr;
    BossController* boss = nullptr;
    BossAnimationController* ctrl = nullptr;
    GameObject* orb = nullptr;
    GameObject* muzzle = nullptr;

    // Counts objects that share the original's name, so it relies on copies keeping that name and
    // on each test giving its originals distinct names. The original itself, empty slots and
    // objects already due for destruction are left out; inactive copies do count.
    static int copiesOf(const GameObject* original) {
        int n = 0;
        for (GameObject* o : Engine::get().objects())
            if (o && o != original && !o->pendingDestroy() && o->name == original->name) ++n;
        return n;
    }
    // An object that starts switched off. Some tests use it as an original to be copied, others as
    // a thing the boss switches on, where the inactive start is what makes the later activeSelf()
    // check mean something.
    static GameObject* dormant(const char* name) {
        GameObject* o = Engine::get().createObject(name);
        o->SetActive(false);
        return o;
    }

    void makePlayer(Vec3 at) {
        GameObject* o = Engine::get().createObject("Player");
        o->setTag("Player");
        o->transform().setPosition(at);
        player = o->AddComponent<PlayerController>();
    }

    // A boss a few units from the player, with phases that end at the given healths (the last
    // phase's threshold is never used). Each phase has two steps of one second.
    void makeBoss(int health, std::vector<int> thresholds, Vec3 at = {5, 0, 0}) {
        // A test that needs the player elsewhere calls makePlayer first. After Engine::reset() the
        // old pointer is stale but not null, so it must be cleared or no new player is made here.
        if (!player) makePlayer({0, 0, 0});
        orb = dormant("Orb");
        GameObject* o = Engine::get().createObject("Boss");
        o->setTag("Boss");
        o->transform().setPosition(at);
        auto* rb = o->AddComponent<Rigidbody2D>();
        // With no gravity, the body's speed comes from the boss's own movement, which the glide
        // and chase test measures.
        rb->setGravityScale(0);
        o->AddComponent<CircleCollider2D>();
        GameObject* body = Engine::get().createObject("Body");
        body->transform().SetParent(&o->transform(), false);
        muzzle = Engine::get().createObject("Muzzle");
        muzzle->transform().SetParent(&o->transform(), false);
        ctrl = o->AddComponent<BossAnimationController>();
        boss = o->AddComponent<BossController>();
        boss->theRB = rb;
        boss->theBody = body->AddComponent<SpriteRenderer>();
        boss->bossAnim = ctrl;
        boss->currentHealth = health;
        boss->rangeFromPlayer = 20;
        boss->newSprite = "Second_Form";
        // One phase per threshold: {500, 0} gives two phases, the first ending once health drops
        // under 500.
        for (int t : thresholds) {
            BossSequence phase;
            phase.endSequenceHealth = t;
            BossAction step;
            // Both lengths are equal, so a step lasts one second, or 60 frames, whichever of them
            // is used. The frame counts in the tests below depend on this.
            step.actionLength1 = step.actionLength2 = 1;
            phase.actions = {step, step};
            boss->sequences.push_back(phase);
        }
    }
    // Steps frames until the given step is the current one; false when it never comes.
    bool runUntilStep(int index) {
        // 300 frames are five seconds, more than two rounds of the two one-second steps, so a step
        // that never comes fails the test and does not hang it.
        for (int i = 0; i < 300; ++i) {
            frames(1);
            if (boss->currentActionIndex() == index) return true;
        }
        return false;
    }
    // The entrance has played: the fight runs from the next frame.
    void begin() {
        frames(1);
        boss->EndStartAnimation();
    }
};

TEST_F(BossControllerTest, APhaseEndsAtItsThresholdAtOnceOrAtTheEndOfTheStep) {
    // Without animFin the hit itself changes the phase; with it the change waits for the running
    // step to finish.
    for (bool animFin : {false, true}) {
        SCOPED_TRACE(animFin ? "with animFin" : "without animFin");
        Engine::get().reset();
        player = nullptr;
        makeBoss(520, {500, 0});
        boss->animFin = animFin;
        begin();
        frames(10);
        // 520 - 40 = 480, just under the first threshold of 500, ten frames into a 60-frame step.
        boss->TakeDamage(40);
        EXPECT_EQ(boss->currentHealth, 480);
        EXPECT_EQ(boss->secondPhase, !animFin);
        // 10 + 40 = 50 frames, still inside the step. The 20 after that make 70, which is past its
        // end.
        frames(40);
        EXPECT_EQ(boss->secondPhase, !animFin) << "mid-step";
        frames(20);
        EXPECT_TRUE(boss->secondPhase) << "the step has ended";
        EXPECT_EQ(boss->currentSequence, 1);
        EXPECT_EQ(boss->theBody->sprite, "Second_Form");
    }
}

TEST_F(BossControllerTest, AHitPastTwoThresholdsAdvancesOnePhase) {
    makeBoss(600, {500, 300, 0});
    begin();
    // 600 - 350 = 250 lies under both 500 and 300, yet the sequence moves only from 0 to 1. The
    // next hit, even for 1 point, takes it on to 2. secondPhase stays false on the middle phase
    // and is set on the last one.
    boss->TakeDamage(350);
    EXPECT_EQ(boss->currentSequence, 1);
    EXPECT_FALSE(boss->secondPhase);
    boss->TakeDamage(1);
    EXPECT_EQ(boss->currentSequence, 2);
    EXPECT_TRUE(boss->secondPhase);
    EXPECT_EQ(boss->currentActionIndex(), 0);
}

TEST_F(BossControllerTest, OnlyLaterStepsOfAPhaseStartTheirAttackByNumber) {
    makeBoss(500, {0});
    boss->sequences[0].actions[0].attackNum = 3;
    boss->sequences[0].actions[1].attackNum = 2;
    begin();
    // A request lives one frame on the controller, which turns it into its animator's trigger.
    bool saw2 = false, saw3 = false;
    // 90 frames cover the whole first step and half of the second, so request 2 has been raised
    // and request 3 has not. The flags are sampled after each frame because a single look at the
    // end would miss them.
    for (int i = 0; i < 90; ++i) {
        frames(1);
        saw2 = saw2 || ctrl->isAttack2;
        saw3 = saw3 || ctrl->isAttack3;
    }
    EXPECT_FALSE(saw3) << "the first step of a phase starts only what its template asks";
    EXPECT_TRUE(saw2);
    EXPECT_FALSE(ctrl->isAttack2) << "consumed";
    // Frame 150 falls in the middle of the third second, when the two-step phase has returned to
    // step 0.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        saw3 = saw3 || ctrl->isAttack3;
    }
    EXPECT_TRUE(saw3) << "back round to the first step, its number counts";
}

TEST_F(BossControllerTest, AQuickFirstShotComesATenthOfASecondIntoItsStep) {
    for (int resetCD : {0, 1}) {
        SCOPED_TRACE(resetCD);
        Engine::get().reset();
        player = nullptr;
        makeBoss(500, {0});
        BossAction& shooting = boss->sequences[0].actions[1];
        shooting.shouldShootPlayer = true;
        shooting.itemToShootPlayer = orb;
        shooting.mainShotPoint = muzzle;
        // Five seconds is longer than the step, so a second copy could not come from the normal
        // interval.
        shooting.timeBetweenShots = 5;
        shooting.resetCD = resetCD;
        // The shot timer runs only while a shooting step runs: its first shot is at once.
        begin();
        ASSERT_TRUE(runUntilStep(1));
        // Frames are counted from the one on which step 1 became current. With resetCD the first
        // shot waits about six frames: none after 1 or 5 frames, one after 7. Without it the copy
        // is there after the first frame.
        frames(1);
        EXPECT_EQ(copiesOf(orb), resetCD ? 0 : 1);
        frames(4);
        EXPECT_EQ(copiesOf(orb), resetCD ? 0 : 1);
        frames(2);
        EXPECT_EQ(copiesOf(orb), 1);
        frames(50);
        EXPECT_EQ(copiesOf(orb), 1) << "then every timeBetweenShots";
    }
}

TEST_F(BossControllerTest, AGlideSlowsAsItArrivesAndAChaseKeepsItsSpeed) {
    makeBoss(500, {0}, {8, 0, 0});
    GameObject* point = Engine::get().createObject("Point");
    point->transform().setPosition({0, 6, 0});
    // Steps of 30 seconds keep step 0 running while the cases below rewrite it.
    for (BossAction& s : boss->sequences[0].actions) s.actionLength1 = s.actionLength2 = 30;
    struct Case {
        const char* what;
        bool glide;
        Vec3 from;
        float speed;
    };
    // A glide's speed is the remaining distance times moveSpeed: 6 units give 12, 1 unit gives 2.
    // A chase moves at moveSpeed itself, whether the player is 8 units away or 1.
    const Case cases[] = {
        {"glide, far", true, {0, 0, 0}, 6 * 2.f},
        {"glide, near", true, {0, 5, 0}, 1 * 2.f},
        {"chase, far", false, {8, 0, 0}, 2.f},
        {"chase, near", false, {1, 0, 0}, 2.f},
    };
    begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fight reads its steps from boss->actions once it has begun, so the changes go there
        // and not into sequences.
        BossAction& step = boss->actions[0];
        step.moveToPoints = c.glide;
        step.shouldChasePlayer = !c.glide;
        step.pointToMove = point;
        step.moveSpeed = 2;
        boss->transform().setPosition(c.from);
        // Clears the speed left by the previous case, so the reading below belongs to this frame.
        boss->theRB->setVelocity({0, 0});
        frames(1);
        EXPECT_NEAR(boss->theRB->velocity().magnitude(), c.speed, 0.15f);
    }
}

TEST_F(BossControllerTest, TheExitOpensClearOfThePlayerAndTheBoss) {
    struct Case {
        const char* what;
        bool centred;
        Vec3 playerAt, bossAt;
        float exitMoved, playerMoved;
    };
    // The exit starts at the origin. It moves 4 units right if either the player or the boss is
    // near it and 6 if both are. A centred exit stays put and the player moves instead, here from
    // 1 to 5.
    const Case cases[] = {
        {"nobody near", false, {-5, 0, 0}, {5, 0, 0}, 0, 0},
        {"player near", false, {0.5f, 0, 0}, {8, 0, 0}, 4, 0},
        {"boss near", false, {-5, 0, 0}, {-1, 0, 0}, 4, 0},
        {"both near", false, {1, 0, 0}, {-1, 0, 0}, 6, 0},
        {"centred, player near", true, {1, 0, 0}, {-1, 0, 0}, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::get().reset();
        player = nullptr;
        // Must come before makeBoss, which would otherwise put the player at the origin, right on
        // the exit.
        makePlayer(c.playerAt);
        makeBoss(100, {0}, c.bossAt);
        GameObject* exit = Engine::get().createObject("Exit");
        exit->AddComponent<LevelExit>()->isCenter = c.centred;
        exit->SetActive(false);
        boss->levelExit = exit;
        begin();
        boss->TakeDamage(150);
        EXPECT_TRUE(exit->activeSelf());
        EXPECT_FLOAT_EQ(exit->transform().position().x, c.exitMoved);
        EXPECT_FLOAT_EQ(player->transform().position().x, c.playerAt.x + c.playerMoved);
    }
}

TEST_F(BossControllerTest, TheBossDiesOnceWhateverHitsItAfterwards) {
    makePlayer({-5, 0, 0});
    GameObject* xp = dormant("Xp");
    GameObject* number = dormant("Number");
    player->expText = xp;
    player->damageUI = number;
    // At 0.5 the boss stands close to the exit at the origin while the player is well away, so the
    // exit has one reason to move and ends at 4.
    makeBoss(30, {0}, {0.5f, 0, 0});
    boss->expPoints = 50;
    GameObject* exit = Engine::get().createObject("Exit");
    exit->AddComponent<LevelExit>();
    exit->SetActive(false);
    boss->levelExit = exit;
    GameObject* drop = dormant("Heart");
    boss->healthDrop = drop;
    begin();
    // Two contacts of one physics step, then a damage zone's tick.
    for (int damage : {20, 20, 20}) {
        boss->TakeDamage(damage);
        boss->DamagePop(damage);
    }
    frames(2);
    EXPECT_EQ(boss->currentHealth, -30);
    EXPECT_TRUE(boss->deathHandled());
    EXPECT_FALSE(boss->canMove);
    EXPECT_EQ(copiesOf(xp), 1) << "experience is granted once";
    EXPECT_EQ(copiesOf(number), 3) << "every hit still shows its number";
    EXPECT_FLOAT_EQ(exit->transform().position().x, 4) << "the exit is pushed once";
    EXPECT_TRUE(drop->activeSelf());
    EXPECT_FALSE(boss->GetComponent<CircleCollider2D>()->enabled());
}

TEST_F(BossControllerTest, UnlocksOnlyRaiseACharactersState) {
    struct Case {
        const char* what;
        bool char1, char2;
        int before, after;
        bool message;
    };
    // unlockChar1 raises 0 to 1 and leaves higher states alone. unlockChar2 takes 1 to 2, and the
    // message comes on only when that change really happens.
    const Case cases[] = {
        {"found by the first unlock", true, false, 0, 1, false},
        {"an unlocked character stays unlocked", true, false, 2, 2, false},
        {"a found one stays found", true, false, 1, 1, false},
        {"the second unlock completes it", false, true, 1, 2, true},
        {"already complete: no message", false, true, 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::get().reset();
        player = nullptr;
        GameObject* o = Engine::get().createObject("Content");
        auto* content = o->AddComponent<ContentManager>();
        content->unlockedChars = std::make_shared<IntList>(
            IntList::fromItems(std::vector<std::int32_t>{1, 0, c.before}));
        ContentManager::instance = content;
        makeBoss(10, {0});
        // Index into unlockedChars, whose entry 2 holds the case's starting state.
        boss->codeToUnlock = 2;
        boss->unlockChar1 = c.char1;
        boss->unlockChar2 = c.char2;
        GameObject* message = dormant("Message");
        boss->Message = message;
        begin();
        // Exactly 0 health counts as death.
        boss->TakeDamage(10);
        EXPECT_EQ((*content->unlockedChars)[2], c.after);
        EXPECT_EQ(message->activeSelf(), c.message);
    }
}

TEST_F(BossControllerTest, AGhostedGlidePlaysItsDashSoundOncePerStep) {
    makeBoss(500, {0});
    GameObject* dash = dormant("Dash Sound");
    ctrl->Audio1 = dash;
    GameObject* point = Engine::get().createObject("Point");
    point->transform().setPosition({-6, 0, 0});
    auto* ghost = boss->gameObject()->AddComponent<GhostEffect>();
    boss->ghostEffect = ghost;
    for (BossAction& s : boss->sequences[0].actions) {
        s.moveToPoints = true;
        s.pointToMove = point;
        // From 5 to -6 is 11 units, and at this low speed the glide is still far from its point
        // when the step ends, so both steps are spent moving.
        s.moveSpeed = 0.2f;
    }
    begin();
    // Half a step in, after many gliding frames, there is one sound. At 90 frames the second step
    // is running and has added its own.
    frames(30);
    EXPECT_EQ(copiesOf(dash), 1);
    EXPECT_TRUE(ghost->isActive);
    frames(60);
    EXPECT_EQ(copiesOf(dash), 2) << "the next step may play it again";
}

// ---- attack events ----

TEST_F(BossControllerTest, AlternativeEffectsAreChosenAboutHalfTheTime) {
    makeBoss(500, {0});
    GameObject* plain = dormant("Plain");
    GameObject* other = dormant("Other");
    GameObject* point = Engine::get().createObject("Point 1");
    boss->effectPoint1 = point;
    boss->Effects = {plain};
    for (bool withAlternative : {false, true}) {
        SCOPED_TRACE(withAlternative);
        boss->Effects2.clear();
        if (withAlternative) boss->Effects2 = {other};
        // Copies from the previous round are still in the world, so each round is measured as a
        // difference.
        const int plainBefore = copiesOf(plain), otherBefore = copiesOf(other);
        for (int i = 0; i < 200; ++i) ctrl->attack1Effect();
        const int plainMade = copiesOf(plain) - plainBefore;
        const int otherMade = copiesOf(other) - otherBefore;
        EXPECT_EQ(plainMade + otherMade, 200);
        if (withAlternative) {
            // Of 200 even draws about 100 are expected, with a deviation near 7. A floor of 70 is
            // over four deviations away, so chance alone practically never fails this.
            EXPECT_GT(otherMade, 70);
            EXPECT_GT(plainMade, 70);
        } else {
            EXPECT_EQ(otherMade, 0);
        }
    }
}

TEST_F(BossControllerTest, ResetLayerPutsBothLiftedSpritesWhereTheFirstWas) {
    makeBoss(500, {0});
    auto* one = Engine::get().createObject("Hand")->AddComponent<SpriteRenderer>();
    auto* two = Engine::get().createObject("Claw")->AddComponent<SpriteRenderer>();
    // The two sprites start on different layers and orders, which shows that the second takes the
    // first's place and does not return to its own.
    one->sortingLayer = "Objects";
    one->sortingOrder = 3;
    two->sortingLayer = "Ground";
    two->sortingOrder = -4;
    ctrl->object1 = one;
    ctrl->object2 = two;
    ctrl->GoOverPlayer();
    EXPECT_EQ(two->sortingLayer, "Player");
    EXPECT_EQ(two->sortingOrder, 7);
    ctrl->ResetLayer();
    for (SpriteRenderer* sr : {one, two}) {
        EXPECT_EQ(sr->sortingLayer, "Objects");
        EXPECT_EQ(sr->sortingOrder, 3);
    }
}

TEST_F(BossControllerTest, AChargeBlastsOnTimeOrWhenReleased) {
    struct Case {
        const char* what;
        bool timed, delay, destroy, release;
        int framesRun;
        int blasts;
        bool chargeLeft;
    };
    // A charge time of 0.1 is six frames, so 8 are enough for a timed blast; the delayed one gets
    // 13 more. The untimed charge runs 30 frames, well past its charge time, and still has not
    // fired.
    const Case cases[] = {
        {"timed blast removes its charge", true, false, true, false, 8, 1, false},
        {"a delayed blast leaves the charge in place", true, true, true, false, 8 + 13, 1, true},
        {"untimed: waits for its release", false, false, true, false, 30, 0, true},
        {"released by the boss", false, false, false, true, 2, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::get().reset();
        player = nullptr;
        makeBoss(500, {0});
        GameObject* blast = dormant("Blast");
        GameObject* o = Engine::get().createObject("Charge");
        GameObject* glow = Engine::get().createObject("Glow");
        glow->transform().SetParent(&o->transform(), false);
        auto* charge = o->AddComponent<ChargingEffect>();
        charge->theBody = glow;
        charge->blastEffect = blast;
        charge->isTimed = c.timed;
        charge->hasDelay = c.delay;
        charge->destroy = c.destroy;
        charge->chargeTime = 0.1f;
        // These references turn false once their object is destroyed, where the raw pointers would
        // dangle.
        const Ref<GameObject> kept = o, body = glow;
        frames(1);
        // The test never hands the charge to the controller, which has to find it by itself.
        if (c.release) ctrl->ReleaseCharge();
        frames(c.framesRun);
        EXPECT_EQ(copiesOf(blast), c.blasts);
        EXPECT_EQ(static_cast<bool>(kept), c.chargeLeft);
        // The body goes out with the blast (and with the charge object when that is removed).
        if (c.blasts && body) {
            EXPECT_FALSE(body->activeSelf());
        }
    }
}

TEST_F(BossControllerTest, APhaseChangeRemovesTheBossesOwnCharge) {
    makeBoss(520, {500, 0});
    auto* charge = Engine::get().createObject("Charge")->AddComponent<ChargingEffect>();
    // Marks the charge as the boss's own, the kind a phase change clears away.
    charge->isEnemy = true;
    begin();
    frames(1);
    boss->TakeDamage(40);
    // The hit to 480 crosses the threshold of 500; one more frame lets the removal finish before
    // the shared instance is checked.
    frames(1);
    EXPECT_FALSE(ChargingEffect::instance);
}

}  // namespace
}  // namespace md
