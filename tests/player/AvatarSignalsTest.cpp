// What the hero shows of its state in a story level as shipped: the HUD's next-gun image stays
// blank until there is a gun to switch to, a dry gun shows the empty-gun mark while the trigger
// is held, a stun shows the circling stars until it ends, a gun switch leaves its ring, and the
// dash clip leaves a trail of fading afterimages.
#include <algorithm>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "player/GhostEffect.h"
#include "player/PlayerController.h"
#include "support/GameTest.h"
#include "ui/FireButton.h"
#include "ui/UIController.h"
#include "weapons/Gun.h"

namespace md {
namespace {

class AvatarSignalsTest : public test::GameTest {
  protected:
    PlayerController* level(const std::string& scene) {
        std::string error;
        EXPECT_TRUE(Engine::get().loadSceneNow(scene, &error)) << error;
        frames(3);
        return PlayerController::instance.get();
    }
    static int live(const std::string& name) {
        int n = 0;
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && !o->pendingDestroy() && o->name == name) ++n;
        return n;
    }
};

TEST_F(AvatarSignalsTest, ANewHeroShowsNoNextGunAndItsEmptyGunStunAndSwitchSignalsShow) {
    PlayerController* p = level("1");
    ASSERT_NE(p, nullptr);
    UIController* ui = UIController::instance.get();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->nextGun.get());
    Image* next = ui->nextGun->GetComponent<Image>();
    ASSERT_NE(next, nullptr);
    // Once the level has faded in, the touch controls and the gun panel's images are up.
    frames(4 * 60);
    ASSERT_TRUE(next->gameObject()->activeInHierarchy());
    EXPECT_FALSE(next->enabled()) << "the hero holds only the default pistol, yet the HUD shows "
                                  << next->sprite;

    // A dry gun: no mark until the trigger is held, the mark while it is, none once let go.
    ASSERT_TRUE(p->noBullet.get());
    Gun* gun = p->gunInHand();
    ASSERT_NE(gun, nullptr);
    gun->costPerShot = 1;
    p->Ammo[0] = 0;
    frames(2);
    EXPECT_FALSE(p->noBullet->activeSelf());
    ASSERT_TRUE(FireButton::instance.get());
    FireButton::instance->pressed = true;
    frames(2);
    EXPECT_TRUE(p->noBullet->activeSelf()) << "the trigger is held on an empty gun";
    FireButton::instance->pressed = false;
    frames(2);
    EXPECT_FALSE(p->noBullet->activeSelf());

    ASSERT_TRUE(p->dizzyEffect.get());
    p->StartCoroutine(p->Stunned(0.5f), "Stunned");
    frames(2);
    EXPECT_TRUE(p->dizzyEffect->activeSelf()) << "stunned";
    frames(40);
    EXPECT_FALSE(p->dizzyEffect->activeSelf()) << "the stun is over";

    ASSERT_TRUE(p->gunSwitch.get());
    p->SwitchGun();
    EXPECT_EQ(live("GunSwitch"), 1);
    frames(30);
    EXPECT_EQ(live("GunSwitch"), 0) << "the ring removes itself";

    ASSERT_TRUE(p->trailEffect.get());
    ASSERT_TRUE(p->anim.get());
    frames(10);
    EXPECT_EQ(live("Bunny Afterimage"), 0) << "no trail while walking";
    p->anim->SetTrigger("dash");
    int most = 0;
    for (int i = 0; i < 20; ++i) {
        frames(1);
        most = std::max(most, live("Bunny Afterimage"));
    }
    EXPECT_GE(most, 2) << "the dash leaves afterimages";
    frames(60);
    EXPECT_EQ(live("Bunny Afterimage"), 0) << "they fade and go once the dash is over";
}

}  // namespace
}  // namespace md
