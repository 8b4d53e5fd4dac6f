// The world's templates and animators as levels use them: they load, a tile with loot cracks,
// drops once and goes, the crumble's clods fly and fade, obstacles drop near the player, a door
// template's zones find their door, and the digging demo opens its corridor.
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerController.h"
#include "support/GameTest.h"
#include "world/DestructibleTile.h"
#include "world/Terrain.h"
#include "world/Triggers.h"

namespace md {
namespace {

// The tests here spawn real templates by path, so they depend on the names, children and timings
// stored in those templates as well as on the scripts.
class TemplateTest : public test::GameTest {
  protected:
    static int count(const std::string& name) {
        int n = 0;
        // Objects waiting for destruction are left out, so something counts as gone once its
        // destruction is requested, not only when the engine removes it.
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && !o->pendingDestroy() && o->name == name) ++n;
        return n;
    }
    static GameObject* spawn(const std::string& path, Vec3 at = {}) {
        std::string error;
        GameObject* t = Resources::LoadOrError(path, error);
        // A failed load is recorded with its reason but does not stop the test; the caller then
        // gets null, so tests that use the result at once need the path to load.
        EXPECT_NE(t, nullptr) << error;
        return t ? Instantiate(t, at, 0) : nullptr;
    }
};

TEST_F(TemplateTest, EveryWorldTemplateLoadsAndItsAnimatorsPlayWithoutComplaint) {
    const char* paths[] = {
        "prefabs/Tiles/Dirt",
        "prefabs/Tiles/Cracked Dirt",
        "prefabs/Tiles/Wall",
        "prefabs/Tiles/Wall Top",
        "prefabs/Tiles/Floor",
        "prefabs/Tiles/Wood Floor",
        "prefabs/Tiles/Grass Floor",
        "prefabs/Breakable/Ores/Gold Ore",
        "prefabs/Breakable/Ores/Gem Ore",
        "prefabs/Breakable/Ores/Gun Ore 1",
        "prefabs/Breakable/Ores/Shop Ores/Shop Gun Ore",
        "prefabs/Breakable/Ore Spot",
        "prefabs/Breakable/Crate",
        "prefabs/Breakable/Pot",
        "prefabs/Effects/Dirt Crumble",
        "prefabs/Effects/Stone Crumble",
        "prefabs/Effects/Debris",
        "prefabs/Obstacles/Stalagmite",
        "prefabs/Obstacles/Boulder",
        "prefabs/Obstacles/Spike Trap",
        "prefabs/World/Pit",
        "prefabs/World/Pit Edge",
        "prefabs/World/Level Exit",
        "prefabs/World/Centre Exit",
        "prefabs/World/Bonus Exit",
        "prefabs/World/Room Door",
        "prefabs/World/Key Door",
        "prefabs/World/Event Zone",
        "prefabs/World/Story End",
        "prefabs/Sounds/Coin Drop",
        "prefabs/Sounds/Gem Drop",
        "prefabs/Sounds/Door Open",
    };
    float x = 0;
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        // The templates stand in a row 4 units apart, which keeps neighbours from acting on one
        // another while they all run together.
        spawn(path, {x, 40});
        x += 4;
    }
    frames(150);  // every animator has shown its first states, the exits have opened
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors().empty()) << errors().front();
    // The log is searched too, so a complaint that was only written there still fails the test.
    for (std::string_view line : {"no state", "missing", "cannot"})
        EXPECT_FALSE(logged(line)) << line;
}

TEST_F(TemplateTest, AnOreCracksDropsOnceThoughHitAgainAndGoes) {
    GameObject* ore = spawn("prefabs/Breakable/Ores/Gold Ore");
    frames(1);
    auto* tile = ore->GetComponent<DestructibleTile>();
    tile->BulletCollide();
    // Three frames are within the crack animation, so the second hit below lands on a tile that is
    // already breaking. It must add a crumble but no second drop.
    frames(3);
    ASSERT_EQ(count("Gold Ore"), 1) << "the crack plays before the tile goes";
    tile->BulletCollide();  // a second bullet while it cracks
    frames(20);
    EXPECT_EQ(count("Gold Ore"), 0);
    // The drop may be a coin or a gem, so the two counts are added and the sum must be exactly
    // one.
    EXPECT_EQ(count("Coin") + count("Gem"), 1) << "one drop for the break";
    EXPECT_EQ(count("Dirt Crumble"), 2) << "one crumble per hit";

    GameObject* gems = spawn("prefabs/Breakable/Ores/Gem Ore");
    auto* glint = gems->GetComponent<ParticleSystem>();
    frames(1);
    EXPECT_TRUE(glint->isPlaying()) << "a rich ore glints";
    gems->GetComponent<DestructibleTile>()->BulletCollide();
    // No frame runs between the hit and this check, so the glint has to stop inside BulletCollide
    // itself and not at a later update.
    EXPECT_FALSE(glint->isPlaying()) << "the glint stops as it cracks";
}

