// Overlap and ray queries: what they report, in which order, and through which masks.
#include <string>
#include <vector>

#include "PhysicsProbe.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CompositeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"

namespace md::test {
namespace {

using QueryTest = PhysicsTest;

// Keeps the order and any repeats of the query result, so an object with two colliders appears
// twice. That lets one comparison check order and count together.
std::vector<std::string> names(const std::vector<Collider2D*>& cols) {
    std::vector<std::string> out;
    for (Collider2D* c : cols) out.push_back(c->gameObject()->name);
    return out;
}

TEST_F(QueryTest, OverlapReportsEachColliderInCreationOrderTriggersIncluded) {
    // Measured from a query circle of radius 1 at the origin: Tile spans x 0 to 1 and Far lies
    // over 12 units away. Hidden is in range, so only the layer mask can keep it out.
    makeBox("Tile", {0.5f, 0}, {1, 1}, {.body = false});
    GameObject* boss = makeCircle("Boss", {-0.5f, 0}, 0.5f);
    boss->AddComponent<BoxCollider2D>()->setIsTrigger(true);  // hurt-box on the same object
    makeCircle("Zone", {0, 0.5f}, 0.3f, {.body = false, .trigger = true});
    makeCircle("Far", {9, 9}, 0.5f);
    makeCircle("Hidden", {0, -0.5f}, 0.5f, {.body = false, .layer = 2});
    std::vector<Collider2D*> out;
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 1.0f, out), 4);
    EXPECT_EQ(names(out), (std::vector<std::string>{"Tile", "Boss", "Boss", "Zone"}))
        << "layer 2 is left out unless asked for";
    // The single-result form returns the first collider in creation order, not the closest one.
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1.0f)->gameObject()->name, "Tile");
    // Hidden joins the four from before once its layer is asked for.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 1.0f, out, Physics2D::AllLayers), 5);
    // Masks pick layers; nothing in range gives nothing.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 1.0f, out, 1u << 2), 1);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1.0f, 1u << 5), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircleAll({20, 20}, 1.0f, out), 0);
    // The vector still held the one match of an earlier query, so being empty here shows that a
    // query clears old results even when it finds nothing.
    EXPECT_TRUE(out.empty());
    // The same answer by value.
    EXPECT_EQ(names(Physics2D::OverlapCircleAll({0, 0}, 1.0f)),
              (std::vector<std::string>{"Tile", "Boss", "Boss", "Zone"}));
}

TEST_F(QueryTest, RepeatedQueriesReuseTheCallersVector) {
    // The centres run from x 0 to 1.9, all well inside the query circle, which reaches from x -1
    // to 3. The count of 20 therefore stays constant.
    for (int i = 0; i < 20; ++i) makeCircle("C" + std::to_string(i), {i * 0.1f, 0}, 0.3f);
    std::vector<Collider2D*> out;
    Physics2D::OverlapCircleAll({1, 0}, 2, out);
    // The first query has already grown the vector. An unchanged address and capacity after 100
    // more calls mean none of them reallocated it.
    const Collider2D* const* data = out.data();
    const std::size_t capacity = out.capacity();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Physics2D::OverlapCircleAll({1, 0}, 2, out), 20);
    EXPECT_EQ(out.data(), data);
    EXPECT_EQ(out.capacity(), capacity);
}

TEST_F(QueryTest, BoxOverlapTurnsAndCompositeCountsOnce) {
    GameObject* holes = Engine::get().createObject("Holes");
    auto* comp = holes->AddComponent<CompositeCollider2D>();
    comp->setBoxes({{{0, 0}, {1, 1}}, {{1, 0}, {1, 1}}, {{2, 0}, {1, 1}}, {{0, 3}, {1, 1}}});
    makeBox("Post", {0, 1.5f}, {0.2f, 0.2f}, {.body = false});
    std::vector<Collider2D*> out;
    // The query crosses all three boxes of the row, yet Holes is listed once, because results are
    // colliders and not their shapes.
    EXPECT_EQ(names(Physics2D::OverlapBoxAll({1, 0.75f}, {3, 2}, 0)),
              (std::vector<std::string>{"Holes", "Post"}));
    // A thin box along y misses the row unless turned onto it.
    EXPECT_EQ(Physics2D::OverlapBoxAll({3.5f, 0}, {0.2f, 3}, 0, out), 0);
    // Turned by 90 degrees, the 3-unit side lies along x and reaches from 3.5 back to the box at x
    // 2.
    EXPECT_EQ(Physics2D::OverlapBoxAll({3.5f, 0}, {0.2f, 3}, 90, out), 1);
    EXPECT_EQ(Physics2D::OverlapBox({0, 3}, {0.1f, 0.1f}, 0), comp);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 1.5f})->gameObject()->name, "Post");
    // This point lies above Post, whose top is at y 1.6, and below the upper box, so the composite
    // must not fill the gap between its boxes.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 2}), nullptr);
}

