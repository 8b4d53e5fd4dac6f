// Puddles: ripples at the walker's shadow when it steps in and at each walker's cadence while it
// stays; nothing for a walker without a shadow.
#include <string>
#include <vector>

#include "enemies/EnemyController.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerController.h"
#include "support/GameTest.h"
#include "world/PuddleScript.h"

namespace md {
namespace {

// The fixture sets up one 4 by 4 trigger puddle with a ripple template for ordinary walkers and
// another for boss parts. Tests build walkers outside it, move them in by setting their position,
// step frames and count the spawned ripples by name.
class PuddleTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        std::vector<GameObject*> roots;
        std::string errors;
        // The roots are used by index below, in the order of the scene text, so a failed parse has
        // to end the set-up here.
        ASSERT_TRUE(SceneBuilder::buildSceneFromText(
            R"({"objects": [{"name": "Ripple"}, {"name": "Boss Ripple"}]})", "fixture", roots,
            errors))
            << errors;
        Resources::Add("test/Ripple", roots[0]);
        Resources::Add("test/Boss Ripple", roots[1]);
        GameObject* o = Engine::get().createObject("Puddle");
        o->AddComponent<BoxCollider2D>()->setSize({4, 4});
        o->GetComponent<BoxCollider2D>()->setIsTrigger(true);
        puddle = o->AddComponent<PuddleScript>();
        puddle->Effect = roots[0];
        puddle->Effect2 = roots[1];
    }
    // Something that walks: a body and a collider, away from the puddle until it is moved in.
    GameObject* walker(const std::string& name, const std::string& tag) {
        GameObject* o = Engine::get().createObject(name);
        o->setTag(tag);
        // The puddle reaches 2 units from its centre, so x = 20 is well outside, and without
        // gravity the walker stays there until a test moves it.
        o->transform().setPosition({20, 0, 0});
        auto* body = o->AddComponent<Rigidbody2D>();
        body->setGravityScale(0);
        o->AddComponent<CircleCollider2D>()->setRadius(0.3f);
        return o;
    }
    GameObject* shadowOf(GameObject* o) {
        GameObject* s = Engine::get().createObject("Shadow", &o->transform());
        // The offset keeps the shadow's position different from the walker's, so a position check
        // can tell which of the two a ripple was placed at.
        s->transform().setLocalPosition({0, -0.4f, 0});
        return s;
    }
    std::vector<GameObject*> ripples(const char* name = "Ripple") const {
        std::vector<GameObject*> out;
        // Nothing here looks at age, so the result is a running total for as long as the ripples
        // stay in the engine's list; the tests compare totals before and after a wait.
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && o->name == name) out.push_back(o);
        return out;
    }
    // Converts at 60 frames a second; the added 0.5 makes the cast round to the nearest frame
    // instead of cutting down, so 1.5 s gives 90.5 and then 90.
    static void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    PuddleScript* puddle = nullptr;
};

TEST_F(PuddleTest, APlayerRipplesOnEntryThenFastWhileMovingAndSlowlyWhileStanding) {
    GameObject* player = walker("Player", "Player");
    auto* controller = player->AddComponent<PlayerController>();
    controller->setEnabled(false);  // the test says whether the avatar moves
    GameObject* shadow = shadowOf(player);
    controller->theShadow = shadow->AddComponent<SpriteRenderer>();
    auto* anim = player->AddComponent<Animator>();
    anim->controller = "Player/Bunny";
    controller->anim = anim;
    frames(2);

    player->transform().setPosition({0, 0, 0});
    frames(1);
    ASSERT_EQ(ripples().size(), 1u) << "one ripple as the player steps in";
    EXPECT_EQ(ripples()[0]->transform().position(), shadow->transform().position());

    // Standing: every 0.7 s and the wait for the next stay.
    seconds(2.0);
    // The entry ripple, then one after each full wait: about 0.7 s and 1.4 s. The third wait would
    // end after 2.1 s, outside these 2 s.
    EXPECT_EQ(ripples().size(), 3u);

    // Moving: about every 0.08 s; the standing ripple already asked for still comes.
    const std::size_t before = ripples().size();
    for (int i = 0; i < 60; ++i) {
        anim->SetBool("isMoving", true);
        frames(1);
    }
    // 0.08 s is 4.8 frames, so a ripple comes every 5 or 6 frames, which is 12 or 10 in the 60
    // frames, and the pending standing ripple may add one.
    const std::size_t moving = ripples().size() - before;
    EXPECT_GE(moving, 9u);
    EXPECT_LE(moving, 13u);

    // Out of the puddle: the last asked-for ripple at most, then nothing.
    player->transform().setPosition({20, 0, 0});
    // Ten frames are longer than the 0.08 s wait, so a ripple already asked for lands before the
    // count is taken. The 1.5 s after it would also reveal a chain still running at the slow 0.7 s
    // pace.
    frames(10);
    const std::size_t after = ripples().size();
    seconds(1.5);
    EXPECT_EQ(ripples().size(), after);
}

