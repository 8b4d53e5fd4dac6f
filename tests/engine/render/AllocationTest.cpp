// Once warmed up, a frame of the demo scene (sprites, lights, particles, a line, a mesh, the
// interface and the desktop controls) allocates nothing: draw lists, batches and particle pools
// are reused.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "support/AllocationCounter.h"
#include "support/RenderTest.h"

namespace md {
namespace {

class AllocationTest : public test::RenderTest {};

TEST_F(AllocationTest, AWarmFrameOfTheDemoAllocatesNothing) {
    if (!test::allocationsCounted())
        GTEST_SKIP() << "allocations are not counted under the sanitizers";
    openScreen(640, 360);
    std::string error;
    ASSERT_TRUE(Engine::get().loadSceneNow("Demo", &error)) << error;
    // The status line is rewritten with every shot; text that changes is re-rendered (and may
    // allocate), which is not what this test is about.
    for (GameObject* o : Engine::get().objects())
        if (o && o->name == "Status") o->GetComponent<Text>()->setEnabled(false);

    auto frame = [&](long n) {
        Input::beginFrame();
        if (n == 1) {
            Input::setKey("d", true);
            Input::touchDown(1, {552, 272});  // on the aiming stick
        }
        Input::touchMove(1, n % 2 ? Vec2{552 + 60, 272} : Vec2{552 + 59, 280});
        Engine::get().frame(1.0 / 60.0);
        presenter().draw();
    };
    for (long n = 1; n <= 120; ++n) frame(n);
    test::startCountingAllocations();
    for (long n = 121; n <= 180; ++n) frame(n);
    EXPECT_EQ(test::stopCountingAllocations(), 0);
}

}  // namespace
}  // namespace md
