// Diggable tiles, their drops, ore spots, holes and breakable props.
#include <string>
#include <vector>

#include "enemies/FloatingEnemy.h"
#include "engine/core/Engine.h"
#include "engine/pathfinding/PathComponents.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerController.h"
#include "support/GameTest.h"
#include "world/DestructibleTile.h"
#include "world/Terrain.h"

namespace md {
namespace {

// Tiles are built by hand here, not loaded, so each test controls every list and threshold. Drops
// are copied from objects made by loot(), and those originals are counted too, so an expected
// total is one higher than the number of copies.
class TerrainTest : public test::GameTest {
  protected:
    // An inactive object to copy from: its copies are counted by name.
    GameObject* loot(const std::string& name) {
        GameObject* o = Engine::get().createObject(name);
        o->SetActive(false);
        return o;
    }
    static int count(const std::string& name) {
        int n = 0;
        for (GameObject* o : Engine::get().objects())
            if (o && !o->pendingDestroy() && o->name == name) ++n;
        return n;
    }
    DestructibleTile* tile(const std::string& tag, Vec3 at = {}) {
        GameObject* o = Engine::get().createObject("Tile");
        o->setTag(tag);
        o->transform().setPosition(at);
        o->AddComponent<BoxCollider2D>();
        auto* t = o->AddComponent<DestructibleTile>();
        // Every tile shares the one crumble made in SetUp, so the number of crumbles beyond that
        // original tells how many tiles left one.
        t->dirtCrumble = crumble;
        return t;
    }
    void SetUp() override {
        test::GameTest::SetUp();
        crumble = loot("Crumble");
    }
    GameObject* crumble = nullptr;
};

// The ranges are cumulative upper limits that include their end: up to 5 legend, up to 20 rare, up
// to 50 uncommon, above that common. So 20 is still rare and 20.5 is uncommon. An empty legend or
// rare list passes to uncommon, but an empty common list drops nothing.
TEST_F(TerrainTest, EachGunBandDropsFromItsListAndEmptyRareListsFallBackToUncommon) {
    struct Case {
        float r;
        bool emptyLegend, emptyRare, emptyCommon;
        const char* expected;  // nullptr: nothing drops
    };
    const Case cases[] = {
        {0, false, false, false, "Legend"},       {5, false, false, false, "Legend"},
        {5.01f, false, false, false, "Rare"},     {20, false, false, false, "Rare"},
        {20.5f, false, false, false, "Uncommon"}, {50, false, false, false, "Uncommon"},
        {50.5f, false, false, false, "Common"},   {100, false, false, false, "Common"},
        {3, true, false, false, "Uncommon"},      {10, false, true, false, "Uncommon"},
        {70, false, false, true, nullptr},
    };
    GameObject* legend = loot("Legend");
    GameObject* rare = loot("Rare");
    GameObject* uncommon = loot("Uncommon");
    GameObject* common = loot("Common");
    const char* names[] = {"Legend", "Rare", "Uncommon", "Common"};
    for (const Case& c : cases) {
        SCOPED_TRACE("r = " + std::to_string(c.r));
        DestructibleTile* t = tile("Dirt", {2, 3});
        t->Range3 = 5;
        t->Range2 = 20;
        t->Range1 = 50;
        if (!c.emptyLegend) t->legendDrops = {legend};
        if (!c.emptyRare) t->rareDrops = {rare};
        t->uncommonDrops = {uncommon};
        if (!c.emptyCommon) t->commonDrops = {common};
        // Originals and the drops of earlier cases stay in the engine, so each case compares
        // against its own starting counts.
        int before[4];
        for (int i = 0; i < 4; ++i) before[i] = count(names[i]);
        // The roll is passed in instead of drawn, which makes the band edges testable, and the
        // drop is there at once without a frame.
        t->spawnGunFor(c.r);
        EXPECT_FLOAT_EQ(t->lastGunRoll(), c.r);
        for (int i = 0; i < 4; ++i) {
            // A null expectation gives false for all four names, and the test for null comes first
            // so that no string is built from it.
            const bool expected = c.expected && std::string(c.expected) == names[i];
            EXPECT_EQ(count(names[i]) - before[i], expected ? 1 : 0) << names[i];
        }
    }
}

TEST_F(TerrainTest, ItemRollsForBrokenAndShopTiles) {
    GameObject* item = loot("Item");
    GameObject* rareItem = loot("Rare Item");
    DestructibleTile* t = tile("Dirt");
    t->items = {item};
    t->rareItems = {rareItem};
    // Breaking: rare below Range1 percent, so Range1 = 0 is never rare.
    t->Range1 = 0;
    // Comparing addresses shows that the method returns the tile's own list and not a copy. With a
    // limit of 0 even a roll of 0 is ordinary, because the comparison is strictly below.
    for (float r : {0.0f, 50.0f, 100.0f}) EXPECT_EQ(&t->itemListFor(r), &t->items);
    t->Range1 = 30;
    EXPECT_EQ(&t->itemListFor(29.9f), &t->rareItems);
    EXPECT_EQ(&t->itemListFor(30), &t->items);
    // Shop tiles: rare when the tenth-scale draw is above Range1.
    t->Range1 = 9;
    // The draws are whole numbers from 0 to 9. None is above 9, so all are ordinary; with -1
    // below, all are above it and all are rare.
    for (int a = 0; a < 10; ++a) EXPECT_EQ(&t->shopItemListFor(a), &t->items);
    t->Range1 = -1;
    for (int a = 0; a < 10; ++a) EXPECT_EQ(&t->shopItemListFor(a), &t->rareItems);
    // Without rare items every roll uses the ordinary list.
    t->rareItems.clear();
    EXPECT_EQ(&t->itemListFor(0), &t->items);
    // The limit is still -1, so a draw of 9 would choose the rare list; since that is empty, the
    // ordinary one is returned.
    EXPECT_EQ(&t->shopItemListFor(9), &t->items);
}

// An empty list may only skip the drop itself: the tile must still go, leave its crumble and make
// its sound.
TEST_F(TerrainTest, EmptyDropListsSkipTheDropButTheTileStillBreaks) {
    DestructibleTile* gun = tile("Dirt");
    gun->shouldDropGun = true;  // every gun list empty
    DestructibleTile* item = tile("Dirt");
    item->shouldDropItem = true;  // no items at all
    item->sound = loot("Sound");
    frames(1);
    gun->BulletCollide();
    item->BulletCollide();
    frames(1);
    EXPECT_EQ(count("Tile"), 0);
    EXPECT_EQ(count("Crumble"), 3);  // the template and one per tile
    EXPECT_EQ(count("Sound"), 2);    // the sound still follows the skipped item
}

TEST_F(TerrainTest, WallsAndShopDisplaysIgnoreHitsAndDirtBreaksWithOneCrumble) {
    DestructibleTile* wall = tile("Wall");
    DestructibleTile* shop = tile("Shop Item");
    DestructibleTile* dirt = tile("Dirt");
    frames(1);
    wall->BulletCollide();
    shop->BulletCollide();
    dirt->BulletCollide();
    frames(1);
    EXPECT_EQ(count("Tile"), 2);
    // The original and the dirt's own crumble; the wall and the shop display add none.
    EXPECT_EQ(count("Crumble"), 2);
}

TEST_F(TerrainTest, AShopTileTurnsIntoItsMerchandiseAtStart) {
    GameObject* gun = loot("Gun");
    DestructibleTile* t = tile("Shop Item", {4, 1});
    t->isShopItem = true;
    t->shouldDropGun = true;
    // The roll is random here, but the outcome is not: legend and rare are empty and fall back to
    // uncommon, and both lists that remain hold the same gun.
    t->commonDrops = {gun};
    t->uncommonDrops = {gun};
    frames(2);
    EXPECT_EQ(count("Tile"), 0);
    // The original and the one copy the tile turned into, without any hit.
    ASSERT_EQ(count("Gun"), 2);
    EXPECT_EQ(count("Crumble"), 1) << "a shop tile leaves no crumble";
}

TEST_F(TerrainTest, DiggingOpensThePathGridUnderTheTile) {
    GameObject* g = Engine::get().createObject("Grid");
    auto* grid = g->AddComponent<PathGrid>();
    grid->width = 8;
    grid->depth = 8;
    grid->obstacleLayers = {0};
    DestructibleTile* t = tile("Dirt", {0.5f, 0.5f});
    frames(1);
    grid->Scan();
    const GridCell cell = grid->graph().worldToCell({0.5f, 0.5f});
    // The cell has to be blocked first, otherwise finding it walkable after the hit would prove
    // nothing.
    ASSERT_FALSE(grid->graph().isWalkable(cell));
    t->BulletCollide();
    // There is no new Scan and no frame since the hit, so BulletCollide itself must have opened
    // the cell.
    EXPECT_TRUE(grid->graph().isWalkable(cell));
}

// Each case drives a tagged body into a tile. Dirt gives way to enemies, to companions, and to a
// player only while knocked back or a mole; a wall gives way to none of the visitors tried.
TEST_F(TerrainTest, ContactsBreakDirtOnlyForTheRightVisitors) {
    struct Case {
        const char* tileTag;
        const char* otherTag;
        bool knockedBack, mole;
        bool breaks;
    };
    const Case cases[] = {
        {"Dirt", "Enemy", false, false, true},
        {"Wall", "Enemy", false, false, false},
        {"Dirt", "Player", false, false, false},
        {"Dirt", "Player", true, false, true},
        {"Wall", "Player", true, false, false},
        {"Dirt", "Player", false, true, true},
        {"Dirt", "Companion", false, false, true},
        // Walls stand against everything, drilling and companions included.
        {"Wall", "Player", false, true, false},
        {"Wall", "Companion", false, false, false},
        {"Dirt", "Untagged", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tileTag) + " touched by " + c.otherTag);
        DestructibleTile* t = tile(c.tileTag, {0, 0});
        GameObject* o = Engine::get().createObject("Visitor");
        o->setTag(c.otherTag);
        o->transform().setPosition({1.2f, 0});
        auto* body = o->AddComponent<Rigidbody2D>();
        body->setGravityScale(0);
        body->setVelocity({-3, 0});
        o->AddComponent<BoxCollider2D>();
        // Only the player case needs a controller, because the two flags that decide the outcome
        // are stored on it.
        if (std::string(c.otherTag) == "Player") {
            auto* p = o->AddComponent<PlayerController>();
            p->isKnockedBack = c.knockedBack;
            p->isMole = c.mole;
        }
        frames(20);
        EXPECT_EQ(count("Tile"), c.breaks ? 0 : 1);
        Destroy(o);
        // If the tile broke, t points to a destroyed object, so the count is asked before the
        // pointer is used. Removing a surviving tile leaves exactly one for the next case to
        // count.
        if (count("Tile")) Destroy(t->gameObject());
        frames(1);
    }
}

TEST_F(TerrainTest, HolesLetOnlyFloatingEnemiesThrough) {
    GameObject* hole = Engine::get().createObject("Hole");
    auto* box = hole->AddComponent<BoxCollider2D>();
    hole->AddComponent<HoleObjects>()->notHole = true;
    auto enemy = [](const char* name, float y) {
        GameObject* e = Engine::get().createObject(name);
        e->setTag("Enemy");
        e->transform().setPosition({1.5f, y});
        auto* body = e->AddComponent<Rigidbody2D>();
        body->setGravityScale(0);
        body->setVelocity({-4, 0});
        return e;
    };
    GameObject* floater = enemy("Floater", 0.2f);
    auto* floaterCircle = floater->AddComponent<CircleCollider2D>();
    floater->AddComponent<FloatingEnemy>();
    GameObject* walker = enemy("Walker", -0.2f);
    auto* walkerCircle = walker->AddComponent<CircleCollider2D>();
    // The velocity is set again before each frame because a contact would take it away. At 4 units
    // a second, 40 frames cover about 2.7 units, enough to bring an unhindered enemy from 1.5 to
    // beyond 0.
    for (int i = 0; i < 40; ++i) {  // both keep walking left, as their movement would
        for (GameObject* e : {floater, walker})
            e->GetComponent<Rigidbody2D>()->setVelocity({-4, 0});
        frames(1);
    }
    // The exception is made per pair of colliders, so the hole stays solid for the walker while
    // the floater passes.
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(floaterCircle, box));
    EXPECT_FALSE(Physics2D::GetIgnoreCollision(walkerCircle, box));
    EXPECT_LT(floater->transform().position().x, 0) << "the floater crossed the hole";
    EXPECT_GT(walker->transform().position().x, 0.5f) << "the walker stopped at the edge";
}

