// The contact rules every gameplay Part leans on: which pairs touch, the order of enter, stay and
// exit, and what happens when colliders come and go while touching.
#include <string>
#include <vector>

#include "PhysicsProbe.h"
#include "engine/core/GameObject.h"

namespace md::test {
namespace {

using Log = std::vector<std::string>;
using ContactTest = PhysicsTest;

int count(const Log& log, const std::string& line) {
    int n = 0;
    for (const auto& l : log) n += l == line;
    return n;
}

TEST_F(ContactTest, RestingPairGetsEnterThenAStayEveryStepThenExit) {
    // A box resting against a wall with nothing moving: Box2D puts it to sleep, stays go on.
    makeBox("Wall", {0, 0}, {1, 4}, {.body = false});
    // The crate spans 0.5 to 1.5 and the wall ends at 0.5, so the faces just meet and nothing has
    // to be pushed apart.
    GameObject* crate = makeBox("Crate", {1.0f, 0}, {1, 1});
    steps(1);
    // The older collider hears a pair's hooks first.
    EXPECT_EQ(takeLog(), (Log{"Wall CollisionEnter Crate", "Crate CollisionEnter Wall"}));
    // Two seconds of rest, longer than the half second Box2D waits before it puts a still body to
    // sleep.
    steps(120);
    Log log = takeLog();
    EXPECT_EQ(count(log, "Crate CollisionStay Wall"), 120);
    EXPECT_EQ(count(log, "Wall CollisionStay Crate"), 120);
    // 120 stays for each of two sides make up the whole log, so no second enter or exit is hidden
    // among them.
    EXPECT_EQ(log.size(), 240u);

    // Two fixed steps in one long frame: two stays.
    Engine::get().frame(2 * kFrame);
    EXPECT_EQ(count(takeLog(), "Crate CollisionStay Wall"), 2);

    crate->transform().setPosition({5, 0});  // teleport away
    steps(1);
    EXPECT_EQ(takeLog(), (Log{"Wall CollisionExit Crate", "Crate CollisionExit Wall"}));
    steps(3);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(ContactTest, HooksSeeTheFixedStepAsFrameDelta) {
    makeBox("Wall", {0, 0}, {1, 4}, {.body = false});
    GameObject* crate = makeBox("Crate", {1.0f, 0}, {1, 1});
    // Frames of an odd length: the hooks still read 1/60.
    for (int i = 0; i < 10; ++i) Engine::get().frame(0.021);
    auto& deltas = crate->GetComponent<ContactProbe>()->hookDeltas;
    ASSERT_FALSE(deltas.empty());
    for (float d : deltas) EXPECT_FLOAT_EQ(d, 1.0f / 60.0f);
    // A disabled component still hears its object's contacts.
    crate->GetComponent<ContactProbe>()->setEnabled(false);
    // deltas refers to the probe's own list, so after clearing it holds just what the disabled
    // probe records in the next step: one stay.
    deltas.clear();
    steps(1);
    EXPECT_EQ(deltas.size(), 1u);
}

// One row of the contact rules: a describes the box named A, b the circle named B, and expected is
// the word found in the hook names.
struct PairCase {
    const char* name;
    BodySpec a, b;
    const char* expected;  // "Collision", "Trigger" or "" for no hooks at all
};

class PairRuleTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairRuleTest, BothSidesHearTheRightKindOrNothing) {
    const PairCase& c = GetParam();
    makeBox("A", {0, 0}, {1, 1}, c.a);
    makeCircle("B", {0.6f, 0}, 0.5f, c.b);
    // The box ends at 0.5 and the circle begins at 0.1, so they overlap at once: the first step
    // sends the enter and the second one stay.
    steps(2);
    Log log = takeLog();
    std::string kind = c.expected;
    if (kind.empty()) {
        // The message is only evaluated when the check fails, so front() is never called on an
        // empty log.
        EXPECT_TRUE(log.empty()) << log.front();
        return;
    }
    EXPECT_EQ(count(log, "A " + kind + "Enter B"), 1);
    EXPECT_EQ(count(log, "B " + kind + "Enter A"), 1);
    EXPECT_EQ(count(log, "A " + kind + "Stay B"), 1);
    // Enter and stay for both sides make four lines; with three matched above, the total leaves
    // room for nothing but the last stay.
    EXPECT_EQ(log.size(), 4u);
}

constexpr auto D = RigidbodyType2D::Dynamic;
constexpr auto K = RigidbodyType2D::Kinematic;
constexpr auto S = RigidbodyType2D::Static;

// The rows come down to two rules. Two solid colliders collide only when at least one body is
// dynamic. With a trigger on either side, it is enough that one body is not static, so a kinematic
// trigger hears a plain static collider while two kinematic solids stay silent. A collider without
// a body counts as static. The last argument turns each name into a test name, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, PairRuleTest,
    ::testing::Values(
        PairCase{"DynamicSolidVsStaticCollider", {.type = D}, {.body = false}, "Collision"},
        PairCase{"DynamicSolidVsDynamicSolid", {.type = D}, {.type = D}, "Collision"},
        PairCase{"KinematicSolidVsDynamicSolid", {.type = K}, {.type = D}, "Collision"},
        PairCase{"DynamicSolidVsStaticTrigger",
                 {.type = D},
                 {.body = false, .trigger = true},
                 "Trigger"},
        PairCase{"DynamicTriggerVsStaticSolid",
                 {.type = D, .trigger = true},
                 {.body = false},
                 "Trigger"},
        PairCase{
            "TwoTriggers", {.type = D, .trigger = true}, {.type = K, .trigger = true}, "Trigger"},
        PairCase{"KinematicTriggerVsStaticCollider",
                 {.type = K, .trigger = true},
                 {.body = false},
                 "Trigger"},
        PairCase{"StaticTriggerVsKinematicSolid",
                 {.body = false, .trigger = true},
                 {.type = K},
                 "Trigger"},
        PairCase{"KinematicTriggerVsKinematicSolid",
                 {.type = K, .trigger = true},
                 {.type = K},
                 "Trigger"},
        PairCase{"ProjectileTriggerVsStaticCollider",
                 {.projectile = true, .trigger = true},
                 {.body = false},
                 "Trigger"},
        PairCase{"ProjectileSolidVsDynamicSolid", {.projectile = true}, {.type = D}, "Collision"},
        PairCase{"KinematicSolidVsStaticSolid", {.type = K}, {.body = false}, ""},
        PairCase{"KinematicSolidVsKinematicSolid", {.type = K}, {.type = K}, ""},
        PairCase{
            "StaticBodyTriggerVsStaticCollider", {.type = S, .trigger = true}, {.body = false}, ""},
        PairCase{
            "TwoCollidersWithoutBodies", {.body = false, .trigger = true}, {.body = false}, ""},
        PairCase{"KinematicProjectileVsStaticSolid",
                 {.type = K, .projectile = true},
                 {.body = false},
                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, LayerIgnoreSilencesTriggersAndRestoringGivesANewEnter) {
    GameObject* player = makeCircle("Player", {0, 0}, 0.4f, {.layer = 6});
    makeBox("Zone", {0, 0}, {3, 3}, {.body = false, .trigger = true, .layer = 8});
    steps(2);
    EXPECT_EQ(count(takeLog(), "Player TriggerEnter Zone"), 1);

    Physics2D::IgnoreLayerCollision(6, 8);
    // Set as (6, 8) and read as (8, 6): the order of the layers does not matter.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 6));
    steps(1);
    EXPECT_EQ(takeLog(), (Log{"Player TriggerExit Zone", "Zone TriggerExit Player"}));
    Physics2D::IgnoreLayerCollision(6, 8);  // asked again every frame by some callers: no change
    steps(30);
    EXPECT_TRUE(takeLog().empty()) << "ignored layers send no hooks, not even while moving";

    // Nothing moves, yet the pair is found again once the layers collide.
    Physics2D::IgnoreLayerCollision(8, 6, false);
    steps(1);
    EXPECT_EQ(count(takeLog(), "Player TriggerEnter Zone"), 1);

    // Moving an object onto an ignored layer works the same way.
    player->setLayer(9);
    // The player sits on layer 9 by now, so the rule for 6 and 8 no longer concerns it; this new
    // one is what ends the touch.
    Physics2D::IgnoreLayerCollision(9, 8);
    steps(1);
    EXPECT_EQ(count(takeLog(), "Zone TriggerExit Player"), 1);
}

TEST_F(ContactTest, IgnoreCollisionSeparatesOnlyThatPair) {
    GameObject* a = makeCircle("A", {0, 0}, 0.5f);
    GameObject* b = makeBox("B", {0.8f, 0}, {1, 1}, {.body = false});
    makeBox("C", {-0.8f, 0}, {1, 1}, {.body = false, .trigger = true});
    steps(1);
    takeLog();
    auto* ca = a->GetComponent<Collider2D>();
    auto* cb = b->GetComponent<Collider2D>();
    Physics2D::IgnoreCollision(ca, cb);
    // The arguments are swapped against the call above: the ignore belongs to the pair, not to an
    // order.
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(cb, ca));
    steps(1);
    Log log = takeLog();
    EXPECT_EQ(count(log, "A CollisionExit B"), 1);
    EXPECT_EQ(count(log, "A TriggerStay C"), 1) << "other pairs go on";
    // It holds while a collider is switched off and on again.
    ca->setEnabled(false);
    ca->setEnabled(true);
    steps(2);
    EXPECT_EQ(count(takeLog(), "A CollisionEnter B"), 0);
    Physics2D::IgnoreCollision(ca, cb, false);
    steps(1);
    EXPECT_EQ(count(takeLog(), "A CollisionEnter B"), 1);
}

// One way for a touching trigger zone to leave the world, with what the test may expect. The two
// flags are separate because destroying only the collider delays the exit but leaves an object
// that still hears it.
struct LeaveCase {
    const char* name;
    // Takes the zone's collider out of the world; returns how to bring it back (or nothing).
    std::function<std::function<void()>(GameObject* zone)> leave;
    bool exitAtOnce;     // false: at the end of the frame (destruction)
    bool zoneHearsExit;  // the zone's own object, when it stays
};

class LeaveWhileTouchingTest : public PhysicsTest,
                               public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveWhileTouchingTest, PartnerHearsTheExitAndReturningGivesANewEnter) {
    GameObject* player = makeCircle("Player", {0, 0}, 0.4f);
    GameObject* zone = makeBox("Zone", {0, 0}, {2, 2}, {.type = K, .trigger = true});
    steps(2);
    takeLog();
    // Runs between two steps, so whatever is logged right after it was sent by the call itself.
    auto back = GetParam().leave(zone);
    if (GetParam().exitAtOnce) {
        // contactLog() only looks and leaves the lines in place, so the takeLog() below counts
        // this same exit again; its 1 is not a second one.
        EXPECT_EQ(count(contactLog(), "Player TriggerExit Zone"), 1);
    } else {
        EXPECT_TRUE(contactLog().empty());
        Engine::get().frame(0);  // end of frame: the object goes
    }
    Log log = takeLog();
    EXPECT_EQ(count(log, "Player TriggerExit Zone"), 1);
    EXPECT_EQ(count(log, "Zone TriggerExit Player"), GetParam().zoneHearsExit ? 1 : 0)
        << "an object on its way out hears nothing more";
    steps(5);
    EXPECT_TRUE(takeLog().empty()) << "one exit, no stays afterwards";
    // Destroyed zones return an empty function and cannot come back, so the test ends here for
    // them.
    if (!back) return;
    back();
    EXPECT_TRUE(contactLog().empty()) << "the enter waits for the next step";
    steps(1);
    EXPECT_EQ(count(takeLog(), "Player TriggerEnter Zone"), 1);
    (void)player;
}

// The first four ways can be undone, send the exit at once and leave the zone's object to hear it.
// The two that destroy something wait for the end of the frame and return nullptr.
INSTANTIATE_TEST_SUITE_P(Ways, LeaveWhileTouchingTest,
                         ::testing::Values(LeaveCase{"DisableCollider",
                                                     [](GameObject* z) -> std::function<void()> {
                                                         auto* c = z->GetComponent<Collider2D>();
                                                         c->setEnabled(false);
                                                         return [c] { c->setEnabled(true); };
                                                     },
                                                     true, true},
                                           LeaveCase{"DeactivateObject",
                                                     [](GameObject* z) -> std::function<void()> {
                                                         z->SetActive(false);
                                                         return [z] { z->SetActive(true); };
                                                     },
                                                     true, true},
                                           LeaveCase{
                                               "DeactivateParent",
                                               [](GameObject* z) -> std::function<void()> {
                                                   GameObject* parent =
                                                       Engine::get().createObject("Room");
                                                   // The zone itself is never switched off here; it
                                                   // leaves only because its parent is inactive, and
                                                   // comes back with it.
                                                   z->transform().SetParent(&parent->transform());
                                                   parent->SetActive(false);
                                                   return [parent] { parent->SetActive(true); };
                                               },
                                               true, true},
                                           LeaveCase{"SwitchOffSimulation",
                                                     [](GameObject* z) -> std::function<void()> {
                                                         auto* rb = z->GetComponent<Rigidbody2D>();
                                                         rb->setSimulated(false);
                                                         return [rb] { rb->setSimulated(true); };
                                                     },
                                                     true, true},
                                           LeaveCase{"DestroyObject",
                                                     [](GameObject* z) -> std::function<void()> {
                                                         Destroy(z);
                                                         return nullptr;
                                                     },
                                                     false, false},
                                           LeaveCase{"DestroyCollider",
                                                     [](GameObject* z) -> std::function<void()> {
                                                         // Only the collider goes; the zone's object and its
                                                         // probe stay, which is why zoneHearsExit is true
                                                         // here and false in the row above.
                                                         Destroy(z->GetComponent<Collider2D>());
                                                         return nullptr;
                                                     },
                                                     false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, DisablingInsideAHookKeepsEnterBeforeExitForBothSides) {
    GameObject* player = makeCircle("Player", {0, 0}, 0.4f);
    GameObject* pickup = makeBox("Pickup", {0, 0}, {1, 1}, {.body = false, .trigger = true});
    // The player was made first, so its hook runs first and switches off the pickup before the
    // pickup has heard its own enter.
    player->GetComponent<ContactProbe>()->onEnter = [](GameObject* other) {
        other->SetActive(false);  // collected
    };
    steps(1);
    // The exits are held back until both enters are out: neither side may see an exit for a touch
    // it was never told about.
    EXPECT_EQ(takeLog(), (Log{"Player TriggerEnter Pickup", "Pickup TriggerEnter Player",
                              "Player TriggerExit Pickup", "Pickup TriggerExit Player"}));
    steps(2);
    EXPECT_TRUE(takeLog().empty());
    (void)pickup;
}

// The first side's hook frees the pair's Box2D contact (the wall's collider goes with its
// object); the second side still hears its enter, without contact points read from freed memory.
TEST_F(ContactTest, ACollisionEndedByTheFirstSidesHookStillReachesTheSecondSide) {
    GameObject* wall = makeBox("Wall", {0, 0}, {1, 4}, {.body = false});
    GameObject* crate = makeBox("Crate", {1.0f, 0}, {1, 1});
    wall->GetComponent<ContactProbe>()->onEnter = [wall](GameObject*) { wall->SetActive(false); };
    steps(1);
    const Log log = takeLog();
    EXPECT_EQ(count(log, "Wall CollisionEnter Crate"), 1);
    EXPECT_EQ(count(log, "Crate CollisionEnter Wall"), 1);
    // The crate's enter is delivered after the contact is gone, so the collision still arrives but
    // with a count of 0.
    EXPECT_EQ(crate->GetComponent<ContactProbe>()->lastCollision.contactCount, 0);
    steps(2);
    EXPECT_EQ(count(takeLog(), "Crate CollisionStay Wall"), 0);
}

TEST_F(ContactTest, CollidersOfOneBodyNeverTouchButAChildWithItsOwnBodyDoes) {
    GameObject* enemy = makeCircle("Enemy", {0, 0}, 0.5f);
    GameObject* arm = Engine::get().createObject("Arm", &enemy->transform());
    arm->AddComponent<ContactProbe>();
    // Arm gets no body, so its collider joins the one above it, the enemy's.
    arm->AddComponent<BoxCollider2D>()->setIsTrigger(true);
    // The burn zone rides on the enemy but has a body of its own.
    GameObject* burn = Engine::get().createObject("Burn", &enemy->transform());
    burn->AddComponent<ContactProbe>();
    burn->AddComponent<Rigidbody2D>()->setBodyType(K);
    burn->AddComponent<CircleCollider2D>()->setIsTrigger(true);
    EXPECT_EQ(arm->GetComponent<Collider2D>()->attachedRigidbody(),
              enemy->GetComponent<Rigidbody2D>());
    steps(2);
    Log log = takeLog();
    // Burn meets two colliders of the same body and gets an enter for each, named after the
    // collider's own object and not after the body's.
    EXPECT_EQ(count(log, "Burn TriggerEnter Enemy"), 1);
    EXPECT_EQ(count(log, "Burn TriggerEnter Arm"), 1);
    // A child collider's hooks reach the body's object as well.
    EXPECT_EQ(count(log, "Enemy TriggerEnter Burn"), 2);
    EXPECT_EQ(count(log, "Arm TriggerEnter Burn"), 1);
    for (const auto& l : log) {
        EXPECT_EQ(l.find("Enemy TriggerEnter Arm"), std::string::npos);
        EXPECT_EQ(l.find("Arm TriggerEnter Enemy"), std::string::npos);
    }
}

TEST_F(ContactTest, ColliderPutUnderABodyJoinsItAndLeavesItWhenTakenOut) {
    GameObject* player = makeCircle("Player", {0, 0}, 0.5f);
    GameObject* gun = makeBox("Gun", {0.4f, 0}, {0.5f, 0.5f}, {.body = false, .trigger = true});
    steps(1);
    EXPECT_EQ(count(takeLog(), "Gun TriggerEnter Player"), 1);
    // Picked up: the gun is now one of the player's colliders and stops touching it.
    gun->transform().SetParent(&player->transform());
    steps(1);
    // Two colliders of one body never touch, so joining the player's body ends the touch although
    // nothing has moved.
    EXPECT_EQ(count(takeLog(), "Gun TriggerExit Player"), 1);
    EXPECT_EQ(gun->GetComponent<Collider2D>()->attachedRigidbody(),
              player->GetComponent<Rigidbody2D>());
    player->GetComponent<Rigidbody2D>()->setVelocity({6, 0});
    // Ten steps at 6 carry the player 1 unit and the gun along with it, from 0.4 to 1.4. The empty
    // log shows that riding along starts no touch.
    steps(10);
    EXPECT_TRUE(takeLog().empty());
    EXPECT_NEAR(gun->GetComponent<Collider2D>()->bounds().center().x, 1.4f, 0.01f);
    // Dropped: static again, and touching the player once more.
    player->GetComponent<Rigidbody2D>()->setVelocity({});
    gun->transform().SetParent(nullptr);
    steps(1);
    EXPECT_EQ(gun->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(count(takeLog(), "Gun TriggerEnter Player"), 1);
}

TEST_F(ContactTest, CollisionCarriesOtherSideVelocityAndNormalsFacingTheReceiver) {
    GameObject* wall = makeBox("Wall", {3, 0}, {1, 4}, {.body = false});
    GameObject* ball = makeCircle("Ball", {0, 0}, 0.5f);
    ball->GetComponent<Rigidbody2D>()->setVelocity({6, 0});
    // The wall's face is at 2.5 and the ball's radius is 0.5, so the touch comes after about 2
    // units, or 20 steps. The limit of 60 makes a missing contact fail at the assert below instead
    // of looping for ever.
    for (int i = 0; i < 60 && ball->GetComponent<ContactProbe>()->enters == 0; ++i) steps(1);
    // A reference into the probe, so it could change with the next hook; no step runs until all
    // checks are done.
    const Collision2D& seen = ball->GetComponent<ContactProbe>()->lastCollision;
    ASSERT_EQ(seen.gameObject, wall);
    EXPECT_EQ(seen.collider, wall->GetComponent<Collider2D>());
    EXPECT_EQ(seen.otherCollider, ball->GetComponent<Collider2D>());
    // rigidbody is the other side's body, null here because the wall has none; the names starting
    // with "other" belong to the receiver.
    EXPECT_EQ(seen.rigidbody, nullptr);
    EXPECT_EQ(seen.otherRigidbody, ball->GetComponent<Rigidbody2D>());
    // The wall's velocity minus the ball's, as it arrived.
    EXPECT_NEAR(seen.relativeVelocity.x, -6, 0.01);
    ASSERT_GE(seen.contactCount, 1);
    EXPECT_NEAR(seen.normal().x, -1, 1e-4);
    EXPECT_NEAR(seen.GetContact(0).point.x, 2.5f, 0.05f);
    const Collision2D& wallSeen = wall->GetComponent<ContactProbe>()->lastCollision;
    // The same touch seen from the wall: normal and relative velocity change sign, since each side
    // gets the other's velocity minus its own, here 6 - 0 = 6.
    EXPECT_NEAR(wallSeen.normal().x, 1, 1e-4);
    EXPECT_NEAR(wallSeen.relativeVelocity.x, 6, 0.01);
    EXPECT_EQ(wallSeen.rigidbody, ball->GetComponent<Rigidbody2D>());
}

TEST_F(ContactTest, ChangingARadiusInPlaceKeepsTheTouchGoing) {
    makeBox("Zone", {0, 0}, {2, 2}, {.body = false, .trigger = true});
    GameObject* mole = makeCircle("Mole", {0, 0}, 0.3f);
    steps(2);
    takeLog();
    // No step runs between the two changes, each of which alters the shape while it is touching. A
    // shape taken out and put back would show as an exit and an enter below.
    mole->GetComponent<CircleCollider2D>()->setRadius(0.6f);
    mole->GetComponent<CircleCollider2D>()->setOffset({0.1f, 0});
    steps(2);
    Log log = takeLog();
    EXPECT_EQ(count(log, "Mole TriggerStay Zone"), 2);
    EXPECT_EQ(count(log, "Mole TriggerEnter Zone"), 0);
    EXPECT_EQ(count(log, "Mole TriggerExit Zone"), 0);
    // Offset 0.1 plus radius 0.6 puts the right edge at 0.7.
    EXPECT_FLOAT_EQ(mole->GetComponent<Collider2D>()->bounds().max.x, 0.7f);
}

TEST_F(ContactTest, TemplatesNeverJoinTheWorldCopiesDo) {
    // Built with new rather than createObject and handed to Resources, so it serves as a template
    // and not as an object of the scene.
    auto* prefab = new GameObject("Crate");
    prefab->AddComponent<Rigidbody2D>();
    prefab->AddComponent<BoxCollider2D>();
    prefab->AddComponent<ContactProbe>();
    Resources::Add("prefabs/Test/Crate", prefab);
    GameObject* tmpl = Resources::Load("prefabs/Test/Crate");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_FALSE(tmpl->GetComponent<Collider2D>()->inWorld());
    // The template sits at the origin, so this query would find it had it joined. It must come
    // before the floor is made, which covers the same point.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    makeBox("Floor", {0, 0}, {4, 1}, {.body = false});
    GameObject* copy = Instantiate(tmpl, Vec3{0, 0.9f, 0});
    EXPECT_TRUE(copy->GetComponent<Collider2D>()->inWorld());
    steps(1);
    EXPECT_EQ(count(takeLog(), "Crate CollisionEnter Floor"), 1);
}

}  // namespace
}  // namespace md::test
