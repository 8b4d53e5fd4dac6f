// Skins worn and changed on the hero, a worn skin the build has no look for, and the character
// states that only grow.
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerController.h"
#include "progression/CharTracker.h"
#include "progression/ContentManager.h"
#include "progression/SaveSystem.h"
#include "progression/SkinManager.h"
#include "support/GameTest.h"

namespace md {
namespace {

class SkinsAndCharactersTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        useTestAssets("progression/assets");
        loadCamp();
    }
    // A failed assertion in here returns from this helper only: the failure is recorded, but the
    // calling test runs on.
    static void loadCamp() {
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow("0", &error)) << error;
        frames(1);
        ASSERT_TRUE(PlayerController::instance && CharTracker::instance);
    }
    // The Bunny dressed by a skin manager with the default look and two skins, wearing `worn`
    // from the profile when it starts.
    SkinManager* dress(int worn) {
        PlayerController* hero = PlayerController::instance.get();
        // The stored code must be in the profile before the manager is added, because the manager
        // reads it when it starts, and it has started by the end of the frame run below.
        CharTracker::instance->skinCode->set(0, worn);
        GameObject* o = hero->gameObject();
        auto look = [&](const char* name) {
            GameObject* g = Engine::get().createObject(name, &o->transform());
            g->AddComponent<SpriteRenderer>();
            return g;
        };
        SkinManager* skins = o->AddComponent<SkinManager>();
        skins->isBunny = true;
        skins->defaultSkin = look("Default");
        skins->defaultDeathSkin = "Bunny_Dead";
        // The position in both lists is the skin code. Entry 0 stays empty because code 0 means
        // the default look, which has fields of its own, so the highest code with a look is 2.
        skins->skins = {nullptr, look("Skin 1"), look("Skin 2")};
        skins->deathSkins = {"", "Bunny_Dead_1", "Bunny_Dead_2"};
        // Both skins begin switched off, so one found active after the frame was switched on by
        // the manager.
        skins->skins[1]->SetActive(false);
        skins->skins[2]->SetActive(false);
        frames(1);
        return skins;
    }
    static bool worn(const Ref<GameObject>& look) { return look->activeSelf(); }
};

