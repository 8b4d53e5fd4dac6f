// The bosses below the Warden, each in its own scene: the Cinder Golem's wide hall, the Hollow
// Sentinel's tall tower and the Marrow Heart at the bottom. Each wakes when the player comes near,
// goes through both forms and falls, with the view its scene asks for, its exit and its heart;
// the rockfall in front of the way on goes with the Golem and the Heart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bosses/BossAnimationController.h"
#include "bosses/BossController.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/platform/services/Services.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "player/FollowPlayer.h"
#include "player/PlayerController.h"
#include "progression/ContentManager.h"
#include "run/LevelManager.h"
#include "support/GameTest.h"
#include "world/LevelExit.h"

namespace md {
namespace {

class DeepBossesTest : public test::GameTest {
  protected:
    void TearDown() override {
        services::uninstall();  // the levels' services start with this test's data folder
        test::GameTest::TearDown();
    }
    void open(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow(scene, &error)) << error;
        frames(2);
        ASSERT_TRUE(BossController::instance) << scene << " holds no boss";
        ASSERT_TRUE(PlayerController::instance);
    }
    static BossController& boss() { return *BossController::instance; }
    static PlayerController& player() { return *PlayerController::instance; }
    static Camera* camera() {
        GameObject* cam = player().mainCam.get();
        return cam ? cam->GetComponent<Camera>() : nullptr;
    }
    static Animator* cameraAnimator() {
        GameObject* cam = player().mainCam.get();
        return cam ? cam->GetComponent<Animator>() : nullptr;
    }
    static Animator& bossAnimator() { return *BossAnimationController::instance->anim; }
    // Brings the player in front of the boss and waits for its entrance to end.
    bool wake() {
        player().transform().setPosition(boss().transform().position() - Vec3{0, 6, 0});
        for (int f = 0; f < 900 && !boss().endStartAnim; ++f) frames(1);
        return boss().endStartAnim;
    }
    // The player stands off to one side, out of the boss's reach.
    void standAside() {
        player().transform().setPosition(boss().transform().position() + Vec3{-9, -6, 0});
    }
};

struct BossCase {
    const char* scene;
    float cameraSize;  // 0: the player's camera keeps the size it came with
    bool shiftsView;   // the tall boss's view climbs while it fights
    bool barrier;      // a rockfall seals the way on until the boss falls
    bool gun;          // an arm aimed at the player
};

TEST_F(DeepBossesTest, EachBossWakesGoesThroughBothFormsAndFallsWithItsViewAndItsWayOn) {
    const BossCase cases[] = {
        {"8", 10, false, true, false},
        {"12", 0, true, false, true},
        {"13", 9, false, true, false},
    };
    for (const BossCase& c : cases) {
        SCOPED_TRACE(std::string("scene ") + c.scene);
        Engine::get().reset();
        open(c.scene);
        ASSERT_TRUE(camera());
        if (c.cameraSize > 0) {
            EXPECT_FLOAT_EQ(camera()->orthographicSize, c.cameraSize);
        }
        const float sizeBefore = camera()->orthographicSize;
        GameObject* barrier = boss().exitBarrier.get();
        EXPECT_EQ(barrier != nullptr, c.barrier);
        const Ref<GameObject> barrierRef(barrier);
        EXPECT_FALSE(boss().levelExit->activeSelf());

        ASSERT_TRUE(wake()) << "the boss never came out";
        EXPECT_EQ(cameraAnimator()->GetBool("Shift"), c.shiftsView);
        EXPECT_FLOAT_EQ(camera()->orthographicSize, sizeBefore)
            << "the fight keeps the view's size";

        if (c.gun) {
            // The arm follows the player from one side to the other.
            const Vec3 at = boss().transform().position();
            for (float side : {-5.0f, 5.0f}) {
                player().transform().setPosition(at + Vec3{side, -3, 0});
                frames(1);
                EXPECT_FLOAT_EQ(boss().transform().localScale().x, side < 0 ? -1.0f : 1.0f);
            }
        }

        // Down to just under the first form's threshold: the second form, then its break-out.
        standAside();
        const int threshold = boss().sequences.front().endSequenceHealth;
        boss().TakeDamage(boss().currentHealth - threshold + 1);
        EXPECT_TRUE(boss().secondPhase);
        EXPECT_EQ(boss().theBody->sprite, boss().newSprite);
        EXPECT_TRUE(BossAnimationController::instance->Idle2);
        frames(240);
        EXPECT_FALSE(boss().phaseSwitch) << "the break-out animation reported its end";
        EXPECT_TRUE(boss().canMove);

        boss().TakeDamage(boss().currentHealth);
        EXPECT_FALSE(boss().canMove);
        EXPECT_TRUE(boss().levelExit->activeSelf());
        EXPECT_TRUE(boss().healthDrop->activeSelf());
        EXPECT_FALSE(cameraAnimator()->GetBool("Shift")) << "the view settles back";
        frames(300);  // the death animation runs to its end
        if (c.barrier) {
            EXPECT_FALSE(barrierRef) << "the rockfall is still there";
        }
    }
    for (const std::string& e : errors()) ADD_FAILURE() << "logged: " << e;
}

// The Golem's punch: its fist leaves the wrist, hunts the player, lands and flies home, all on
// the punch's own events; a pillar the fist passes through on the way breaks, one it never comes
// near stands.
TEST_F(DeepBossesTest, TheGolemsFistHuntsThePlayerBreaksThePillarsOnItsWayAndComesHome) {
    open("8");
    ASSERT_TRUE(wake());
    FollowPlayer* fist = FollowPlayer::instance.get();
    ASSERT_TRUE(fist);
    const Vec3 home = fist->startPoint;
    EXPECT_LT(math::distance(fist->transform().position(), home), 0.01f);

    GameObject* near = nullptr;
    GameObject* far = nullptr;
    for (GameObject* o : Engine::get().objects()) {
        if (!o || o->isTemplate()) continue;
        if (o->name == "Pillar 6") near = o;
        if (o->name == "Pillar 0") far = o;
    }
    ASSERT_TRUE(near && far);
    const Ref<GameObject> nearRef(near), farRef(far);
    // The player hides behind the middle pillar and waits there.
    player().transform().setPosition(near->transform().position() - Vec3{0, 1.5f, 0});
    player().canMove = false;
    Animator& anim = bossAnimator();
    for (int f = 0; f < 600 && !anim.IsName("Punch"); ++f) frames(1);
    ASSERT_TRUE(anim.IsName("Punch")) << "the Golem never punched";
    float closest = 1e9f;
    for (int f = 0; f < 600 && anim.IsName("Punch"); ++f) {
        frames(1);
        closest = std::min(
            closest, math::distance(fist->transform().position(), player().transform().position()));
    }
    EXPECT_LT(closest, 1.0f) << "the fist never reached the player";
    EXPECT_FALSE(nearRef) << "the fist went through the pillar without breaking it";
    EXPECT_TRUE(farRef);
    EXPECT_LT(math::distance(fist->transform().position(), home), 0.05f) << "the fist stayed out";
}

// The Heart's long entrance and its long fall are the story's: once the story is finished it
// comes up and goes down the short way. Its fall frees the hero it holds, with the message.
TEST_F(DeepBossesTest, TheLastBossWakesAndFallsTheLongWayOnlyUntilTheStoryIsFinished) {
    struct Case {
        int storyCode;
        const char* rise;
        const char* death;
    };
    for (const Case& c : {Case{0, "Rise2", "Death2"}, Case{1, "Rise", "Death"}}) {
        SCOPED_TRACE("storyCode " + std::to_string(c.storyCode));
        Engine::get().reset();
        open("13");
        ASSERT_TRUE(boss().lastBoss);
        LevelManager::instance->storyCode = c.storyCode;
        ContentManager* content = ContentManager::instance.get();
        ASSERT_TRUE(content && content->unlockedChars);
        IntList& chars = *content->unlockedChars;
        const auto code = static_cast<std::size_t>(boss().codeToUnlock);
        ASSERT_LT(code, chars.size());
        chars.set(code, 1);  // found, not yet freed

        player().transform().setPosition(boss().transform().position() - Vec3{0, 6, 0});
        frames(3);
        EXPECT_EQ(bossAnimator().currentStateName(), c.rise);
        ASSERT_TRUE(wake());
        standAside();
        boss().TakeDamage(boss().currentHealth);
        frames(3);
        EXPECT_EQ(bossAnimator().currentStateName(), c.death);
        EXPECT_EQ(chars[code], 2);
        EXPECT_TRUE(boss().Message->activeSelf());
    }
    for (const std::string& e : errors()) ADD_FAILURE() << "logged: " << e;
}

}  // namespace
}  // namespace md
