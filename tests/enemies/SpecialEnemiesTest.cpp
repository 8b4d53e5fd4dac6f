// Enemies with a special shape or motion: the segmented crawler and its hittable segments,
// floaters, gravity wells, orbits, the gun arm's sight box and the timed spawners.
#include <cmath>
#include <string>
#include <vector>

#include "enemies/DamageArea.h"
#include "enemies/EnemyBodyPart.h"
#include "enemies/EnemyController.h"
#include "enemies/FloatingEnemy.h"
#include "enemies/GravityScript.h"
#include "enemies/HomingProjectile.h"
#include "enemies/LineOfSight.h"
#include "enemies/RotateCircle.h"
#include "enemies/SnakeManager.h"
#include "enemies/Spawners.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/DecoyController.h"
#include "player/PlayerController.h"
#include "run/GameRules.h"
#include "support/GameTest.h"
#include "weapons/PlayerBullet.h"

namespace md {
namespace {

// Distance in the plane only: z is ignored, so objects at different depths still compare by where
// they stand.
float dist(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

class SpecialEnemyTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        // This has to come before fresh(), which already loads the damage number prefab from these
        // assets.
        useTestAssets("enemies/assets");
        fresh();
    }
    // A clean world with the player at the origin (each case of a table starts here).
    void fresh() {
        // The reset empties the world, so pointers taken before it must not be used afterwards;
        // player is set again below. Reseeding gives each case of a table the same random
        // sequence.
        Engine::get().reset();
        Random::seed(1);
        // Without gravity, a body that moves was moved by the behaviour under test.
        Physics2D::setGravity({0, 0});
        GameObject* p = Engine::get().createObject("Player");
        p->setTag("Player");
        auto* rb = p->AddComponent<Rigidbody2D>();
        rb->setGravityScale(0);
        p->AddComponent<CircleCollider2D>()->setRadius(0.4f);
        player = p->AddComponent<PlayerController>();
        player->theRB = rb;
        player->damageUI = Resources::Load("prefabs/Test/DamageNumber");
    }

    SnakeManager* crawler(Vec3 at = {}) {
        GameObject* c = Instantiate(Resources::Load("prefabs/Test/Crawler"), at, 0);
        return c->GetComponent<SnakeManager>();
    }
    // Frames until the crawler has made every segment (bounded).
    static int framesUntilComplete(SnakeManager* s) {
        // The bound of 600 frames is ten seconds. A crawler that never finishes makes the caller's
        // checks fail instead of hanging the run.
        int n = 0;
        while (s->partsLeft() > 0 && n < 600) {
            frames(1);
            ++n;
        }
        return n;
    }
    // The head is the first entry of the body list and its EnemyController holds the health of the
    // whole crawler, so the tests read damage there even when a segment was hit.
    static EnemyController* headOf(SnakeManager* s) {
        return s->snakeBody.front()->GetComponent<EnemyController>();
    }
    // A hitting object that runs no hooks of its own: only its fields are read.
    static GameObject* hitter(const std::string& tag) {
        // It is switched off before the callers add a bullet or a damage area, so those components
        // are never started.
        GameObject* o = Engine::get().createObject("Hitter " + tag);
        o->SetActive(false);
        o->setTag(tag);
        return o;
    }