TEST_F(PuddleTest, EnemiesShareOneChainAndAWalkerWithoutAShadowLeavesNone) {
    struct Case {
        int enemies;
        bool shadows;
        // Both bounds are inclusive. A wait of 0.2 s plus a step is 13 frames, so 120 frames hold
        // 9 chain ripples; one entry makes 10 and two entries make 11, each in the middle of its
        // range.
        std::size_t minimum, maximum;  // ripples in 2 s
    } cases[] = {
        {1, true, 9, 11},   // the entry ripple, then one every 0.2 s and a step
        {2, true, 10, 12},  // two entries, then the same single chain
        {1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enemies);
        std::vector<GameObject*> enemies;
        for (int i = 0; i < c.enemies; ++i) {
            GameObject* e = walker("Enemy", "Enemy");
            auto* controller = e->AddComponent<EnemyController>();
            controller->setEnabled(false);
            if (c.shadows) controller->Shadow = shadowOf(e);
            enemies.push_back(e);
        }
        frames(2);
        // Two enemies land at x = -0.5 and 0.5; with a radius of 0.3 they are both inside the
        // puddle and do not touch each other.
        for (std::size_t i = 0; i < enemies.size(); ++i)
            enemies[i]->transform().setPosition({static_cast<float>(i) - 0.5f, 0, 0});
        seconds(2.0);
        const std::size_t n = ripples().size();
        EXPECT_GE(n, c.minimum);
        EXPECT_LE(n, c.maximum);
        // The puddle is shared by all cases, so the ripples must go for the next count to start at
        // zero, and the 30 frames outlast a 0.2 s wait begun by the old enemies.
        for (GameObject* e : enemies) Destroy(e);
        for (GameObject* r : ripples()) Destroy(r);
        frames(30);
    }
}

TEST_F(PuddleTest, AnEnemyGoneDuringTheWaitLeavesNoRippleAndTheChainGoesOnWithTheNext) {
    GameObject* first = walker("Enemy", "Enemy");
    first->AddComponent<EnemyController>()->setEnabled(false);
    first->GetComponent<EnemyController>()->Shadow = shadowOf(first);
    frames(2);
    first->transform().setPosition({0, 0, 0});
    frames(3);  // entry ripple, and the chain's wait has begun
    ASSERT_EQ(ripples().size(), 1u);
    Destroy(first);
    // Half a second outlasts the 0.2 s wait, so the chain has come to the point where it would
    // have rippled at the destroyed enemy.
    seconds(0.5);
    EXPECT_EQ(ripples().size(), 1u);

    GameObject* second = walker("Enemy", "Enemy");
    second->AddComponent<EnemyController>()->setEnabled(false);
    second->GetComponent<EnemyController>()->Shadow = shadowOf(second);
    frames(2);
    second->transform().setPosition({0.5f, 0, 0});
    seconds(1.0);
    // The total still includes the first enemy's ripple. The second adds its entry and about four
    // more in 60 frames at 13 frames each, which makes about 6.
    EXPECT_GE(ripples().size(), 5u) << "the chain goes on at the next enemy";
}

TEST_F(PuddleTest, BossPartsRippleWithTheirOwnEffectEveryFourTenths) {
    // A boss part has neither a controller nor a shadow; its tag alone selects the second effect,
    // and the ripple appears at the part's own position.
    GameObject* part = walker("Claw", "Ripple Part");
    frames(2);
    part->transform().setPosition({0, 0, 0});
    frames(1);
    ASSERT_EQ(ripples("Boss Ripple").size(), 1u);
    EXPECT_EQ(ripples("Boss Ripple")[0]->transform().position(), part->transform().position());
    seconds(2.0);
    const std::size_t n = ripples("Boss Ripple").size();
    // 0.4 s is 24 frames, or 25 with the extra step, so 120 frames add four or five ripples to the
    // one from entry.
    EXPECT_GE(n, 5u);
    EXPECT_LE(n, 6u);
    EXPECT_TRUE(ripples().empty());
}

}  // namespace
}  // namespace md
