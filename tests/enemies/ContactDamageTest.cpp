// The enemies that fight by touch, in the story levels as shipped: each kind, pushed against the
// hero with every other enemy of the level gone, must cost health; the beetle's bite must stay on
// its jaws instead of flying off across the room.
#include <algorithm>
#include <string>
#include <vector>

#include "enemies/EnemyController.h"
#include "engine/core/Engine.h"
#include "player/PlayerHealth.h"
#include "support/GameTest.h"

namespace md {
namespace {

class ContactDamageTest : public test::GameTest {
  protected:
    // Loads `scene`, keeps the first enemy whose object is named "<kind> <n>" and removes the
    // others, then sets it 0.8 units to the right of the hero. Returns the kept enemy's object.
    GameObject* alone(const std::string& scene, const std::string& kind) {
        std::string error;
        EXPECT_TRUE(Engine::get().loadSceneNow(scene, &error)) << error;
        frames(2);
        GameObject* kept = nullptr;
        for (GameObject* o : Engine::get().objects()) {
            // The level's companions would fight the enemy under watch.
            if (o && !o->isTemplate() && o->CompareTag("Companion")) Destroy(o);
            if (!o || o->isTemplate() || o->pendingDestroy() || !o->GetComponent<EnemyController>())
                continue;
            if (!kept && o->name.rfind(kind + " ", 0) == 0)
                kept = o;
            else
                Destroy(o);
        }
        GameObject* hero = FindWithTag("Player");
        EXPECT_TRUE(kept && hero) << scene << " has no " << kind << " or no hero";
        if (!kept || !hero) return nullptr;
        // A level started on its own has no profile behind it: give the hero a full bar.
        if (PlayerHealth* h = hero->GetComponent<PlayerHealth>())
            h->currentHealth = h->maxHealth = 6;
        kept->transform().setPosition(hero->transform().position() + Vec3{0.8f, 0, 0});
        frames(1);
        return kept;
    }
};

TEST_F(ContactDamageTest, EveryKindThatFightsByTouchHurtsTheHeroItPressesAgainst) {
    struct Case {
        const char* scene;
        const char* kind;
    };
    for (const Case& c : std::vector<Case>{
             {"1", "Slime"}, {"1", "Bat"}, {"2", "Worm"}, {"2", "FireBeetle"}, {"2", "Beetle"}}) {
        SCOPED_TRACE(std::string(c.kind) + " in scene " + c.scene);
        GameObject* enemy = alone(c.scene, c.kind);
        ASSERT_NE(enemy, nullptr);
        PlayerHealth* health = PlayerHealth::instance.get();
        ASSERT_NE(health, nullptr);
        const int before = health->currentHealth;
        frames(5 * 60);
        EXPECT_LT(health->currentHealth, before);
    }
}

TEST_F(ContactDamageTest, TheBeetlesBiteRidesOnItsJawsAndBites) {
    GameObject* beetle = alone("2", "Beetle");
    ASSERT_NE(beetle, nullptr);
    const int before = PlayerHealth::instance->currentHealth;
    int bites = 0;
    float farthest = 0;
    for (int i = 0; i < 4 * 60; ++i) {
        frames(1);
        if (beetle->pendingDestroy()) break;
        for (GameObject* o : Engine::get().objects()) {
            if (!o || o->isTemplate() || o->pendingDestroy() || !o->CompareTag("Bullets")) continue;
            if (o->name == "EnemyBite") ++bites;
            const Vec3 gap = o->transform().position() - beetle->transform().position();
            farthest = std::max(farthest, gap.xy().magnitude());
        }
    }
    EXPECT_GT(bites, 0) << "the beetle never bit";
    EXPECT_LT(farthest, 0.8f) << "whatever the beetle spawns stays at its jaws";
    EXPECT_LT(PlayerHealth::instance->currentHealth, before);
}

}  // namespace
}  // namespace md