TEST_F(QueryTest, PolygonsOfAnyShapeAndWindingCoverTheirOutline) {
    GameObject* o = Engine::get().createObject("Ell");
    // The outline is given in local coordinates. With the object at x 10, local (0.5, 1.5) is
    // queried as world (10.5, 1.5).
    o->transform().setPosition({10, 0});
    auto* poly = o->AddComponent<PolygonCollider2D>();
    // An L, clockwise: concave, so it is cut into triangles.
    poly->setPoints({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}});
    EXPECT_EQ(Physics2D::OverlapPoint({10.5f, 1.5f}), poly);
    EXPECT_EQ(Physics2D::OverlapPoint({11.5f, 0.5f}), poly);
    EXPECT_EQ(Physics2D::OverlapPoint({11.5f, 1.5f}), nullptr) << "the notch is empty";
    std::vector<Collider2D*> out;
    EXPECT_EQ(Physics2D::OverlapCircleAll({11, 1}, 1.5f, out), 1) << "one collider, many pieces";
    // A convex outline of ten points is cut into pieces Box2D accepts.
    std::vector<Vec2> ring;
    // Ten corners at radius 2, 36 degrees apart. Box2D polygons hold at most eight vertices by
    // default, so even this convex ring can't be a single shape.
    for (int i = 0; i < 10; ++i) ring.push_back(math::directionFromDeg(i * 36.0f) * 2);
    poly->setPoints(ring);
    EXPECT_EQ(Physics2D::OverlapPoint({10 + 1.8f, 0}), poly);
    EXPECT_EQ(Physics2D::OverlapPoint({10 - 1.8f, 0.1f}), poly);
    EXPECT_EQ(Physics2D::OverlapPoint({10 + 2.1f, 0}), nullptr);
    // Degenerate outlines take no part (and say so) instead of becoming a default box.
    poly->setPoints({{0, 0}, {1, 1}, {2, 2}});
    EXPECT_EQ(Physics2D::OverlapPoint({11, 1}), nullptr);
    // Three points on one line enclose no area. Either outcome passes: the collider is out of the
    // world, or its bounds have no width. The bounds are read only when it is in the world.
    EXPECT_FALSE(poly->inWorld() && poly->bounds().size().x > 0);
}

TEST_F(QueryTest, RaycastFindsTheNearestAndReportsTheColliderItStartsIn) {
    GameObject* wall = makeBox("Wall", {5, 0}, {1, 4}, {.body = false});
    makeBox("Zone", {2, 0}, {1, 4}, {.body = false, .trigger = true, .layer = 8});
    makeBox("Back", {8, 0}, {1, 4}, {.body = false});
    // The direction has length 2, but the hit distance is still 1.5 world units, so it is
    // normalised first. Zone's near face is at 2 - 0.5 = 1.5.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name, "Zone") << "triggers are hit too";
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-4);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4);
    // Clearing bit 8 removes Zone's layer, and the next face is Wall's at 5 - 0.5 = 4.5.
    hit = Physics2D::Raycast({0, 0}, {1, 0}, Physics2D::Infinity, ~(1u << 8));
    EXPECT_EQ(hit.collider, wall->GetComponent<Collider2D>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.0f)) << "too short";
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0})) << "no direction";
    // From inside: that collider, at distance 0, at the origin, facing back.
    hit = Physics2D::Raycast({5, 1}, {1, 0});
    EXPECT_EQ(hit.collider, wall->GetComponent<Collider2D>());
    EXPECT_EQ(hit.distance, 0);
    EXPECT_EQ(hit.point, Vec2(5, 1));
    EXPECT_EQ(hit.normal, Vec2(-1, 0));
    std::vector<RaycastHit2D> all;
    // Zone lies behind the origin. Back's near face is at 7.5, which gives the distance 2.5
    // checked below.
    EXPECT_EQ(Physics2D::RaycastAll({5, 1}, {1, 0}, 10, all), 2);
    EXPECT_EQ(all[0].collider, wall->GetComponent<Collider2D>());
    EXPECT_EQ(all[1].collider->gameObject()->name, "Back");
    EXPECT_NEAR(all[1].distance, 2.5f, 1e-4);
    // From x -1 the near faces are 2.5, 5.5 and 8.5 units away, all within 20.
    EXPECT_EQ(Physics2D::RaycastAll({-1, 0}, {1, 0}, 20, all), 3);
}

}  // namespace
}  // namespace md::test
