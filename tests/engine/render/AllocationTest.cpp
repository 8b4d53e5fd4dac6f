// Once warmed up, a frame of the demo scene (sprites, lights, particles, a line, a mesh, the
// interface and the desktop controls) allocates nothing: draw lists, batches and particle pools
// are reused.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/ui/Text.h"
#include "support/RenderTest.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// The sanitizer build has its own allocator, which a replacement would fight: there the count
// is not taken (the release build checks it).
#if defined(__SANITIZE_ADDRESS__)
#define MD_COUNT_ALLOCATIONS 0
#else
#define MD_COUNT_ALLOCATIONS 1
void* operator new(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace md {
namespace {

class AllocationTest : public test::RenderTest {};

TEST_F(AllocationTest, AWarmFrameOfTheDemoAllocatesNothing) {
    if (!MD_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under the sanitizers";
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
    allocations = 0;
    counting = true;
    for (long n = 121; n <= 180; ++n) frame(n);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
}  // namespace md
