// Visibility comes from the end of every frame, with or without a window: a renderer is visible
// while an active camera's view meets its bounds, and the hooks report the changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "support/RenderTest.h"

namespace md {
namespace {

std::vector<std::string>& hookLog() {
    static std::vector<std::string> log;
    return log;
}

class SightLog : public Component {
    MD_COMPONENT(SightLog, Component)
    void OnBecameVisible() override { hookLog().push_back(gameObject()->name + " visible"); }
    void OnBecameInvisible() override { hookLog().push_back(gameObject()->name + " invisible"); }
};
MD_REGISTER_COMPONENT(SightLog)

// 1280 x 720 and camera size 5: the view spans x -8.9..8.9 and y -5..5.
class VisibilityTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        test::addTestSprites();
        Input::setScreenSize(1280, 720);
        hookLog().clear();
        cam_ = Engine::get().createObject("Camera");
        cam_->transform().setPosition({0, 0, -10});
        cam_->AddComponent<Camera>()->orthographicSize = 5;
    }
    static GameObject* thing(const char* name, Vec2 at) {
        GameObject* o = Engine::get().createObject(name);
        o->transform().setPosition(at);
        o->AddComponent<SightLog>();
        o->AddComponent<SpriteRenderer>()->sprite = "T_White";
        o->AddComponent<SightLog>();  // hooks reach every component of the object
        return o;
    }
    GameObject* cam_ = nullptr;
};

TEST_F(VisibilityTest, HooksFollowTheViewAndInvisibleOnlyAfterVisible) {
    GameObject* a = thing("A", {0, 0});
    GameObject* b = thing("B", {30, 0});  // off screen from the start
    frames(1);
    EXPECT_TRUE(a->GetComponent<SpriteRenderer>()->isVisible());
    EXPECT_FALSE(b->GetComponent<SpriteRenderer>()->isVisible());
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"A visible", "A visible"}));

    // Half a unit over the edge still counts: the bounds meet the view.
    hookLog().clear();
    a->transform().setPosition({9.3f, 0, 0});
    frames(1);
    EXPECT_TRUE(hookLog().empty());
    a->transform().setPosition({9.6f, 0, 0});
    frames(1);
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"A invisible", "A invisible"}));

    // The one that was never seen gets nothing, not even when it is destroyed.
    hookLog().clear();
    Destroy(b);
    frames(2);
    EXPECT_TRUE(hookLog().empty());
}

TEST_F(VisibilityTest, SwitchingOffTheCameraOrTheRendererHidesIt) {
    GameObject* a = thing("A", {1, 1});
    frames(1);
    hookLog().clear();
    cam_->SetActive(false);
    frames(1);
    EXPECT_EQ(hookLog().front(), "A invisible");
    cam_->SetActive(true);
    frames(1);
    EXPECT_EQ(hookLog().back(), "A visible");

    hookLog().clear();
    a->GetComponent<SpriteRenderer>()->setEnabled(false);
    frames(1);
    EXPECT_EQ(hookLog().front(), "A invisible");
    EXPECT_FALSE(a->GetComponent<SpriteRenderer>()->isVisible());
}

TEST_F(VisibilityTest, ACopyOfAVisibleObjectIsSeenOnItsOwn) {
    GameObject* a = thing("A", {0, 0});
    frames(1);
    hookLog().clear();
    GameObject* copy = Instantiate(a, Vec3{30, 0, 0});
    copy->name = "Copy";
    EXPECT_FALSE(copy->GetComponent<SpriteRenderer>()->isVisible());
    frames(1);
    EXPECT_TRUE(hookLog().empty());  // off screen: neither visible nor invisible
    copy->transform().setPosition({2, 0, 0});
    frames(1);
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"Copy visible", "Copy visible"}));
}

}  // namespace
}  // namespace md