    PlayerController* player = nullptr;
};

// ---- the segmented crawler ----

TEST_F(SpecialEnemyTest, CrawlerGrowsOneSegmentPerSpacingAndEachTrailsTheOneBefore) {
    // The prefab makes five parts in all, a head and four segments.
    SnakeManager* s = crawler();
    frames(1);
    ASSERT_EQ(s->snakeBody.size(), 1u) << "the head comes first, at once";
    // The added 1 is the frame already run above. Four spacings of 0.2 s are 48 frames, and the
    // check allows three frames either way.
    const int n = framesUntilComplete(s) + 1;
    // four spacings of 0.2 s after the head
    EXPECT_NEAR(n / 60.0, 0.8, 3 / 60.0);
    ASSERT_EQ(s->snakeBody.size(), 5u);
    // Another second of movement lets the last segment settle into its place before the gaps are
    // measured.
    frames(60);
    // head speed 3 units/s: each segment about 0.6 units (0.2 s of head movement) behind
    for (std::size_t i = 1; i < s->snakeBody.size(); ++i) {
        const float gap = dist(s->snakeBody[i]->transform().position(),
                               s->snakeBody[i - 1]->transform().position());
        EXPECT_NEAR(gap, 0.6f, 0.1f) << "segment " << i;
    }
    // the head's enemy keeps the segments under its tail set
    EnemyController* head = headOf(s);
    // Four children for five parts: the head itself is not under the tail set.
    EXPECT_EQ(head->tailSet->transform().childCount(), 4);
}

// Each leader records poses for its follower to walk through. Poses that have been used must be
// dropped, or the lists would grow for as long as the crawler lives.
TEST_F(SpecialEnemyTest, CrawlerPoseListsStayBoundedOverALongLife) {
    SnakeManager* s = crawler();
    framesUntilComplete(s);
    frames(120);
    // Two seconds after the last segment appeared the lists have reached their working size, which
    // serves as the baseline.
    const std::size_t early = s->posesHeld();
    // One minute, 3600 frames: a list that gained a pose every frame and lost none would be far
    // over the limits below.
    frames(60 * 60);
    // each follower needs about 0.2 s of its leader's poses; the last segment needs none
    EXPECT_LE(s->posesHeld(), early + 4);
    // 0.2 s is 12 frames, so 14 leaves each of the four leaders two spare poses, and the last
    // segment may hold 2: 4 * 14 + 2 = 58 at most.
    EXPECT_LE(s->posesHeld(), 4u * 14 + 2);
    EXPECT_LE(s->snakeBody.back()->GetComponent<Marker>()->markerList.size(), 2u);
}

TEST_F(SpecialEnemyTest, SegmentRemovedWhileTheHeadLivesClosesTheGap) {
    SnakeManager* s = crawler();
    framesUntilComplete(s);
    frames(30);
    // Both neighbours are taken before the removal, because the indices after the gap shift down
    // by one: the segment at 3 ends up at 2.
    GameObject* leader = s->snakeBody[1].get();
    GameObject* behind = s->snakeBody[3].get();
    s->snakeBody[2]->GetComponent<Marker>()->Destroy();
    // Right after the removal the follower is two spacings behind its new leader, about 1.2 units.
    // It gets a second to catch up to the usual 0.6.
    frames(60);
    ASSERT_EQ(s->snakeBody.size(), 4u);
    EXPECT_EQ(s->snakeBody[2].get(), behind);
    // the one behind the gap now walks in its new leader's footsteps
    EXPECT_NEAR(dist(behind->transform().position(), leader->transform().position()), 0.6f, 0.1f);
}

TEST_F(SpecialEnemyTest, KilledHeadTakesTheCrawlerWithItWhenItGoes) {
    SnakeManager* s = crawler();
    framesUntilComplete(s);
    // The reference reads as null once the object is destroyed, where a plain pointer would be
    // left dangling.
    const Ref<GameObject> manager(s->gameObject());
    // Being marked for destruction and being destroyed already both count as gone, so the result
    // does not depend on when in the frame the removal happens.
    auto going = [&] { return !manager.get() || manager->pendingDestroy(); };
    // Far more than the crawler's 100 health, so one hit kills it.
    headOf(s)->DamageEnemy(1000);
    frames(55);  // the head lies dead for a second before it goes
    EXPECT_FALSE(going());
    // Counts the frames after the first 55. About 6 more makes 61, one second plus a frame, and
    // the tolerance accepts 59 to 63 in all.
    int n = 0;
    while (!going() && n < 30) {
        frames(1);
        ++n;
    }
    EXPECT_TRUE(going());
    EXPECT_NEAR(n, 6, 2);
}

// What each contact on a living segment deals to the crawler, and whether it flashes.
TEST_F(SpecialEnemyTest, SegmentHitsGoToTheHeadByContactAndTag) {
    // Selects which physics hook of the segment is called: a solid contact, entering a trigger, or
    // staying in one.
    enum class Kind { Collision, Trigger, Stay };
    // The dot flag makes the bullet deal damage over time, area adds a damage area to the hitter,
    // and dealt is what the head must lose. Flash and damage are separate results: a plain bullet
    // that stays makes the segment flash but costs nothing, while area damage that stays does
    // neither.
    struct Case {
        const char* what;
        std::string tag;
        Kind kind;
        bool dot;
        bool area;
        int dealt;
        bool flashes;
    } cases[] = {
        {"bullet collision", "Bullets", Kind::Collision, false, false, 25, true},
        {"bullet trigger", "Bullets", Kind::Trigger, false, false, 25, true},
        {"plain bullet stays", "Bullets", Kind::Stay, false, false, 0, true},
        {"damage-over-time bullet stays", "Bullets", Kind::Stay, true, false, 25, true},
        {"area damage", "Area Damage", Kind::Trigger, false, true, 40, true},
        {"area damage stays", "Area Damage", Kind::Stay, false, true, 0, false},
        {"buff effect without damage", "Buff Effect", Kind::Trigger, false, false, 0, true},
        {"untagged", "Untagged", Kind::Collision, false, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        SnakeManager* s = crawler();
        framesUntilComplete(s);
        frames(70);  // the parts have collected their sprites
        EnemyController* head = headOf(s);
        // A segment from the middle of the body, so that any health the head loses must have been
        // passed on to it.
        auto* part = s->snakeBody[2]->GetComponent<EnemyBodyPart>();
        ASSERT_TRUE(part);
        GameObject* o = hitter(c.tag);
        if (c.tag == "Bullets") {
            auto* b = o->AddComponent<PlayerBullet>();
            b->avgDmg = 25;
            b->dotDmg = c.dot;
        }
        if (c.area) o->AddComponent<DamageArea>()->areaDmg = 40;
        // The hooks are called directly with a contact made by hand, so no physics step is needed
        // and each hook runs exactly once. Trigger hooks take a collider instead, which is why the
        // hitter gets a box for them.
        Collision2D hit;
        hit.gameObject = o;
        if (c.kind == Kind::Collision) part->OnCollisionEnter2D(hit);
        if (c.kind == Kind::Trigger) part->OnTriggerEnter2D(o->AddComponent<BoxCollider2D>());
        if (c.kind == Kind::Stay) part->OnTriggerStay2D(o->AddComponent<BoxCollider2D>());
        // The head starts with 100 health: a bullet of 25 leaves 75 and an area of 40 leaves 60.
        EXPECT_EQ(head->health, 100 - c.dealt);
        // Read before another frame runs, because the flash is short: 12 frames later, 0.2 s, the
        // sprite must have its own colour back.
        EXPECT_EQ(part->theBody->color == Color::red(), c.flashes);
        frames(12);
        EXPECT_EQ(part->theBody->color, part->originalColor()) << "the flash ends";
    }
}

// Death is read from the head: once its health is gone, the segments change their look, leave the
// physics and pass no more damage on.
TEST_F(SpecialEnemyTest, DeadCrawlerSegmentsTurnGreyStopCollidingAndTakeNoHits) {
    SnakeManager* s = crawler();
    framesUntilComplete(s);
    frames(70);
    EnemyController* head = headOf(s);
    // Exactly the full health, so the case where health lands on 0 must count as dead.
    head->DamageEnemy(100);
    // The segments get one frame to notice that the head has died.
    frames(1);
    ASSERT_LE(head->health, 0);
    // Kept for comparison, so the check below holds whatever value the health ended on.
    const int after = head->health;
    // Starts at 1 because only the segments behind the head are checked here.
    for (std::size_t i = 1; i < s->snakeBody.size(); ++i) {
        GameObject* seg = s->snakeBody[i].get();
        EXPECT_FALSE(seg->GetComponent<BoxCollider2D>()->enabled()) << i;
        const Color c = seg->GetComponent<SpriteRenderer>()->color;
        // 120 of 255 is about 0.47, and green equal to red shows a grey rather than a tint.
        EXPECT_NEAR(c.r, 120 / 255.0f, 1e-4f) << i;
        EXPECT_NEAR(c.g, c.r, 1e-6f);
    }
    GameObject* o = hitter("Bullets");
    o->AddComponent<PlayerBullet>()->avgDmg = 25;
    Collision2D hit;
    hit.gameObject = o;
    // The segment's collider is off, so physics would not deliver this contact. Calling the hook
    // directly shows that the segment itself refuses the hit as well.
    s->snakeBody[1]->GetComponent<EnemyBodyPart>()->OnCollisionEnter2D(hit);
    EXPECT_EQ(head->health, after);
    EXPECT_NE(s->snakeBody[1]->GetComponent<SpriteRenderer>()->color, Color::red());
}

// ---- floaters ----

TEST_F(SpecialEnemyTest, FloaterIgnoresDirtAndWallsUnlessItCollidesWithDirt) {
    // One flag governs both obstacles: a floater that collides with dirt is stopped by walls too.
    for (bool collideDirt : {false, true}) {
        SCOPED_TRACE(collideDirt ? "collides with dirt" : "floats");
        fresh();
        GameObject* dirt = Engine::get().createObject("Dirt");
        dirt->setTag("Dirt");
        auto* dirtBox = dirt->AddComponent<BoxCollider2D>();
        GameObject* wall = Engine::get().createObject("Pillar");
        wall->setTag("Wall");
        auto* wallCircle = wall->AddComponent<CircleCollider2D>();
        GameObject* e = Engine::get().createObject("Floater");
        // The object stays inactive until collideDirt is set, so the component starts with the
        // right value.
        e->SetActive(false);
        auto* circle = e->AddComponent<CircleCollider2D>();
        e->AddComponent<FloatingEnemy>()->collideDirt = collideDirt;
        e->SetActive(true);
        frames(1);
        // The ignore is recorded per pair of colliders, so the floater's circle is asked about the
        // dirt and the wall separately.
        EXPECT_EQ(Physics2D::GetIgnoreCollision(circle, dirtBox), !collideDirt);
        EXPECT_EQ(Physics2D::GetIgnoreCollision(circle, wallCircle), !collideDirt);
    }
}

// The enemy is met only on contact, so the floater has to add the ignore at that moment, from its
// collision hook.
TEST_F(SpecialEnemyTest, FloaterPassesThroughAnEnemyItBumpsInto) {
    GameObject* other = Engine::get().createObject("Other");
    other->AddComponent<Rigidbody2D>()->setGravityScale(0);
    auto* otherCircle = other->AddComponent<CircleCollider2D>();
    auto* otherBox = other->AddComponent<BoxCollider2D>();
    // Switched off before the controller is added, so the enemy does not act; the bump only needs
    // the component to be there.
    other->SetActive(false);
    other->AddComponent<EnemyController>();
    GameObject* e = Engine::get().createObject("Floater");
    auto* circle = e->AddComponent<CircleCollider2D>();
    auto* floater = e->AddComponent<FloatingEnemy>();
    Collision2D bump;
    bump.gameObject = other;
    floater->OnCollisionEnter2D(bump);
    // Both colliders of the other enemy must be ignored. If only one were, the floater would still
    // be held up by the second.
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(circle, otherCircle));
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(circle, otherBox));
}