// The first roll decides for the super ore, the second between the two normal ores, and a shop ore
// overrides both. The rolls are passed in, so each edge can be tried exactly.
TEST_F(TerrainTest, OreSpotChoosesShopThenSuperThenNormal) {
    GameObject* n1 = loot("Ore");
    GameObject* n2 = loot("Ore 2");
    GameObject* super = loot("Super Ore");
    GameObject* shop = loot("Shop Ore");
    auto* spot = Engine::get().createObject("Spot")->AddComponent<OreSpawnManager>();
    spot->normalOre = n1;
    spot->superOre = super;
    spot->superSpawnPercent = 10;
    // The percentage includes its end: 10 against 10 is super, while 10.5 is not.
    EXPECT_EQ(spot->oreFor(10, 10), super);
    EXPECT_EQ(spot->oreFor(10.5f, 10), n1) << "no second ore set";
    spot->normalOre2 = n2;
    EXPECT_EQ(spot->oreFor(50, 5), n1);
    // The second roll gives the first ore up to 5 and the second from 6, once a second ore is set.
    EXPECT_EQ(spot->oreFor(50, 6), n2);
    spot->shopOre = shop;
    // A first roll of 0 would be super ore, so this shows that the shop ore is chosen before the
    // percentage is looked at.
    EXPECT_EQ(spot->oreFor(0, 0), shop);
    frames(1);
    // The original and the one that the spot placed by itself during the frame.
    EXPECT_EQ(count("Shop Ore"), 2);
}

