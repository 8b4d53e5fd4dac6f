// A quiet frame of a shipped level (the player standing, automatic aiming looking for enemies,
// the enemies idling, the level drawn) allocates nothing once the level has settled: every
// per-frame look-up and draw list reuses its storage.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/services/Services.h"
#include "engine/render/Presenter.h"
#include "player/PlayerController.h"
#include "support/AllocationCounter.h"
#include "support/GameTest.h"
#include "support/MiniBosses.h"

namespace md {
namespace {

constexpr int kSettleFrames = 180;

class LevelFrameAllocationTest : public test::GameTest {
  protected:
    void TearDown() override {
        if (presenter_) presenter_->close();
        presenter_.reset();
        services::uninstall();
        test::GameTest::TearDown();
        Input::setScreenSize(1280, 720);
    }
    void openScreen(int w, int h) {
        Input::setScreenSize(w, h);
        presenter_ = createPresenter();
        PresenterOptions o;
        o.headless = true;
        o.width = w;
        o.height = h;
        std::string error;
        ASSERT_TRUE(presenter_->open(o, &error)) << error;
    }
    void frame() {
        Input::beginFrame();
        Engine::get().frame(test::kFrame);
        presenter_->draw();
    }

    std::unique_ptr<Presenter> presenter_;
};

TEST_F(LevelFrameAllocationTest, AQuietFrameOfEachLevelAllocatesNothingAfterItsFirstSecond) {
    if (!test::allocationsCounted())
        GTEST_SKIP() << "allocations are not counted under the sanitizers";
    openScreen(640, 360);
    // Glowroot Hollow is left out: an enemy there has the hero's start in reach and fires
    // (bullets and their hit effects are spawned), so none of its frames is a quiet one.
    for (const char* scene : {"1", "3"}) {
        SCOPED_TRACE(std::string("scene ") + scene);
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow(scene, &error)) << error;
        ASSERT_TRUE(PlayerController::instance);
        ASSERT_TRUE(PlayerController::instance->isAutoAim)
            << "the level's hero does not aim by itself, so this frame misses the aim look-up";
        // The guards hunt the hero from the start, so no frame with them about is a quiet
        // one: they fall first. Then past the level's opening: the title fades and the exit
        // opens (its first animation loads then, once).
        test::defeatMiniBosses();
        // The level's companions wander off, dig through the dirt they bump into and fight
        // whatever comes in reach: they are sent away too (a companion's own quiet frame is
        // counted in its tests).
        for (GameObject* o : FindGameObjectsWithTag("Companion")) Destroy(o);
        for (int i = 0; i < kSettleFrames; ++i) frame();
        test::startCountingAllocations();
        for (int i = 0; i < 120; ++i) frame();
        EXPECT_EQ(test::stopCountingAllocations(), 0);
    }
    for (const std::string& e : errors()) ADD_FAILURE() << "logged: " << e;
}

}  // namespace
}  // namespace md
