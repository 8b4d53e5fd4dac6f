// The five avatar templates: each spawns cleanly, says which character it is, holds the default
// pistol with endless ammunition in slot 0, has ammunition slots 0 to 4, and carries its camera.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Camera.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "support/EngineTest.h"
#include "weapons/Gun.h"

namespace md {
namespace {

class AvatarTemplatesTest : public test::EngineTest {};

TEST_F(AvatarTemplatesTest, EachCharacterSpawnsWithItsFlagAndTheDefaultPistol) {
    struct Case {
        const char* name;
        // A pointer to member lets each row name the flag it expects, so the loop can compare
        // flags without a branch per character.
        bool PlayerController::*flag;
    };
    const Case cases[] = {
        {"Bunny", &PlayerController::isBunny},     {"Mole", &PlayerController::isMole},
        {"Raccoon", &PlayerController::isRaccoon}, {"Captain", &PlayerController::isCpt},
        {"Fox", &PlayerController::isFox},
    };
    bool PlayerController::*const flags[] = {&PlayerController::isBunny, &PlayerController::isMole,
                                             &PlayerController::isRaccoon, &PlayerController::isCpt,
                                             &PlayerController::isFox};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every pass starts from a reset engine because the instance and the main camera are
        // looked up globally below and must belong to this pass's avatar.
        Engine::get().reset();
        GameObject* proto = Resources::Load(std::string("prefabs/Player/") + c.name);
        ASSERT_NE(proto, nullptr);
        GameObject* avatar = Instantiate(proto, Vec3{0, 0, 0}, 0);
        frames(2);
        // The message is built only on failure, so front() is never called on an empty log.
        EXPECT_TRUE(loggedErrors().empty()) << loggedErrors().front();

        PlayerController* p = PlayerController::instance.get();
        ASSERT_EQ(p, avatar->GetComponent<PlayerController>());
        // Exactly one flag may be set: for Mole, isMole must be true and the other four false.
        for (auto f : flags) EXPECT_EQ(p->*f, f == c.flag);
        EXPECT_GT(p->moveSpeed, 0);
        EXPECT_FLOAT_EQ(p->activeMoveSpeed, p->moveSpeed);
        EXPECT_GE(p->Ammo.size(), 5u);
        EXPECT_TRUE(avatar->CompareTag("Player"));
        EXPECT_EQ(avatar->layer(), 6);

        // The size is asserted first because element 0 is read next; a failure here ends the whole
        // test, so later characters are not tried.
        ASSERT_EQ(p->availableGuns.size(), 1u);
        Gun* pistol = p->availableGuns[0].get();
        ASSERT_NE(pistol, nullptr);
        EXPECT_EQ(pistol->weaponName, "Pistol");
        EXPECT_TRUE(pistol->infiniteAmmo);
        EXPECT_TRUE(pistol->gameObject()->activeInHierarchy());
        EXPECT_EQ(p->gunInHand(), pistol);
        // Comparing addresses demands that the pistol hang directly under gunArm; a deeper
        // descendant would fail.
        EXPECT_TRUE(pistol->transform().parent() == &p->gunArm->transform());

        ASSERT_TRUE(p->mainCam);
        EXPECT_NE(CameraController::of(p->mainCam.get()), nullptr);
        // The main camera must be the very component found under this avatar's mainCam, not just
        // any camera.
        EXPECT_EQ(Camera::main(), p->mainCam->GetComponentInChildren<Camera>(true));
        ASSERT_TRUE(p->anim);
        EXPECT_FALSE(p->anim->currentStateName().empty()) << "its animator controller plays";
    }
}

}  // namespace
}  // namespace md