TEST_F(TerrainTest, BreakableDropsByPercentAndAlwaysAtOneHundred) {
    GameObject* item = loot("Item");
    auto* crate = Engine::get().createObject("Crate")->AddComponent<Breakable>();
    crate->shouldDropItem = true;
    crate->itemsToDrop = {item};
    crate->itemDropPercent = 40;
    crate->dropFor(40);
    // Only the original is counted, so a roll equal to the percentage drops nothing; 39.9 is below
    // 40 and adds the first copy.
    EXPECT_EQ(count("Item"), 1);
    crate->dropFor(39.9f);
    EXPECT_EQ(count("Item"), 2);
    crate->itemDropPercent = 100;
    // By the strict comparison 100 against 100 would fail, so a percentage of 100 has to drop
    // whatever the roll is.
    crate->dropFor(100);
    EXPECT_EQ(count("Item"), 3);
    crate->itemsToDrop.clear();
    crate->dropFor(0);
    EXPECT_EQ(count("Item"), 3);
    // The item list is empty by now, and the crate must still break.
    crate->BulletCollide();
    frames(1);
    EXPECT_EQ(count("Crate"), 0);
}

TEST_F(TerrainTest, DebrisSlowsDownFadesAndGoes) {
    GameObject* piece = Engine::get().createObject("Piece");
    auto* body = piece->AddComponent<SpriteRenderer>();
    auto* bits = piece->AddComponent<BrokenPieces>();
    bits->theBody = body;
    frames(1);
    const Vec3 start = bits->direction();
    EXPECT_LE(std::abs(start.x), 3.0f);
    EXPECT_LE(std::abs(start.y), 3.0f);
    frames(60);
    // The piece slows down, so its speed may not grow; the small margin allows for rounding and
    // for a start close to zero.
    EXPECT_LT(std::abs(bits->direction().x), std::abs(start.x) + 1e-6f);
    EXPECT_FLOAT_EQ(body->color.a, 1) << "no fading before the lifetime ends";
    // 191 frames have run by then, about 3.2 s, which is roughly halfway through the fade. The 30
    // after that reach about 3.7 s, past its end at 3.4 s.
    frames(130);  // past 3 s, then 0.4 s of fading
    EXPECT_LT(body->color.a, 1);
    frames(30);
    EXPECT_EQ(count("Piece"), 0);
}

}  // namespace
}  // namespace md
