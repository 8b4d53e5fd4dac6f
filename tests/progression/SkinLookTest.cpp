// The shipped heroes' skins: a worn skin follows the body's animation in its own drawing, and the
// death sprite is the skin's.
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerController.h"
#include "progression/SkinManager.h"
#include "support/GameTest.h"

namespace md {
namespace {

using SkinLookTest = test::GameTest;

TEST_F(SkinLookTest, AWornSkinWalksInItsOwnFrames) {
    std::string error;
    ASSERT_TRUE(Engine::get().loadSceneNow("0", &error)) << error;
    frames(2);
    PlayerController* bunny = PlayerController::instance.get();
    // A missing hero gives a null manager here, so the assertion below ends the test instead of
    // the component lookup crashing.
    SkinManager* skins = bunny ? bunny->GetComponent<SkinManager>() : nullptr;
    ASSERT_TRUE(skins) << "the Bunny has no skins";
    ASSERT_EQ(skins->skins.size(), 5u);

    skins->equipSkin(2);
    GameObject* look = skins->skins[2].get();
    ASSERT_TRUE(look && look->activeSelf());
    EXPECT_FALSE(skins->defaultSkin->activeSelf());
    EXPECT_EQ(bunny->theBody.get(), look->GetComponent<SpriteRenderer>());
    EXPECT_EQ(bunny->deathSprite, "Bunny_Skin2_Death_2");

    Input::beginFrame();
    Input::setKey("d", true);
    bool walked = false;
    // The walk gets up to 60 frames to show, and the loop ends at the first match. Searching with
    // rfind from position 0 accepts the prefix only at the start of the sprite name, so
    // "Bunny_Walk_0" would not count.
    for (int i = 0; i < 60 && !walked; ++i) {
        Input::beginFrame();
        frames(1);
        walked = look->GetComponent<SpriteRenderer>()->sprite.rfind("Bunny_Skin2_Walk_", 0) == 0;
    }
    Input::setKey("d", false);
    EXPECT_TRUE(walked) << "the skin shows " << look->GetComponent<SpriteRenderer>()->sprite;
}

// The skin part goes in after the first word of the name: "Bunny_Idle_1" with code 1 gives
// "Bunny_Skin1_Idle_1". The name comes back unchanged for code 0, for an empty name and where the
// skin has no such frame.
TEST(SkinFrames, ASkinDrawsTheFramesItHasAndKeepsTheRest) {
    struct Case {
        const char* body;
        int code;
        const char* worn;
    } cases[] = {
        {"Bunny_Idle_1", 1, "Bunny_Skin1_Idle_1"}, {"Captain_Death_2", 4, "Captain_Skin4_Death_2"},
        {"Mole_Burrow_0", 3, "Mole_Burrow_0"},  // drawn with the ability, no skin of it
        {"Fox_Idle_0", 1, "Fox_Idle_0"},        // the Fox has no skins
        {"Bunny_Idle_0", 0, "Bunny_Idle_0"},       {"", 2, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(SkinManager::skinFrame(c.body, c.code), c.worn)
            << c.body << " in skin " << c.code;
}

}  // namespace
}  // namespace md
