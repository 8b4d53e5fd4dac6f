// The story levels' guards, fought by a scripted player through the desktop controls: the mouse
// kept on the mini boss with the button held, stepping back when it comes close. Each one dies
// once, opens the exit it holds, and that exit takes the player on to the next scene. With
// MD_MINIBOSS_SHOTS set to a folder, the fights are drawn and a picture of each guard in the
// middle of its fight is saved there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "bosses/MiniBossController.h"
#include "enemies/EnemyController.h"
#include "engine/core/Engine.h"
#include "engine/input/DesktopControls.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Presenter.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "run/LevelManager.h"
#include "support/GameTest.h"
#include "world/LevelExit.h"

namespace md {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

class MiniBossLevelTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        Input::reset();
        Input::setScreenSize(kWidth, kHeight);
        DesktopControls::get().setBindings(Bindings::defaults());
    }
    void TearDown() override {
        if (presenter_) presenter_->close();
        presenter_.reset();
        Input::reset();
        DesktopControls::get().reset();
        test::GameTest::TearDown();
    }

    static MiniBossController* guard(const std::string& name) {
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && !o->pendingDestroy() && o->name == name)
                if (auto* m = o->GetComponent<MiniBossController>()) return m;
        return nullptr;
    }

    // One frame of the scripted player: aim at the mini boss and fire while it is in sight of
    // the view, and keep a few units away from it.
    static void fight(MiniBossController* boss) {
        Input::beginFrame();
        PlayerController* player = PlayerController::instance.get();
        Camera* cam = Camera::main();
        if (player && cam && boss) {
            const Vec3 me = player->transform().position();
            // The level's own enemies come first when they are closer than the guard.
            Vec3 it = boss->transform().position();
            float best = (it - me).magnitude();
            for (GameObject* o : Engine::get().objects()) {
                auto* e = o && !o->isTemplate() && o->activeInHierarchy()
                              ? o->GetComponent<EnemyController>()
                              : nullptr;
                if (!e || e->health <= 0 || e->isObject) continue;
                const float d = (o->transform().position() - me).magnitude();
                if (d < best && d < 8) {
                    best = d;
                    it = o->transform().position();
                }
            }
            const Vec2 to = (it - me).xy();
            const float d = to.magnitude();
            const Vec2 dir = d > 0 ? to / d : Vec2{1, 0};
            const Vec3 at = cam->WorldToScreenPoint(me);
            Input::setMousePosition({at.x + dir.x * 250, float(kHeight) - (at.y + dir.y * 250)});
            Input::setMouseButton(0, d < 14);
            const bool back = d < 4.5f && (boss->transform().position() - me).magnitude() < 4.5f;
            // Otherwise it sidesteps, one way and then the other, to let the shots go by.
            const bool side = (Time::frameCount() / 50) % 2 == 0;
            const Vec2 step = back ? dir * -1.f : Vec2{-dir.y, dir.x} * (side ? 1.f : -1.f);
            Input::setKey("d", step.x > 0.3f);
            Input::setKey("a", step.x < -0.3f);
            Input::setKey("w", step.y > 0.3f);
            Input::setKey("s", step.y < -0.3f);
        }
        frames(1);
    }

    // Drawn only when pictures were asked for.
    void picture(const std::string& name) {
        const char* dir = std::getenv("MD_MINIBOSS_SHOTS");
        if (!dir) return;
        if (!presenter_) {
            presenter_ = createPresenter();
            PresenterOptions o;
            o.headless = true;
            o.width = kWidth;
            o.height = kHeight;
            std::string error;
            ASSERT_TRUE(presenter_->open(o, &error)) << error;
        }
        presenter_->draw();
        std::string error;
        EXPECT_TRUE(presenter_->saveScreenshot(std::string(dir) + "/" + name + ".png", &error))
            << error;
    }

    std::unique_ptr<Presenter> presenter_;
};

struct Level {
    const char* scene;
    const char* guard;
    const char* next;
};

TEST_F(MiniBossLevelTest, AScriptedPlayerBeatsEachGuardAndTakesTheExitItHeld) {
    for (const Level& c : {Level{"1", "Slime King", "2"}, Level{"2", "Broodmother", "3"},
                           Level{"3", "Bone Captain", "4"}, Level{"3", "Hoard Mimic", "4"}}) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << ", " << c.guard);
        Engine::get().reset();
        Input::reset();
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow(c.scene, &error)) << error;
        frames(2);
        MiniBossController* boss = guard(c.guard);
        ASSERT_TRUE(boss);
        GameObject* exit = boss->levelExit.get();
        ASSERT_TRUE(exit);
        EXPECT_FALSE(exit->activeSelf()) << "the exit is shut while its guard lives";
        PlayerHealth* health = PlayerHealth::instance.get();
        ASSERT_TRUE(health);
        Ref<MiniBossController> alive = boss;
        const int startHealth = boss->health;
        int frame = 0;
        // The player is brought to the guard's lair, on the hatch it holds shut (the way there
        // is the level's, tested elsewhere).
        PlayerController::instance->transform().setPosition(exit->transform().position());
        // A duel: the level's other enemies (rocketeers and hexers hold the Vault's halls) are
        // sent away, so that what is measured is the guard's fight alone.
        for (GameObject* o : Engine::get().objects())
            if (o && o->activeInHierarchy() && !o->isTemplate() &&
                o->GetComponent<EnemyController>() && !o->GetComponent<MiniBossController>())
                o->SetActive(false);
        bool pictured = false;
        for (; frame < 60 * 240 && alive && health->currentHealth > 0; ++frame) {
            fight(alive.get());
            if (!pictured && alive && alive->health * 2 < startHealth) {
                picture(c.guard);
                pictured = true;
            }
        }
        ASSERT_FALSE(alive) << c.guard << " still standing after " << frame / 60
                            << " s with health " << (alive ? alive->health : 0)
                            << "; the player has " << health->currentHealth;
        EXPECT_GT(health->currentHealth, 0);
        EXPECT_TRUE(exit->activeSelf());
        Input::reset();
        // The guard's lair may hold other shooters, and the idle player waits out the hatch's
        // closed seconds: surviving that wait is not what this test is about.
        health->MakeInvincible(LevelExit::kClosedSeconds + 10);
        frames(int(LevelExit::kClosedSeconds * 60) + 5);
        PlayerController::instance->transform().setPosition(exit->transform().position());
        const float wait = LevelManager::instance ? LevelManager::instance->waitToLoad : 5;
        for (int i = 0; i < int((wait + 2) * 60) && Engine::get().activeSceneName() == c.scene; ++i)
            frames(1);
        EXPECT_EQ(Engine::get().activeSceneName(), c.next);
    }
}

}  // namespace
}  // namespace md