// With three entries in the list, 3 is the first code past its end, while -1 and 1000000 lie far
// enough out to catch a lookup without a range check. All three must end as current code 0 with
// the default look showing.
TEST_F(SkinsAndCharactersTest, TheHeroStartsInTheWornSkinAndAWornSkinWithoutALookCountsAsDefault) {
    struct Case {
        int stored, current;
        const char* body;
    } cases[] = {{0, 0, "Default"},
                 {2, 2, "Skin 2"},
                 {3, 0, "Default"},
                 {-1, 0, "Default"},
                 {1000000, 0, "Default"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored skin " << c.stored);
        // Each row starts from a new engine and a newly loaded camp, so the manager and looks
        // dressed for the row before are not on this hero.
        Engine::get().reset();
        loadCamp();
        SkinManager* skins = dress(c.stored);
        EXPECT_EQ(SkinManager::instance.get(), skins);
        EXPECT_EQ(skins->currentSkinCode, c.current);
        EXPECT_EQ(worn(skins->defaultSkin), c.current == 0);
        EXPECT_EQ(worn(skins->skins[2]), c.current == 2);
        PlayerController* hero = PlayerController::instance.get();
        // The body is compared only when a skin is worn, which is the row with stored code 2.
        if (c.current != 0) {
            ASSERT_TRUE(hero->theBody);
            EXPECT_EQ(hero->theBody->gameObject()->name, c.body);
        }
        // Nothing is rewritten: the profile keeps the entry it had.
        EXPECT_EQ((*CharTracker::instance->skinCode)[0], c.stored);
    }
}

TEST_F(SkinsAndCharactersTest, ASkinPutOnReplacesTheOneWornAndIsSaved) {
    // Starting in skin 1 makes the change below go from one skin to another, so the old skin has
    // to be switched off as well as the default look.
    SkinManager* skins = dress(1);
    ASSERT_TRUE(worn(skins->skins[1]));
    PlayerController* hero = PlayerController::instance.get();

    skins->equipSkin(2);
    EXPECT_FALSE(worn(skins->defaultSkin));
    EXPECT_FALSE(worn(skins->skins[1]));
    EXPECT_TRUE(worn(skins->skins[2]));
    EXPECT_EQ(hero->theBody.get(), skins->skins[2]->GetComponent<SpriteRenderer>());
    EXPECT_EQ(hero->deathSprite, "Bunny_Dead_2");
    EXPECT_EQ(skins->currentSkinCode, 2);
    // No save is asked for between the change and this read, so the new code is in the file only
    // if equipSkin wrote it.
    auto saved = SaveSystem::readFile(SaveSystem::path(), nullptr);
    ASSERT_TRUE(saved && saved->skinCodes);
    EXPECT_EQ((*saved->skinCodes)[0], 2);

    // Code 7 is past the three entries: the call must leave both the shown look and the current
    // code as they were.
    skins->equipSkin(7);  // no such look
    EXPECT_TRUE(worn(skins->skins[2]));
    EXPECT_EQ(skins->currentSkinCode, 2);

    // Going back to code 0 has to use the default look's own fields, since entry 0 of the list is
    // null.
    skins->equipSkin(0);
    EXPECT_TRUE(worn(skins->defaultSkin));
    EXPECT_FALSE(worn(skins->skins[2]));
    EXPECT_EQ(hero->theBody.get(), skins->defaultSkin->GetComponent<SpriteRenderer>());
    EXPECT_EQ(hero->deathSprite, "Bunny_Dead");
    saved = SaveSystem::readFile(SaveSystem::path(), nullptr);
    ASSERT_TRUE(saved && saved->skinCodes);
    EXPECT_EQ((*saved->skinCodes)[0], 0);
}

// The two save calls raise a state to at least 1 or at least 2. From 0 the first gives 1, but from
// 2 it leaves 2, so a later, lower step cannot take back what was reached.
TEST_F(SkinsAndCharactersTest, ACharacterStateOnlyGrowsAndIsSaved) {
    ContentManager* content = Engine::get().createObject("Content")->AddComponent<ContentManager>();
    frames(1);
    ASSERT_EQ(ContentManager::instance.get(), content);
    struct Case {
        int before;
        void (ContentManager::*save)(int);
        int after;
    } cases[] = {
        {0, &ContentManager::saveCharacter1, 1}, {1, &ContentManager::saveCharacter1, 1},
        {2, &ContentManager::saveCharacter1, 2}, {0, &ContentManager::saveCharacter2, 2},
        {1, &ContentManager::saveCharacter2, 2}, {2, &ContentManager::saveCharacter2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.before << " to " << c.after);
        // The starting state is set directly, since the save calls could not lower it from the row
        // before.
        content->unlockedChars->set(2, c.before);
        (content->*c.save)(2);
        EXPECT_EQ((*content->unlockedChars)[2], c.after);
        // The file is read even when the state stood still. In the third row the file still holds
        // 1 from the row before, so finding 2 shows that the call saves without raising anything.
        auto saved = SaveSystem::readFile(SaveSystem::path(), nullptr);
        ASSERT_TRUE(saved && saved->charCodes);
        EXPECT_EQ((*saved->charCodes)[2], c.after);
    }
    // The list's size is the first index past its end and -1 lies before its start. Neither call
    // may grow the list to make room.
    const std::size_t size = content->unlockedChars->size();
    content->saveCharacter2(static_cast<int>(size));
    content->saveCharacter1(-1);
    EXPECT_EQ(content->unlockedChars->size(), size);
    EXPECT_TRUE(logged("character code -1 is not in the profile's character list"));
}

}  // namespace
}  // namespace md
