// Interface elements carry colliders in screen space: the aiming stick's firing zone notices the
// handle when the finger pushes the handle onto it, and the world's colliders never meet them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Joystick.h"
#include "support/UiTest.h"

namespace md {
namespace {

std::vector<std::string>& zoneLog() {
    static std::vector<std::string> log;
    return log;
}

class ZoneLog : public Component {
    MD_COMPONENT(ZoneLog, Component)
    void OnTriggerEnter2D(Collider2D* other) override {
        zoneLog().push_back("enter " + other->gameObject()->tag());
    }
    void OnTriggerExit2D(Collider2D* other) override {
        zoneLog().push_back("exit " + other->gameObject()->tag());
    }
};
MD_REGISTER_COMPONENT(ZoneLog)

class UiCollidersTest : public test::UiTest {
  protected:
    void SetUp() override {
        test::UiTest::SetUp();
        zoneLog().clear();
    }
};

TEST_F(UiCollidersTest, TheHandleEntersTheFiringZoneWhenPushedOntoItAndLeavesOnRelease) {
    Input::setScreenSize(2560, 1440);  // canvas scale 2: colliders scale with the canvas
    GameObject* stick = element("Aim", {0, 0}, {200, 200}, {200, 200});
    auto* j = stick->AddComponent<Joystick>();
    GameObject* handle = element("Handle", {0.5f, 0.5f}, {0, 0}, {80, 80}, stick);
    handle->GetComponent<Image>()->raycastTarget = false;
    handle->setTag("Handle");
    handle->setLayer(EventSystem::kUiLayer);
    handle->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
    auto* hc = handle->AddComponent<CircleCollider2D>();
    hc->setRadius(10);
    hc->setIsTrigger(true);
    j->handle = handle->GetComponent<RectTransform>();

    // The zone sits near the stick's right rim.
    GameObject* zone = element("Zone", {0.5f, 0.5f}, {80, 0}, {30, 30}, stick);
    zone->GetComponent<Image>()->raycastTarget = false;
    zone->setLayer(EventSystem::kUiLayer);
    auto* zc = zone->AddComponent<BoxCollider2D>();
    zc->setSize({30, 30});
    zc->setIsTrigger(true);
    zone->AddComponent<ZoneLog>();

    // A world trigger with a moving body exactly where the zone is on screen, on a game layer.
    GameObject* world = Engine::get().createObject("World");
    world->transform().setPosition({(200 + 80) * 2, 200 * 2, 0});
    world->setTag("Enemy");
    world->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
    auto* wc = world->AddComponent<CircleCollider2D>();
    wc->setRadius(40);
    wc->setIsTrigger(true);

    frames(2);
    EXPECT_TRUE(zoneLog().empty());
    const Vec2 centre{400, 400};  // screen pixels of the stick's centre
    step([&] { Input::touchDown(1, down(centre)); });
    step([&] { Input::touchMove(1, down(centre + Vec2{300, 0})); });  // pushed to the rim
    EXPECT_EQ(zoneLog(), (std::vector<std::string>{"enter Handle"}));
    step([&] { Input::touchUp(1, down(centre + Vec2{300, 0})); });
    EXPECT_EQ(zoneLog(), (std::vector<std::string>{"enter Handle", "exit Handle"}));
}

}  // namespace
}  // namespace md
