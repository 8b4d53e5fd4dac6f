// The camp's locker: the trait notice for the active character's level, and its zone.
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "player/PlayerController.h"
#include "progression/ExpManager.h"
#include "progression/Locker.h"
#include "progression/TraitManager.h"
#include "support/GameTest.h"
#include "ui/SkillButton.h"

namespace md {
namespace {

// The locker is tested in the camp with a Bunny whose level and traits are set by hand. Its start
// decides whether the notice of a waiting trait shows. Entering its zone hides the notice and
// shows the prompt, the open sprite and the open sound, and leaving reverses this and judges the
// notice again. The locker is therefore kept inactive until level and traits are in place. The
// last test uses the same fixture for the skill button and needs no locker.
class LockerTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        useTestAssets("progression/assets");
    }
    // The camp with a Bunny of the given level and traits, and a locker; started.
    Locker* camp(int level, std::initializer_list<int> traits) {
        std::string error;
        EXPECT_TRUE(Engine::get().loadSceneNow("0", &error)) << error;
        GameObject* o = Engine::get().createObject("Locker");
        // An inactive object does not start, so the frame that starts the managers leaves the
        // locker untouched.
        o->SetActive(false);
        o->AddComponent<SpriteRenderer>()->sprite = "Closed";
        Locker* locker = o->AddComponent<Locker>();
        locker->oldSprite = "Closed";
        locker->newSprite = "Open";
        // Each pair holds the address of one of the locker's fields and the name for its child, so
        // that a single loop can create, hide and assign all four.
        for (auto [field, name] : {std::pair{&locker->Message, "Prompt"},
                                   {&locker->Message2, "Notice"},
                                   {&locker->audio1, "Open Sound"},
                                   {&locker->audio2, "Close Sound"}}) {
            GameObject* child = Engine::get().createObject(name, &o->transform());
            child->SetActive(false);
            *field = child;
        }
        frames(1);  // the hero and the managers start first
        // Index 0 is the Bunny. These lists exist only once the managers have started, hence the
        // frame before.
        ExpManager::instance->Levels->set(0, level);
        int n = 0;
        // The values fill the trait slots from 0, and slots beyond the given ones stay as they
        // were.
        for (int taken : traits) TraitManager::instance->Bunny->set(std::size_t(n++), taken);
        o->SetActive(true);
        // The locker starts in this frame and reads the level and traits set above.
        frames(1);
        return locker;
    }
};

TEST_F(LockerTest, TheNoticeShowsWhenTheLevelHasReachedATraitNotTaken) {
    // Each trait slot becomes due five levels after the one before: slot 0 at 5, slot 1 at 10,
    // slot 5 at 30. With traits {1, 0}, level 10 gives the notice and level 9 does not. At level
    // 30 a single open slot among the six is enough.
    struct Case {
        int level;
        std::initializer_list<int> traits;
        bool notice;
    };
    for (const Case& c :
         {Case{10, {1, 0}, true}, Case{9, {1, 0}, false}, Case{5, {0}, true}, Case{4, {0}, false},
          Case{30, {1, 1, 1, 1, 1, 1}, false}, Case{30, {1, 1, 1, 1, 1, 0}, true}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        Engine::get().reset();
        Locker* locker = camp(c.level, c.traits);
        EXPECT_EQ(Locker::instance.get(), locker);
        EXPECT_TRUE(locker->CloseMsg2);
        EXPECT_EQ(locker->Message2->activeSelf(), c.notice);
    }
}

TEST_F(LockerTest, StandingAtTheLockerOpensItAndLeavingClosesIt) {
    Locker* locker = camp(10, {1, 0});
    ASSERT_TRUE(locker->Message2->activeSelf());
    GameObject* visitor = Engine::get().createObject("Visitor");
    // The visitor is not the hero, just an object with the tag, so the tag alone decides who opens
    // the locker.
    visitor->setTag("Player");
    auto* body = visitor->AddComponent<CircleCollider2D>();
    GameObject* stranger = Engine::get().createObject("Stranger");
    auto* other = stranger->AddComponent<CircleCollider2D>();

    locker->OnTriggerEnter2D(other);
    EXPECT_FALSE(locker->isLocker) << "only the player opens it";

    locker->OnTriggerEnter2D(body);
    EXPECT_TRUE(locker->isLocker);
    EXPECT_TRUE(locker->Message->activeSelf());
    // Notice and prompt are not shown together. The notice comes back on leaving, as long as the
    // trait is still open.
    EXPECT_FALSE(locker->Message2->activeSelf());
    EXPECT_EQ(locker->GetComponent<SpriteRenderer>()->sprite, "Open");
    EXPECT_TRUE(locker->audio1->activeSelf());
    EXPECT_FALSE(locker->audio2->activeSelf());

    locker->OnTriggerExit2D(body);
    EXPECT_FALSE(locker->isLocker);
    EXPECT_FALSE(locker->Message->activeSelf());
    EXPECT_EQ(locker->GetComponent<SpriteRenderer>()->sprite, "Closed");
    EXPECT_FALSE(locker->audio1->activeSelf());
    EXPECT_TRUE(locker->audio2->activeSelf());
    EXPECT_TRUE(locker->Message2->activeSelf()) << "the trait still waits";

    // Traits are counted from 1 here, so 2 is the open slot 1. With it taken, both traits due by
    // level 10 are used. The visit that follows makes the locker judge the notice again.
    TraitManager::instance->TakeTrait(2);
    locker->OnTriggerEnter2D(body);
    locker->OnTriggerExit2D(body);
    EXPECT_FALSE(locker->Message2->activeSelf()) << "nothing left to take at 10";
}

// The dash (skill) button answers in a level and stays still in the camp.
TEST_F(LockerTest, TheSkillButtonDoesNothingInTheCamp) {
    for (auto [scene, dashes] : {std::pair{"0", false}, {"Level", true}}) {
        SCOPED_TRACE(scene);
        Engine::get().reset();
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow(scene, &error)) << error;
        GameObject* o = Engine::get().createObject("Dash Button");
        o->AddComponent<Image>();
        SkillButton* button = o->AddComponent<SkillButton>();
        // The button gets a frame to start before it is clicked.
        frames(1);
        // The flag is cleared first, so that finding it set can only come from the click.
        PlayerController::instance->useSkill = false;
        button->onClick.Invoke("Dash Button");
        EXPECT_EQ(PlayerController::instance->useSkill, dashes);
    }
}

}  // namespace
}  // namespace md
