#pragma once
// A small shooting range for the gun and bullet tests: the player with its ammunition slots and
// health, the fire input, the HUD's ammunition label and infinity image, and guns built in code
// that fire the marker templates of tests/weapons/assets.
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "support/GameTest.h"
#include "ui/FireButton.h"
#include "ui/UIController.h"
#include "weapons/Gun.h"

namespace md::test {

class WeaponTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        useTestAssets("weapons/assets");
        fresh();
    }

    // A clean world (each case of a table starts here), optionally inside a named scene.
    void fresh(const std::string& scene = "Level") {
        Engine::get().reset();
        Random::seed(1);
        ASSERT_TRUE(Engine::get().loadSceneNow(scene)) << scene;
        GameObject* p = Engine::get().createObject("Player");
        p->setTag("Player");
        player = p->AddComponent<PlayerController>();
        player->Ammo = {0, 0, 0, 0, 0};
        player->damageUI = Resources::Load("prefabs/Test/DamageNumber");
        health = p->AddComponent<PlayerHealth>();
        health->currentHealth = 6;
        player->noBullet = Engine::get().createObject("No Bullet", &p->transform());
        player->noBullet->SetActive(false);

        fire = Engine::get().createObject("Fire Button")->AddComponent<FireButton>();
        GameObject* hud = Engine::get().createObject("HUD");
        ui = hud->AddComponent<UIController>();
        ui->ammo1 = Engine::get().createObject("Ammo", &hud->transform())->AddComponent<Text>();
        ui->Infinite =
            Engine::get().createObject("Infinite", &hud->transform())->AddComponent<Image>();
        ui->Infinite->gameObject()->SetActive(false);
    }

    // A gun in the next slot, in hand when it is the first, with its fire and muzzle points.
    Gun* addGun(int slot, int ammo, float timeBetweenShots = 0.25f) {
        GameObject* o =
            Engine::get().createObject("Gun " + std::to_string(slot), &player->transform());
        auto* a = o->AddComponent<Animator>();
        a->controller = "Guns/Test";
        Gun* g = o->AddComponent<Gun>();
        g->anim = a;
        g->timeBetweenShots = timeBetweenShots;
        g->bulletFire = Resources::Load("prefabs/Test/Shot");
        g->muzzleFlash = Resources::Load("prefabs/Test/Flash");
        g->firePoint = Engine::get().createObject("Fire Point", &o->transform());
        g->muzzlePoint = Engine::get().createObject("Muzzle Point", &o->transform());
        player->availableGuns.push_back(g);
        player->Ammo[static_cast<std::size_t>(slot)] = ammo;
        player->currentGun = 0;
        return g;
    }
    Vec3 at(Gun* g, const char* point) { return g->transform().Find(point)->position(); }

    int ammo() const { return player->Ammo[static_cast<std::size_t>(player->currentGun)]; }
    static std::vector<GameObject*> spawned(const std::string& name) {
        std::vector<GameObject*> out;
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && !o->isDormant() && !o->pendingDestroy() && o->name == name)
                out.push_back(o);
        return out;
    }
    static int count(const std::string& name) { return static_cast<int>(spawned(name).size()); }

    // Frames of exactly 1/8 s, so that rates and cooldowns land on whole frames.
    static constexpr double kEighth = 0.125;
    void hold(int n) {
        fire->pressed = true;
        frames(n, kEighth);
    }
    void release(int n) {
        fire->pressed = false;
        frames(n, kEighth);
    }

    PlayerController* player = nullptr;
    PlayerHealth* health = nullptr;
    FireButton* fire = nullptr;
    UIController* ui = nullptr;
};

}  // namespace md::test
