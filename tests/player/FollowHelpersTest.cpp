// The small helpers around the avatar and the bosses: the afterimage trail, the chasing boss part,
// followers glued to their parent, timed removal, and the level light switched by the player's
// distance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "player/FollowPlayer.h"
#include "player/GhostEffect.h"
#include "player/LightController.h"
#include "player/PlayerController.h"
#include "player/SelfRemoval.h"
#include "support/EngineTest.h"

namespace md {
namespace {

class FollowHelpersTest : public test::EngineTest {
  protected:
    // Live objects named `name`, the template itself left out.
    static std::vector<GameObject*> copies(const std::string& name, GameObject* original) {
        std::vector<GameObject*> out;
        for (GameObject* o : Engine::get().objects())
            if (o && o != original && !o->pendingDestroy() && o->name == name) out.push_back(o);
        return out;
    }
    PlayerController* makePlayer(Vec3 at) {
        GameObject* o = Engine::get().createObject("Player");
        o->setTag("Player");
        o->transform().setPosition(at);
        return o->AddComponent<PlayerController>();
    }
};

TEST_F(FollowHelpersTest, TheTrailMirrorsDashGhostsButNeverTheEndlessOnes) {
    struct Case {
        const char* what;
        bool dash1, noStop;
        Vec3 scale;
    };
    const Case cases[] = {
        {"dash ghosts follow the facing", true, false, {-1, 1, 1}},
        {"endless ghosts stay unmirrored", false, true, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::get().reset();
        GameObject* ghost = Engine::get().createObject("Ghost");
        GameObject* owner = Engine::get().createObject("Owner");
        auto* trail = owner->AddComponent<GhostEffect>();
        trail->ghost = ghost;
        trail->ghostDelay = 0.105f;  // seven frames of countdown, a copy on the eighth
        trail->isDash1 = c.dash1;
        trail->noStop = c.noStop;
        trail->isTurned = true;
        frames(3);
        EXPECT_TRUE(copies("Ghost", ghost).empty()) << "nothing while inactive";
        trail->isActive = true;
        frames(8);
        std::vector<GameObject*> made = copies("Ghost", ghost);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->transform().localScale(), c.scale);
        frames(7);
        EXPECT_EQ(copies("Ghost", ghost).size(), 1u);
        frames(1);
        EXPECT_EQ(copies("Ghost", ghost).size(), 2u);
        trail->Deactivate = true;
        frames(30);
        EXPECT_EQ(copies("Ghost", ghost).size(), 2u);
    }
}

TEST_F(FollowHelpersTest, TheBossPartChasesInRangeStopsReturnsAndOtherwiseSnapsHome) {
    PlayerController* player = makePlayer({2, 0, 0});
    GameObject* part = Engine::get().createObject("Claw");
    auto* body = part->AddComponent<Rigidbody2D>();
    body->setGravityScale(0);
    auto* chaser = part->AddComponent<FollowPlayer>();
    chaser->theRB = body;
    chaser->moveSpeed = 2;
    chaser->rangeToChasePlayer = 3;
    frames(1);
    EXPECT_EQ(FollowPlayer::instance.get(), chaser);

    // No flag: back on the start point every frame, whatever moved it.
    part->transform().setPosition({0.5f, 0.5f, 0});
    frames(1);
    EXPECT_EQ(part->transform().position(), (Vec3{0, 0, 0}));

    // In range: velocity is the unnormalised offset times the speed.
    chaser->Follow = true;
    frames(1);
    const Vec3 p = part->transform().position();
    EXPECT_NEAR(body->velocity().x, (2 - p.x) * 2, 1e-3f);
    EXPECT_TRUE(chaser->Follow);
    chaser->Stop = true;
    frames(1);
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
    chaser->Stop = false;

    // Out of range: the chase ends, the part stands and, with no flag left, is put back home.
    player->transform().setPosition({10, 0, 0});
    frames(1);
    EXPECT_FALSE(chaser->Follow);
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
    EXPECT_EQ(part->transform().position(), (Vec3{0, 0, 0}));
    part->transform().setPosition({1, 1, 0});
    chaser->Return = true;
    frames(1);
    EXPECT_GT(body->velocity().magnitude(), 0) << "heads home instead of jumping";
    EXPECT_NEAR(body->velocity().x, -part->transform().position().x * 2, 0.1f);
}

TEST_F(FollowHelpersTest, FollowersAndTimedRemoval) {
    // A follower sits on its parent, and a Raccoon's dash removes the player's own.
    PlayerController* player = makePlayer({0, 0, 0});
    GameObject* parent = Engine::get().createObject("Parent");
    GameObject* follower = Engine::get().createObject("Follower", &parent->transform());
    follower->AddComponent<FollowParent>()->playerObj = true;
    const Ref<GameObject> followerRef(follower);
    follower->transform().setLocalPosition({1, 0, 0});
    parent->transform().setPosition({3, 4, 0});
    frames(1);
    EXPECT_EQ(follower->transform().position(), (Vec3{3, 4, 0}));
    player->isRaccoon = true;
    player->dashCounter = 0.3f;
    player->canMove = false;  // keep the counter where it is
    frames(1);
    EXPECT_FALSE(followerRef) << "the Raccoon's dash clears it";

    // A holder goes once its child is gone.
    GameObject* holder = Engine::get().createObject("Holder");
    GameObject* child = Engine::get().createObject("Child");
    holder->AddComponent<DestroyParent>()->childObject = child;
    const Ref<GameObject> holderRef(holder);
    frames(2);
    EXPECT_TRUE(holderRef);
    Destroy(child);
    frames(2);
    EXPECT_FALSE(holderRef);

    // A timed object that only deactivates fires again on its first frame back: its timer is
    // not reset. Its effect copies its scale.
    GameObject* effect = Engine::get().createObject("Puff");
    GameObject* timed = Engine::get().createObject("Timed");
    timed->transform().setLocalScale({-2, 2, 1});
    auto* t = timed->AddComponent<DestroyOnTime>();
    t->countDown = 0.5f;
    t->Deactivate = true;
    t->matchScale = true;
    t->Effect = effect;
    frames(29);
    EXPECT_TRUE(timed->activeSelf());
    frames(2);
    EXPECT_FALSE(timed->activeSelf());
    ASSERT_EQ(copies("Puff", effect).size(), 1u);
    EXPECT_EQ(copies("Puff", effect)[0]->transform().localScale(), (Vec3{-2, 2, 1}));
    timed->SetActive(true);
    frames(1);
    EXPECT_FALSE(timed->activeSelf());
    EXPECT_EQ(copies("Puff", effect).size(), 2u);
}

TEST_F(FollowHelpersTest, TheLevelLightKeepsItsStateExactlyAtItsDistance) {
    PlayerController* player = makePlayer({0, 0, 0});
    GameObject* lamp = Engine::get().createObject("Lamp");
    lamp->transform().setPosition({5, 0, 0});
    auto* light = lamp->AddComponent<Light2D>();
    auto* controller = lamp->AddComponent<LightController>();
    controller->availableDistance = 5;
    struct Step {
        float playerX;
        bool before, after;
    };
    // At exactly 5 the light keeps what it had, on or off.
    const Step steps[] = {
        {0, true, true}, {1, true, true}, {-1, true, false}, {0, false, false}, {1, false, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "player at " << s.playerX << ", light was " << s.before);
        light->setEnabled(s.before);
        player->transform().setPosition({s.playerX, 0, 0});
        frames(1);
        EXPECT_EQ(light->enabled(), s.after);
    }
    EXPECT_EQ(LightController::instance.get(), controller);
}

}  // namespace
}  // namespace md
