// The way down in a story level as shipped: the hatch the level places shows no beacon while it
// is shut, and once open a see-through shaft of light rises from it, drawn in front of the dirt
// and walls so that it shows from across the room.
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "support/GameTest.h"
#include "support/MiniBosses.h"
#include "world/LevelExit.h"

namespace md {
namespace {

class ExitBeaconTest : public test::GameTest {};

TEST_F(ExitBeaconTest, TheOpenHatchRaisesABeaconInFrontOfTheCave) {
    for (const char* scene : {"0", "1", "2", "3"}) {
        SCOPED_TRACE(std::string("scene ") + scene);
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow(scene, &error)) << error;
        frames(3);
        if (test::defeatMiniBosses() > 0) frames(1);
        LevelExit* exit = nullptr;
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && !o->pendingDestroy() && o->activeInHierarchy())
                if (LevelExit* e = o->GetComponent<LevelExit>()) exit = e;
        ASSERT_NE(exit, nullptr) << "the level placed no exit";
        Transform* beacon = exit->transform().Find("Beacon");
        ASSERT_NE(beacon, nullptr);
        EXPECT_FALSE(beacon->gameObject()->activeInHierarchy()) << "shut hatch";
        frames(int(LevelExit::kClosedSeconds * 60) + 30);
        EXPECT_TRUE(beacon->gameObject()->activeInHierarchy()) << "open hatch";
        auto* light = beacon->gameObject()->GetComponent<SpriteRenderer>();
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->sortingLayer, "Foreground");
        EXPECT_LT(light->color.a, 1.0f) << "the cave shows through it";
    }
}

}  // namespace
}  // namespace md
