// Small scenes drawn offscreen and checked pixel by pixel: draw order, mirroring, tint, flash,
// cameras, lights, lines, meshes and particles.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "support/RenderTest.h"

namespace md {
namespace {

using test::Rgba;

// 64 x 48 pixels, camera size 3: 8 pixels per world unit, the origin at pixel (32, 24).
class RenderTest : public test::RenderTest {
  protected:
    void SetUp() override {
        test::RenderTest::SetUp();
        openScreen(64, 48);
        camera(3);
    }
    static SpriteRenderer* sprite(const char* frame, Vec3 position, const char* layer = "Default",
                                  int order = 0) {
        GameObject* o = Engine::get().createObject(frame);
        o->transform().setPosition(position);
        auto* s = o->AddComponent<SpriteRenderer>();
        s->sprite = frame;
        s->sortingLayer = layer;
        s->sortingOrder = order;
        return s;
    }
};

TEST_F(RenderTest, DrawOrderIsLayerThenOrderThenDistance) {
    struct Case {
        const char* name;
        const char* redLayer;
        int redOrder;
        float redZ;
        const char* blueLayer;
        int blueOrder;
        float blueZ;
        std::array<int, 3> expected;
    };
    const Case cases[] = {
        {"a later layer wins over a higher order", "Player", -5, 0, "Ground", 9, 0, {255, 0, 0}},
        {"the same layer: the higher order wins", "Objects", 1, 0, "Objects", 2, 0, {0, 0, 255}},
        {"same layer and order: the nearer one wins",
         "Objects",
         0,
         -1,
         "Objects",
         0,
         2,
         {255, 0, 0}},
        {"an unknown layer draws as Default", "NoSuchLayer", 0, 0, "Ground", 0, 0, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* red = sprite("T_Red", {0, 0, c.redZ}, c.redLayer, c.redOrder);
        auto* blue = sprite("T_Blue", {0, 0, c.blueZ}, c.blueLayer, c.blueOrder);
        draw();
        EXPECT_EQ(rgb(32, 24), c.expected);
        Destroy(red->gameObject());
        Destroy(blue->gameObject());
        frames(1);
    }
}

// A top-down layer sorts standing things by their feet: the hero (a collider on his root, a body
// and a hand drawn by child objects, the hand with a higher order) and a pot overlap at the
// centre of the view. Whichever stands lower on screen is in front, and the hero's parts stay
// together whatever their order; a layer without the option keeps the plain order rule.
TEST_F(RenderTest, ALayerSortedByFeetDrawsWhatStandsLowerInFront) {
    SortingLayers::set({"Ground", "Default", "Objects"}, {"Objects"});
    struct Case {
        const char* name;
        const char* layer;
        float heroY, potY;
        std::array<int, 3> expected;
    };
    const Case cases[] = {
        {"the hero behind the pot", "Objects", 0.25f, -0.25f, {0, 0, 255}},
        {"the hero in front of the pot", "Objects", -0.25f, 0.25f, {255, 255, 255}},
        {"a layer without the option: the hand's order wins",
         "Default",
         0.25f,
         -0.25f,
         {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* hero = Engine::get().createObject("Hero");
        hero->transform().setPosition({0, c.heroY, 0});
        hero->AddComponent<BoxCollider2D>();
        for (auto [frame, order] : {std::pair{"T_Red", 0}, std::pair{"T_White", 5}}) {
            SpriteRenderer* part = sprite(frame, {0, c.heroY}, c.layer, order);
            part->transform().SetParent(&hero->transform());
        }
        SpriteRenderer* pot = sprite("T_Blue", {0, c.potY}, c.layer);
        pot->gameObject()->AddComponent<BoxCollider2D>();
        draw();
        EXPECT_EQ(rgb(32, 24), c.expected);
        Destroy(hero);
        Destroy(pot->gameObject());
        frames(1);
    }
    SortingLayers::set({});
}

TEST_F(RenderTest, NegativeScaleMirrorsAndRotationTurns) {
    auto* s = sprite("T_LeftRight", {0, 0});
    draw();
    EXPECT_EQ(rgb(29, 24), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(rgb(34, 24), (std::array<int, 3>{0, 255, 0}));

    s->transform().setLocalScale({-1, 1, 1});
    draw();
    EXPECT_EQ(rgb(29, 24), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(rgb(34, 24), (std::array<int, 3>{255, 0, 0}));

    // A quarter turn anticlockwise puts the red half at the bottom.
    s->transform().setLocalScale({1, 1, 1});
    s->transform().setRotation(90);
    draw();
    EXPECT_EQ(rgb(32, 26), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(rgb(32, 21), (std::array<int, 3>{0, 255, 0}));
}

TEST_F(RenderTest, TintAlphaFlashAndHiding) {
    auto* s = sprite("T_White", {0, 0});
    s->color = {1, 0, 0, 0.5f};
    draw();
    Rgba p = pixel(32, 24);
    EXPECT_NEAR(p[0], 128, 2);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);

    // The flash material draws the shape in white (times the tint); holes stay holes.
    s->sprite = "T_Hollow";
    s->color = {1, 1, 1, 1};
    s->material = "Flash";
    draw();
    EXPECT_EQ(rgb(28, 20), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(rgb(32, 24), (std::array<int, 3>{0, 0, 0}));
    s->material = "Default";
    draw();
    EXPECT_EQ(rgb(28, 20), (std::array<int, 3>{255, 0, 0}));

    s->setEnabled(false);
    draw();
    EXPECT_EQ(rgb(28, 20), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(RenderTest, CameraSizePositionViewportAndSwitchingOff) {
    GameObject* cam = Camera::main()->gameObject();
    auto* c = cam->GetComponent<Camera>();
    sprite("T_White", {0, 0});
    // Size 3: one unit is 8 pixels, so the sprite spans x 28..35.
    draw();
    EXPECT_EQ(rgb(28, 24)[0], 255);
    EXPECT_EQ(rgb(27, 24)[0], 0);
    EXPECT_EQ(rgb(35, 24)[0], 255);
    EXPECT_EQ(rgb(36, 24)[0], 0);
    // Size 6 halves it: 4 pixels, x 30..33.
    c->orthographicSize = 6;
    draw();
    EXPECT_EQ(rgb(29, 24)[0], 0);
    EXPECT_EQ(rgb(30, 24)[0], 255);
    EXPECT_EQ(rgb(33, 24)[0], 255);
    EXPECT_EQ(rgb(34, 24)[0], 0);
    // Moving the camera right moves the world left.
    c->orthographicSize = 3;
    cam->transform().setPosition({1, 0, -10});
    draw();
    EXPECT_EQ(rgb(20, 24)[0], 255);
    EXPECT_EQ(rgb(28, 24)[0], 0);

    // A viewport on the right half, cleared grey; the left half keeps the screen's black.
    cam->transform().setPosition({0, 0, -10});
    c->rect = {0.5f, 0, 0.5f, 1};
    c->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    draw();
    EXPECT_EQ(rgb(5, 5), (std::array<int, 3>{0, 0, 0}));
    EXPECT_NEAR(rgb(60, 5)[0], 128, 1);
    // The camera's centre is the viewport's centre (x 48), and its height still spans 6 units.
    EXPECT_EQ(rgb(48, 24)[0], 255);
    EXPECT_EQ(rgb(44, 24)[0], 255);
    EXPECT_NEAR(rgb(42, 24)[0], 128, 1);

    cam->SetActive(false);
    draw();
    EXPECT_EQ(rgb(60, 5), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderTest, ObjectsBehindTheCameraOrOnOtherLayersAreNotDrawn) {
    auto* s = sprite("T_White", {0, 0, -20});
    draw();
    EXPECT_EQ(rgb(32, 24)[0], 0);
    s->transform().setPosition({0, 0, 5});
    s->gameObject()->setLayer(3);
    Camera::main()->cullingMask = ~(1 << 3);
    draw();
    EXPECT_EQ(rgb(32, 24)[0], 0);
    Camera::main()->cullingMask = -1;
    draw();
    EXPECT_EQ(rgb(32, 24)[0], 255);
}

TEST_F(RenderTest, LightsDarkenTheWorldAndBrightenAroundThemselves) {
    // A white floor over the whole view.
    auto* floor = sprite("T_White", {0, 0});
    floor->transform().setLocalScale({10, 10, 1});
    draw();
    EXPECT_EQ(rgb(10, 10)[0], 255);

    GameObject* ambient = Engine::get().createObject("Ambient");
    auto* global = ambient->AddComponent<Light2D>();
    global->lightType = "Global";
    global->color = {1, 1, 1, 1};
    global->intensity = 0.2f;
    GameObject* lamp = Engine::get().createObject("Lamp");
    lamp->transform().setPosition({-1, 0.5f, 0});  // pixel (24, 20)
    auto* point = lamp->AddComponent<Light2D>();
    point->color = {1, 1, 1, 1};
    point->intensity = 1;
    point->pointLightInnerRadius = 0.5f;
    point->pointLightOuterRadius = 2;  // 16 pixels
    draw();
    EXPECT_NEAR(rgb(24, 20)[0], 255, 2);  // inside the inner radius: full light
    EXPECT_NEAR(rgb(60, 44)[0], 51, 3);   // far away: the ambient level
    // The fall-off is centred on the light (pixels 14 and 33 both have their centres 9.5
    // pixels from it).
    const int left = rgb(14, 20)[0], right = rgb(33, 20)[0];
    const int up = rgb(24, 10)[0], down = rgb(24, 29)[0];
    EXPECT_GT(left, 51);
    EXPECT_LT(left, 250);
    EXPECT_NEAR(left, right, 4);
    EXPECT_NEAR(up, down, 4);
    EXPECT_NEAR(left, up, 4);

    // Lights off: no darkness layer at all.
    lamp->SetActive(false);
    global->setEnabled(false);
    draw();
    EXPECT_EQ(rgb(60, 44)[0], 255);
}

TEST_F(RenderTest, LinesAndMeshesDrawWhereTheirPointsAre) {
    GameObject* o = Engine::get().createObject("Laser");
    auto* line = o->AddComponent<LineRenderer>();
    line->SetPosition(0, {-3, 0, 0});
    line->SetPosition(1, {3, 0, 0});
    line->startWidth = line->endWidth = 0.5f;
    line->startColor = line->endColor = {0, 1, 0, 1};
    draw();
    EXPECT_EQ(rgb(10, 24), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(rgb(10, 30), (std::array<int, 3>{0, 0, 0}));
    line->setEnabled(false);

    GameObject* m = Engine::get().createObject("Cone");
    m->transform().setPosition({1, 0, 0});
    auto* filter = m->AddComponent<MeshFilter>();
    filter->mesh = std::make_shared<Mesh>();
    filter->mesh->vertices = {{0, 0, 0}, {2, -1, 0}, {2, 1, 0}};
    filter->mesh->triangles = {0, 1, 2};
    auto* mr = m->AddComponent<MeshRenderer>();
    mr->color = {0, 0, 1, 1};
    draw();
    EXPECT_EQ(rgb(52, 24), (std::array<int, 3>{0, 0, 255}));  // inside, near the wide end
    EXPECT_EQ(rgb(52, 14), (std::array<int, 3>{0, 0, 0}));    // above the triangle
    EXPECT_EQ(rgb(36, 24), (std::array<int, 3>{0, 0, 0}));    // left of its tip

    // A triangle naming a missing vertex is skipped, not read out of bounds.
    filter->mesh->triangles = {0, 1, 7};
    draw();
    EXPECT_EQ(rgb(52, 24), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(RenderTest, ParticlesEmitFlyStopAndKeepTheirPool) {
    GameObject* o = Engine::get().createObject("Sparks");
    auto* ps = o->AddComponent<ParticleSystem>();
    // Added at run time on an active object: playOnAwake has already started it.
    EXPECT_TRUE(ps->isPlaying());
    ps->Stop(true);
    ps->looping = false;
    ps->duration = 0.5f;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 5}, {0.25f, 3}};
    ps->maxParticles = 6;
    ps->startLifetime = 1;
    ps->startSpeed = 0;
    ps->startColor = {1, 1, 0, 1};
    ps->startSize = 1;
    ps->Play();
    frames(1);
    EXPECT_EQ(ps->particleCount(), 5);
    frames(15);  // past 0.25 s: the second burst is capped by the pool
    EXPECT_EQ(ps->particleCount(), 6);
    draw();
    EXPECT_EQ(rgb(32, 24), (std::array<int, 3>{255, 255, 0}));
    frames(30);  // 0.75 s: the cycle is over, so a non-looping system stops emitting
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive());
    frames(30);  // every particle has lived its second
    EXPECT_TRUE(ps->isStopped());
    draw();
    EXPECT_EQ(rgb(32, 24), (std::array<int, 3>{0, 0, 0}));

    // Looping with a rate: a steady stream, and Stop lets living particles finish.
    ps->looping = true;
    ps->bursts.clear();
    ps->rateOverTime = 10;
    ps->maxParticles = 100;
    ps->Play();
    frames(60);
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    ps->Stop();
    EXPECT_GT(ps->particleCount(), 0);
    frames(61);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderTest, ParticleStopActionDestroysTheObject) {
    GameObject* o = Engine::get().createObject("Puff");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->Stop(true);
    ps->looping = false;
    ps->duration = 0.1f;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 3}};
    ps->startLifetime = 0.2f;
    ps->stopAction = "Destroy";
    ps->Play();
    Ref<GameObject> alive(o);
    frames(30);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace md