// ---- gravity wells ----

TEST_F(SpecialEnemyTest, EnemyWellPullsThePlayerOnlyBetweenOneUnitAndItsRange) {
    // The lower bound is exclusive and the range inclusive: at exactly 1 unit there is no pull, at
    // exactly 5 there still is.
    struct Case {
        float distance;
        bool pulled;
    } cases[] = {{0.5f, false}, {1.0f, false}, {1.2f, true}, {3, true}, {5, true}, {5.2f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        fresh();
        player->transform().setPosition({c.distance, 0, 0});
        GameObject* w = Engine::get().createObject("Well");
        auto* well = w->AddComponent<GravityScript>();
        well->isEnemy = true;
        well->influenceRange = 5;
        well->Intensity = 10;
        frames(1);
        // The distance is measured in every case, also where the player is too near or too far to
        // be pulled.
        EXPECT_NEAR(well->distanceToTarget, c.distance, 1e-4f);
        if (c.pulled) {
            // The well is at the origin and the player on its right, so the pull points to
            // negative x. It equals the intensity of 10 at 1.2 units as well as at 5.
            EXPECT_NEAR(well->lastPull().x, -10, 1e-3f) << "constant strength, towards the well";
            EXPECT_NEAR(well->lastPull().y, 0, 1e-3f);
            frames(3);
            EXPECT_LT(player->transform().position().x, c.distance);
        } else {
            EXPECT_EQ(well->lastPull().magnitude(), 0);
            // The comparison is exact: without a pull the player must not move at all.
            frames(3);
            EXPECT_EQ(player->transform().position().x, c.distance);
        }
    }
}

TEST_F(SpecialEnemyTest, EnemyWellHoldsWhilePausedAndStopsWhenItsLifeEnds) {
    player->transform().setPosition({3, 0, 0});
    GameObject* w = Engine::get().createObject("Well");
    auto* well = w->AddComponent<GravityScript>();
    well->isEnemy = true;
    // Half a second of life is 30 frames, one of which runs before the pause.
    well->Length = 0.5f;
    frames(1);
    Time::setTimeScale(0);
    // Clears the speed gained in the first frame, so that any movement from here on would have to
    // come from a new pull.
    player->theRB->setVelocity({});
    const float before = player->transform().position().x;
    frames(10);
    EXPECT_EQ(player->transform().position().x, before) << "no pull while paused";
    // The player is moved while time stands still. The well must keep its old measure of about 3
    // instead of reading 4.
    player->transform().setPosition({4, 0, 0});
    frames(1);
    EXPECT_NEAR(well->distanceToTarget, 3, 0.01f) << "nor a measure";
    Time::setTimeScale(1);
    // Forty frames are 0.67 s, more than the half second the well lives.
    frames(40);  // past its life
    // Speed left from the earlier pulls would carry the player on, so it is cleared before
    // checking that nothing is added.
    player->theRB->setVelocity({});
    const float closed = player->transform().position().x;
    frames(5);
    EXPECT_EQ(player->transform().position().x, closed) << "a closed well pulls no more";
}

TEST_F(SpecialEnemyTest, PlayerWellPullsEnemiesAndStunsHomingOnes) {
    // Builds an enemy while it is inactive and switches it on last, so the controller and the
    // homing part, if there is one, start together.
    auto enemyAt = [](Vec3 at, bool homing) {
        GameObject* o = Engine::get().createObject("Enemy");
        o->setTag("Enemy");
        o->transform().setPosition(at);
        o->AddComponent<Rigidbody2D>()->setGravityScale(0);
        o->SetActive(false);
        auto* e = o->AddComponent<EnemyController>();
        if (homing) o->AddComponent<HomingProjectile>();
        o->SetActive(true);
        return e;
    };
    // Two enemies stand 3 units from the well and one 9 units away. The well keeps its default
    // range, which reaches the first two only.
    EnemyController* near = enemyAt({0, 3, 0}, false);
    EnemyController* homing = enemyAt({-3, 0, 0}, true);
    EnemyController* far = enemyAt({0, -9, 0}, false);
    frames(1);
    GameObject* w = Engine::get().createObject("Well");
    auto* well = w->AddComponent<GravityScript>();
    well->isPlayer = true;
    frames(2);
    // Each pull points to the origin: down for the enemy above it, right for the one on its left.
    EXPECT_LT(near->GetComponent<Rigidbody2D>()->velocity().y, 0);
    EXPECT_GT(homing->GetComponent<Rigidbody2D>()->velocity().x, 0);
    // Both near enemies are pulled, but only the one that steers itself is stunned as well.
    EXPECT_TRUE(homing->stunned);
    EXPECT_FALSE(near->stunned);
    EXPECT_EQ(far->GetComponent<Rigidbody2D>()->velocity().y, 0);
}

// ---- orbits ----

TEST_F(SpecialEnemyTest, OrbitGoesRoundItsStartThePlayerOrWhereThePlayerStood) {
    // The three rows differ only in where the centre comes from. The player's walk tells them
    // apart, since a centre that follows ends at (4, 0) and one that was fixed stays at (0, 0).
    struct Case {
        const char* what;
        bool follow, fixed;
        Vec2 centre;  // after the player has walked from the origin to (4, 0)
    } cases[] = {
        {"own start", false, false, {5, 5}},
        {"the moving player", true, false, {4, 0}},
        {"where the player stood", false, true, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        GameObject* o = Engine::get().createObject("Orbiter");
        o->transform().setPosition({5, 5, 0});
        auto* orbit = o->AddComponent<RotateCircle>();
        orbit->Radius = 2;
        orbit->RotateSpeed = 3;
        orbit->followPlayer = c.follow;
        orbit->fixedPlayer = c.fixed;
        // This frame runs before the walk begins, so the fixed orbit takes its centre while the
        // player is still at the origin.
        frames(1);
        for (int i = 0; i < 40; ++i) {
            // Steps of 0.1 units over 40 frames bring the player to (4, 0). The move comes before
            // the frame, so a following orbit must use the new position in that same frame.
            player->transform().setPosition({0.1f * (i + 1), 0, 0});
            frames(1);
            const Vec3 at = o->transform().position();
            if (i > 0 && c.follow) {
                EXPECT_NEAR(dist(at, player->transform().position()), 2, 1e-3f);
            }
        }
        EXPECT_NEAR(dist(o->transform().position(), {c.centre.x, c.centre.y, 0}), 2, 1e-3f);
    }
}

TEST_F(SpecialEnemyTest, OrbitWaitsOutItsDelayThenShowsItsBodyAndWidensWhenExpanding) {
    GameObject* o = Engine::get().createObject("Orbiter");
    auto* sprite = o->AddComponent<SpriteRenderer>();
    // The sprite starts hidden; the orbit has to switch it on itself when the delay is over.
    sprite->setEnabled(false);
    auto* orbit = o->AddComponent<RotateCircle>();
    orbit->theBody = sprite;
    orbit->delayTime = 0.5f;
    orbit->Radius = 1;
    orbit->isExpand = true;
    orbit->counterClock = true;
    // Twenty frames are 0.33 s, still inside the delay of 0.5 s.
    frames(20);
    EXPECT_EQ(o->transform().position().x, 0) << "still waiting";
    EXPECT_FALSE(sprite->enabled());
    frames(52);  // 1.2 s in all
    EXPECT_TRUE(sprite->enabled());
    // After 1.2 s the radius has widened from 1 to about 2.2. The distance check below compares
    // with the current radius, so the position has to keep up with the widening.
    EXPECT_NEAR(orbit->Radius, 2.2f, 0.05f);
    EXPECT_NEAR(dist(o->transform().position(), {}), orbit->Radius, 1e-3f);
    EXPECT_LT(o->transform().position().x, 0) << "counter-clockwise mirrors the orbit";
}

TEST_F(SpecialEnemyTest, DeathStopsTheEnemysOrbit) {
    GameObject* o = Engine::get().createObject("Orbiting Enemy");
    o->SetActive(false);
    auto* e = o->AddComponent<EnemyController>();
    e->global = e->visible = true;
    auto* orbit = o->AddComponent<RotateCircle>();
    o->SetActive(true);
    frames(1);
    // No frame runs between the blow and the check: the orbit must be switched off within the
    // damage call itself.
    e->DamageEnemy(1000);
    EXPECT_FALSE(orbit->enabled());
}

// ---- the sight box ----

TEST_F(SpecialEnemyTest, WallInTheSightBoxStopsAGunnerBeyondCloseRangeUntilItLeaves) {
    // The player stands 6 units above the gunner, inside the sight box, which is 8 long and offset
    // by 4 and so runs from the arm to 8 units along it.
    player->transform().setPosition({0, 6, 0});
    GameObject* o = Engine::get().createObject("Gunner");
    o->SetActive(false);
    o->setTag("Enemy");
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->setGravityScale(0);
    o->AddComponent<CircleCollider2D>()->setRadius(0.3f);
    GameObject* arm = Engine::get().createObject("Arm", &o->transform());
    arm->setLayer(rules::kSightLayer);
    auto* box = arm->AddComponent<BoxCollider2D>();
    box->setIsTrigger(true);
    box->setSize({0.3f, 8});
    box->setOffset({0, 4});
    auto* sight = arm->AddComponent<LineOfSight>();
    GameObject* body = Engine::get().createObject("Body", &o->transform());
    auto* e = o->AddComponent<EnemyController>();
    e->theRB = rb;
    e->theBody = body->AddComponent<SpriteRenderer>();
    e->firePoint = body;
    e->gunArm = arm;
    e->hasGun = true;
    e->shouldChasePlayer = true;
    // A range of 20 takes in the player at 6, so the gunner would chase if nothing stood in the
    // way.
    e->rangeToChasePlayer = 20;
    e->moveSpeed = 2;
    e->global = e->visible = true;
    // Switched on only after the arm, body and fire point are assigned, so the controller starts
    // with all of them in place.
    o->SetActive(true);
    frames(5);
    EXPECT_TRUE(sight->canSee);
    EXPECT_TRUE(e->canMove);

    GameObject* wall = Engine::get().createObject("Wall");
    wall->setTag("Wall");
    // One unit high at y = 3, the wall covers 2.5 to 3.5, between the gunner and the player. At 2
    // units a second the gunner has moved less than 0.2 units by now, so it is not touching the
    // wall.
    wall->transform().setPosition({0, 3, 0});
    wall->AddComponent<BoxCollider2D>()->setSize({2, 1});
    // A few frames let physics report the overlap and the controller react to it.
    frames(5);
    EXPECT_FALSE(sight->canSee);
    EXPECT_FALSE(e->canMove);
    EXPECT_EQ(rb->velocity().magnitude(), 0);

    // The wall is moved aside, not destroyed, so sight has to come back through the trigger's
    // exit.
    wall->transform().setPosition({10, 3, 0});
    frames(5);
    EXPECT_TRUE(sight->canSee);
    EXPECT_TRUE(e->canMove);
}

// ---- timed spawners ----

TEST_F(SpecialEnemyTest, SpawnerDropsItsObjectOnThePlayerOrTheDecoyEveryInterval) {
    player->transform().setPosition({2, 1, 0});
    GameObject* tmpl = Resources::Load("prefabs/Test/Splat");
    GameObject* o = Engine::get().createObject("Spawner");
    auto* spawner = o->AddComponent<SpawnOnTarget>();
    spawner->Enemy = true;
    // An interval of 0.5 s is 30 frames, so 33 frames give exactly one drop and 66 give two.
    spawner->Length = 0.5f;
    spawner->spawnObject = tmpl;
    // Collects the live copies, leaving out the template and objects about to be destroyed. The
    // checks by index expect the newest copy last.
    auto splats = [] {
        std::vector<GameObject*> out;
        for (GameObject* g : Engine::get().objects())
            if (g && !g->isTemplate() && !g->pendingDestroy() && g->name == "Splat")
                out.push_back(g);
        return out;
    };
    frames(33);
    ASSERT_EQ(splats().size(), 1u);
    EXPECT_EQ(dist(splats()[0]->transform().position(), {2, 1, 0}), 0);

    // From here on there is a decoy, and the next drop must land on it although the player has not
    // moved.
    GameObject* d = Engine::get().createObject("Decoy");
    d->transform().setPosition({-4, 0, 0});
    d->AddComponent<DecoyController>();
    frames(33);
    ASSERT_EQ(splats().size(), 2u);
    EXPECT_EQ(dist(splats()[1]->transform().position(), {-4, 0, 0}), 0);

    spawner->Enemy = false;
    // Two full intervals, so a spawner that was still running would have added two more.
    frames(60);
    EXPECT_EQ(splats().size(), 2u) << "an inactive spawner waits";
}

TEST_F(SpecialEnemyTest, TimedSpawnStartsAfterItsDelayAndClearsABulletsExplodePlus) {
    GameObject* tmpl = Resources::Load("prefabs/Test/Splat");
    GameObject* o = Engine::get().createObject("Timed");
    // The object stays inactive and the test calls Start and Update by hand, which gives it exact
    // control over how many updates the spawner sees.
    o->SetActive(false);
    auto* bullet = o->AddComponent<PlayerBullet>();
    bullet->isExplodePlus = true;
    auto* timed = o->AddComponent<SpawnOnTime>();
    timed->countDown = 0.24f;
    timed->Effect = tmpl;
    timed->isBullet = true;
    timed->Start();
    auto count = [] {
        int n = 0;
        for (GameObject* g : Engine::get().objects())
            if (g && !g->isTemplate() && g->name == "Splat") ++n;
        return n;
    };
    // The engine frame only supplies the time step for the manual Update. Fourteen steps make
    // 0.233 s, just short of the 0.24 s delay.
    for (int i = 0; i < 14; ++i) {
        Engine::get().frame(1.0 / 60);
        timed->Update();
    }
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(bullet->isExplodePlus);
    // No engine frame runs here, so each call uses the last step again. The first brings the time
    // to 0.25 s, past the delay, so all three calls spawn.
    for (int i = 0; i < 3; ++i) timed->Update();
    EXPECT_EQ(count(), 3) << "one every frame once the delay has passed";
    EXPECT_FALSE(bullet->isExplodePlus);
}

// ---- the shipped arena ----

class SpecialArenaTest : public test::GameTest {
  protected:
    // Finds an object by its full path, which tells apart children of the same name such as the
    // two arms. Null means it is gone or about to go.
    static GameObject* at(const std::string& path) {
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && !o->pendingDestroy() && o->path() == path) return o;
        return nullptr;
    }
    // Searches by name alone, wherever the object hangs, and does not count dormant copies.
    static bool alive(const std::string& name) {
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && !o->isDormant() && !o->pendingDestroy() && o->name == name)
                return true;
        return false;
    }
};