// Here the shot really flies into the prop, so the collision callbacks are tested, both the solid
// and the trigger kind, together with the tag that decides whether the prop breaks.
TEST_F(TemplateTest, AShotBreaksACrateOrAPotButOtherThingsBumpIntoThem) {
    struct Case {
        const char* what;
        const char* path;
        const char* tag;
        bool trigger;
        bool breaks;
    };
    const Case cases[] = {
        {"solid shot", "prefabs/Breakable/Crate", "Bullets", false, true},
        {"trigger shot", "prefabs/Breakable/Pot", "Bullets", true, true},
        {"something else", "prefabs/Breakable/Crate", "Untagged", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty engine, so a crate or shot left over from the case before
        // cannot take part in the contact.
        Engine::get().reset();
        // The Ref turns null once its object is destroyed, which is what the final check reads; a
        // plain pointer would dangle after the prop breaks.
        Ref<GameObject> target = spawn(c.path, {0, 0});
        GameObject* shot = Engine::get().createObject("Shot");
        shot->setTag(c.tag);
        shot->transform().setPosition({-2, 0, 0});
        auto* rb = shot->AddComponent<Rigidbody2D>();
        rb->setGravityScale(0);
        // At 10 units a second the shot can cover 5 units in the 30 frames, more than the 2 that
        // separate it from the target.
        rb->setVelocity({10, 0});
        auto* collider = shot->AddComponent<CircleCollider2D>();
        collider->setRadius(0.1f);
        collider->setIsTrigger(c.trigger);
        frames(30);
        EXPECT_EQ(!target, c.breaks);
    }
}

TEST_F(TemplateTest, TheCrumbleThrowsClodsThatFadeAndEverythingIsGoneInASecondAndAHalf) {
    GameObject* dirt = spawn("prefabs/Tiles/Dirt", {3, 3});
    frames(1);
    dirt->GetComponent<DestructibleTile>()->BulletCollide();
    // Unlike the ore, plain dirt has no crack to play, so a single frame after the hit is enough
    // for the tile to be gone and its crumble to be there.
    frames(1);
    EXPECT_EQ(count("Dirt"), 0);
    ASSERT_EQ(count("Dirt Crumble"), 1);
    EXPECT_EQ(count("Piece 0") + count("Piece 1") + count("Piece 2") + count("Piece 3"), 4);
    // 90 frames are the second and a half in which the clods must have faded and the crumble must
    // have removed itself.
    frames(90);
    EXPECT_EQ(count("Dirt Crumble"), 0);
    EXPECT_EQ(count("Piece 0"), 0);
}

// The root marks the spot and carries the solid box, while the child Body is the part that is seen
// falling. The two are switched on at different moments: the body when the player is near, the box
// on landing.
TEST_F(TemplateTest, AStalagmiteFallsOntoItsSpotWhenThePlayerComesNear) {
    GameObject* rock = spawn("prefabs/Obstacles/Stalagmite", {0, 0});
    GameObject* player = Engine::get().createObject("Player");
    player->setTag("Player");
    player->AddComponent<PlayerController>();
    player->transform().setPosition({10, 0});
    GameObject* body = rock->transform().Find("Body")->gameObject();
    auto* box = rock->GetComponent<BoxCollider2D>();
    frames(30);
    EXPECT_FALSE(body->activeSelf()) << "out of reach: it waits";
    EXPECT_FALSE(box->enabled());
    // The player goes from 10 units away to 2, so the template's trigger distance has to lie
    // between the two.
    player->transform().setPosition({2, 0});
    frames(10);
    EXPECT_TRUE(body->activeSelf());
    // The local height is measured from the spot, so it runs down to 0. It is still above 0.5
    // after 10 frames and must be 0 after 50.
    EXPECT_GT(body->transform().localPosition().y, 0.5f) << "still falling";
    frames(40);
    EXPECT_NEAR(body->transform().localPosition().y, 0, 1e-4f);
    EXPECT_TRUE(box->enabled()) << "solid once it has landed";
}

TEST_F(TemplateTest, TheRoomDoorTemplateOpensAndClosesItsOwnDoor) {
    GameObject* pair = spawn("prefabs/World/Room Door");
    GameObject* player = Engine::get().createObject("Player");
    player->setTag("Player");
    auto* collider = player->AddComponent<BoxCollider2D>();
    frames(1);
    // Zones are looked up by child name, so renaming a child of the template breaks this lookup.
    auto zone = [&](const char* name) {
        return pair->transform().Find(name)->gameObject()->GetComponent<TriggerController>();
    };
    GameObject* door = pair->transform().Find("Door")->gameObject();
    // The zone callbacks are called directly with the player's collider, so nothing has to move,
    // and each result is checked without a frame in between. Opening comes first because the close
    // check only means something on an open door.
    zone("Open Zone")->OnTriggerEnter2D(collider);
    EXPECT_EQ(door->GetComponent<SpriteRenderer>()->sprite, "Door_Open");
    EXPECT_FALSE(door->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_FALSE(pair->transform().Find("Black Screen")->gameObject()->activeSelf());
    zone("Close Zone")->OnTriggerEnter2D(collider);
    EXPECT_EQ(door->GetComponent<SpriteRenderer>()->sprite, "Door_Closed");
    EXPECT_TRUE(door->GetComponent<BoxCollider2D>()->enabled());
}

// The checks follow one timeline from the trigger: at 2 s the interface is still shown, at 3 s it
// is hidden, at 4 s the screen is partly black in the old scene, and by about 5.1 s the new scene
// is active.
TEST_F(TemplateTest, TheStoryEndHidesTheInterfaceFadesAndLoadsItsScene) {
    GameObject* end = spawn("prefabs/World/Story End");
    GameObject* hud = Engine::get().createObject("HUD");
    auto* story = end->GetComponent<ObjectAnimation>();
    story->mainUI = hud;
    story->sceneToLoad = "test/Exit B";
    GameObject* player = Engine::get().createObject("Player");
    player->setTag("Player");
    player->AddComponent<PlayerController>();
    auto* collider = player->AddComponent<BoxCollider2D>();
    frames(1);
    story->OnTriggerEnter2D(collider);
    frames(2 * 60);
    EXPECT_TRUE(hud->activeSelf()) << "the interface stays while the ground shakes";
    frames(60);
    EXPECT_FALSE(hud->activeSelf());
    // The renderer belongs to the old scene, so it is read only before the load; the last check
    // asks nothing but the engine.
    auto* black = end->transform().Find("Black")->gameObject()->GetComponent<SpriteRenderer>();
    frames(60);
    EXPECT_GT(black->color.a, 0.3f) << "fading";
    EXPECT_NE(Engine::get().activeSceneName(), "test/Exit B");
    frames(65);
    EXPECT_EQ(Engine::get().activeSceneName(), "test/Exit B");
}

TEST_F(TemplateTest, TheDiggingDemoShootsACorridorThroughTheDirt) {
    std::string error;
    ASSERT_TRUE(Engine::get().loadSceneNow("test/Dig", &error)) << error;
    frames(1);
    // Both kinds of dirt are added up, since the corridor may cut through either; the walls are
    // counted the same way to prove that none is lost.
    const int dirtBefore = count("Dirt") + count("Cracked Dirt");
    const int wallsBefore = count("Wall") + count("Wall Top");
    GameObject* driller = nullptr;
    // The driller is found by name and its pointer is used again after 6 s, so the demo must keep
    // it alive for the whole run.
    for (GameObject* o : Engine::get().objects())
        if (o && o->name == "Driller") driller = o;
    ASSERT_NE(driller, nullptr);
    frames(6 * 60);
    // More than 20 tiles must be gone, so a few stray hits are not enough to pass.
    EXPECT_LT(count("Dirt") + count("Cracked Dirt"), dirtBefore - 20);
    EXPECT_EQ(count("Wall") + count("Wall Top"), wallsBefore) << "bullets never break walls";
    EXPECT_GT(driller->transform().position().y, 6) << "it dug its way up the second leg";
}

}  // namespace
}  // namespace md