TEST_F(SpecialArenaTest, EachSpecialKindDoesItsPartInTheArena) {
    std::string error;
    // Without the scene nothing below makes sense, so a failed load ends the test here and shows
    // the error.
    ASSERT_TRUE(Engine::get().loadSceneNow("test/Enemies", &error)) << error;
    bool spiral = false, mark = false, well = false;
    float wellReach = 0;
    // The effects may come and go within these 200 frames, 3.3 s, so each flag stays set once its
    // object has been seen.
    for (int i = 0; i < 200; ++i) {
        frames(1);
        spiral = spiral || alive("Wisp Spiral");
        mark = mark || alive("Spore Mark");
        if (GameObject* w = at("/Hex Well")) {
            well = true;
            wellReach = w->GetComponent<GravityScript>()->distanceToTarget;
        }
    }
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(loggedErrors().empty()) << loggedErrors().front();
    auto* snake = at("/Centipede")->GetComponent<SnakeManager>();
    EXPECT_EQ(snake->snakeBody.size(), 6u) << "a head and five segments";
    EXPECT_TRUE(spiral) << "the wisp threw its spiral";
    EXPECT_TRUE(mark) << "the spore pod came out and marked the hero's spot";
    // the rat gunner's pillar stands in its sight box
    EXPECT_FALSE(at("/RatGunner/Arm")->GetComponent<LineOfSight>()->canSee);
    EXPECT_TRUE(at("/Skeleton/Arm")->GetComponent<LineOfSight>()->canSee);
    // the moth circles its roost
    auto* moth = at("/Moth")->GetComponent<RotateCircle>();
    EXPECT_NEAR(dist(at("/Moth")->transform().position(), {moth->centre().x, moth->centre().y, 0}),
                2, 1e-3f);
    // If no well has opened yet, the test waits up to 100 frames more and stops at the first one.
    for (int i = 0; i < 100 && !well; ++i) {
        frames(1);
        if (GameObject* w = at("/Hex Well")) {
            well = true;
            wellReach = w->GetComponent<GravityScript>()->distanceToTarget;
        }
    }
    EXPECT_TRUE(well) << "the hexer opened a well";
    // More than 1 unit, the distance up to which an enemy well does not pull.
    EXPECT_GT(wellReach, 1);
    // at 4 s the pillar moves away and the centipede's head falls
    frames(60);
    // At least 260 frames have passed, 4.3 s, so the pillar has been gone long enough for the
    // gunner to see again.
    EXPECT_TRUE(at("/RatGunner/Arm")->GetComponent<LineOfSight>()->canSee);
    EXPECT_LE(snake->snakeBody.front()->GetComponent<EnemyController>()->health, 0);
    // The last segment stands for the body: its collider goes off once the head is dead.
    EXPECT_FALSE(snake->snakeBody.back()->GetComponent<BoxCollider2D>()->enabled());
    // The dead head lies for a second. Falling at 4 s, it is due to go at about 5 s, and this wait
    // reaches 5.5 s.
    frames(70);
    EXPECT_FALSE(at("/Centipede")) << "the crawler went with its head";
}

}  // namespace
}  // namespace md
