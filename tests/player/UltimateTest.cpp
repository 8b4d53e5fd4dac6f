// Each character's ultimate from the HUD's button to its end and cooldown, and the dashes that
// differ by character: the Bunny's bonus, the Mole's burrow and the Raccoon's spin with its decoy.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "enemies/SlowPlayer.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "player/DecoyController.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "player/SelfRemoval.h"
#include "progression/SkinManager.h"
#include "progression/TraitManager.h"
#include "support/UiTest.h"
#include "ui/UIController.h"

namespace md {
namespace {

// Selects which one of the player's character flags build sets. A new value also needs a flag
// there, a case in heroName and a place in the loop over all heroes.
enum class Hero { Bunny, Mole, Raccoon, Captain, Fox };

// The name labels a failure inside a loop over heroes. The return after the switch covers a value
// that matches no case.
const char* heroName(Hero h) {
    switch (h) {
        case Hero::Bunny:
            return "Bunny";
        case Hero::Mole:
            return "Mole";
        case Hero::Raccoon:
            return "Raccoon";
        case Hero::Captain:
            return "Captain";
        case Hero::Fox:
            return "Fox";
    }
    return "";
}

// Six entries, all 0 for not owned, so the valid indices are 0 to 5. Each call makes a new list,
// so a trait given to one hero does not show up in another hero's list or in the next build.
SharedIntList noTraits() {
    return std::make_shared<IntList>(IntList::fromItems({0, 0, 0, 0, 0, 0}));
}

// The fixture sits on the UI test base because abilities start from HUD state and the Raccoon's
// decoy depends on the aiming stick. Tests set off abilities through pressUlt and dash, then let
// frames pass and look at the player, the HUD and the spawned copies.
class UltimateTest : public test::UiTest {
  protected:
    void SetUp() override {
        test::UiTest::SetUp();
        // The base has only just been set up, so this first build must not tear it down again;
        // hence the false.
        build(Hero::Bunny, false);
    }
    void TearDown() override {
        for (int layer : {8, 9, 15, 16, 17, 3, 20})
            Physics2D::IgnoreLayerCollision(6, layer, false);
        test::UiTest::TearDown();
    }

    // A fresh world: the HUD's aiming stick and ultimate widgets, and the hero with its body,
    // aura, traits and the marker templates its abilities spawn.
    void build(Hero hero, bool again = true) {
        // A rebuild inside a test goes through the base's full teardown and setup, so copies,
        // counters and touches of the previous case cannot affect the next. The layer pairs are
        // cleared by hand first, as in TearDown, because a dash may have left layer 6 passing
        // through others.
        if (again) {
            for (int layer : {8, 9, 15, 16, 17, 3, 20})
                Physics2D::IgnoreLayerCollision(6, layer, false);
            test::UiTest::TearDown();
            test::UiTest::SetUp();
        }
        useTestAssets("player/assets");
        Physics2D::setGravity({0, 0});
        aimStick = element("Aim Stick", {0, 0}, aimCentre, {200, 200});
        auto* j = aimStick->AddComponent<Joystick>();
        j->action = "aim";
        GameObject* handle = element("Handle", {0.5f, 0.5f}, {0, 0}, {60, 60}, aimStick);
        // The handle lies over the middle of the stick. As it takes no raycasts, a touch there
        // reaches the stick beneath it.
        handle->GetComponent<Image>()->raycastTarget = false;
        j->handle = handle->GetComponent<RectTransform>();

        ui = Engine::get().createObject("HUD")->AddComponent<UIController>();
        ui->joyStick2 = j;
        GameObject* button = element("Ult Button", {1, 0}, {-200, 200}, {80, 80});
        ui->ultButton = button->AddComponent<Button>();
        glow = element("Ult Glow", {1, 0}, {-200, 200}, {90, 90});
        ui->ultButtonGlow = glow;
        ui->ultCooldown = label("Ult Cooldown");
        ui->ultTimer = label("Ult Timer");
        ui->Ult = element("Ult", {0, 1}, {100, -100}, {40, 40})->GetComponent<Image>();

        GameObject* avatar = Engine::get().createObject("Player");
        avatar->setTag("Player");
        avatar->setLayer(6);
        body = avatar->AddComponent<Rigidbody2D>();
        body->setGravityScale(0);
        avatar->AddComponent<CircleCollider2D>()->setRadius(0.3f);
        player = avatar->AddComponent<PlayerController>();
        player->theRB = body;
        player->moveSpeed = 4;
        // The waits in the tests are derived from these values: an ultimate of 2 seconds, a
        // cooldown of 3 and half a second between spawns. Changing one means recalculating those
        // waits.
        player->ultLength = 2;
        player->ultCooldown = 3;
        player->resetSeconds = 0.5f;
        // Exactly one flag is true for each hero. The trait manager gets its own copies further
        // down, and the two sets have to agree for a trait to apply to the right character.
        player->isBunny = hero == Hero::Bunny;
        player->isMole = hero == Hero::Mole;
        player->isRaccoon = hero == Hero::Raccoon;
        player->isCpt = hero == Hero::Captain;
        player->isFox = hero == Hero::Fox;
        GameObject* b = Engine::get().createObject("Body", &avatar->transform());
        // The body is 0.4 above the avatar's origin, so an effect placed at the body can be told
        // from one placed at the feet.
        b->transform().setLocalPosition({0, 0.4f, 0});
        player->theBody = b->AddComponent<SpriteRenderer>();
        player->theBody->sortingLayer = "Objects";
        GameObject* shadow = Engine::get().createObject("Shadow", &avatar->transform());
        player->theShadow = shadow->AddComponent<SpriteRenderer>();
        player->theShadow->sortingLayer = "Objects";
        // The shadow is drawn one step below the body's order of 0. The Mole's burrow changes the
        // orders and has to bring back both values.
        player->theShadow->sortingOrder = -1;
        aura = Engine::get().createObject("Aura", &avatar->transform());
        aura->SetActive(false);
        player->ultAura = aura;
        // Each slot gets a template with its own name, so counting copies by name tells which
        // effect an ability chose.
        player->Shockwave = tmpl("Shockwave");
        player->groundCrack = tmpl("Crack");
        player->AOEDmg = tmpl("Burst");
        player->playerEffects = tmpl("Eruption");
        player->earthquakeEffect = tmpl("Quake");
        player->buff1 = tmpl("Buff1");
        player->buff2 = tmpl("Buff2");
        // The order is right, left, bigger right, bigger left. The decoy tests rely on it, and one
        // of them replaces slot 0, the one used for an ordinary decoy aimed right.
        player->Decoy = {tmpl("DecoyRight"), tmpl("DecoyLeft"), tmpl("BigDecoyRight"),
                         tmpl("BigDecoyLeft")};
        player->spawnObjects = {tmpl("Spawn")};
        player->spawnObjects2 = {tmpl("Spawn2")};
        health = avatar->AddComponent<PlayerHealth>();
        health->currentHealth = health->maxHealth = 5;
        traits = avatar->AddComponent<TraitManager>();
        traits->Player = player;
        traits->isBunny = player->isBunny;
        traits->isMole = player->isMole;
        traits->isRaccoon = player->isRaccoon;
        traits->Bunny = noTraits();
        traits->Mole = noTraits();
        traits->Raccoon = noTraits();
        // Runs the start hooks, so a test receives a hero that is ready. Whatever it changes after
        // build is seen from the next frame on.
        frames(1);
    }

    Ref<Text> label(const std::string& name) {
        GameObject* o = element(name, {0.5f, 1}, {0, -50}, {100, 30});
        return o->AddComponent<Text>();
    }
    // A missing template is reported without ending the test, since a fatal assertion cannot be
    // used in a function that returns a value.
    static GameObject* tmpl(const std::string& name) {
        GameObject* t = Resources::Load("prefabs/Test/" + name);
        EXPECT_NE(t, nullptr) << name;
        return t;
    }
    // The live copies of a template.
    static std::vector<GameObject*> copies(const std::string& name) {
        std::vector<GameObject*> found;
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && !o->pendingDestroy() && o->name == name)
                found.push_back(o);
        return found;
    }
    void own(SharedIntList& list, int entry) { list->set(static_cast<std::size_t>(entry), 1); }
    // Calls the HUD's operation directly and then runs one frame for the player to act on it. That
    // frame already counts towards the ultimate's time.
    void pressUlt() {
        ui->activeUlt();
        frames(1);
    }
    // Raises the skill request and runs the frame that consumes it, so the dash is one frame old
    // on return.
    void dash() {
        player->useSkill = true;
        frames(1);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // 80 to the left of the centre is still inside a stick 200 wide. The finger is not lifted, so
    // the aim stays left for the dash that follows.
    void aimLeft() {
        step([&] { Input::touchDown(3, down(aimCentre + Vec2{-80, 0})); });
    }

    const Vec2 aimCentre{1000, 200};
    GameObject* aimStick = nullptr;
    GameObject* glow = nullptr;
    GameObject* aura = nullptr;
    UIController* ui = nullptr;
    Rigidbody2D* body = nullptr;
    PlayerController* player = nullptr;
    PlayerHealth* health = nullptr;
    TraitManager* traits = nullptr;
};

// The fault this guards against: an ultimate that never ends keeps `isUltActive` up for the rest of
// the run, so slow zones stop working and the Bunny's dashes end too fast.
TEST_F(UltimateTest, EveryHerosUltimateEndsAndGivesBackItsSpeedAndCooldown) {
    for (Hero hero : {Hero::Bunny, Hero::Mole, Hero::Raccoon, Hero::Captain, Hero::Fox}) {
        SCOPED_TRACE(heroName(hero));
        build(hero);
        pressUlt();
        EXPECT_GT(player->ultCounter, 0);
        EXPECT_TRUE(aura->activeSelf());
        EXPECT_EQ(copies("Shockwave").size(), 1u);
        EXPECT_EQ(copies("Crack").size(), 1u);
        // One frame has passed since the start, so up to 1/60 of the half second may be gone; the
        // tolerance of 0.02 covers it.
        EXPECT_NEAR(health->invincCount, 0.5f, 0.02f);
        EXPECT_FALSE(ui->ultButton->interactable);
        EXPECT_TRUE(ui->ultTimer->gameObject()->activeSelf());
        EXPECT_TRUE(ui->Ult->gameObject()->activeSelf());
        if (hero == Hero::Bunny) {
            EXPECT_FLOAT_EQ(player->activeMoveSpeed, 6);
        }

        // 123 frames plus the one in pressUlt make 124, just past the 120 of the ultimate. The
        // cooldown has lost only a few frames by then, so its label still reads 3.
        seconds(2.05);
        EXPECT_FALSE(player->isUltActive);
        EXPECT_FALSE(aura->activeSelf());
        EXPECT_FLOAT_EQ(player->activeMoveSpeed, player->moveSpeed);
        EXPECT_FALSE(ui->ultTimer->gameObject()->activeSelf());
        EXPECT_FALSE(ui->Ult->gameObject()->activeSelf());
        EXPECT_TRUE(ui->ultCooldown->gameObject()->activeSelf());
        EXPECT_EQ(ui->ultCooldown->text, "3");

        // Nothing starts again by itself once the cooldown is over.
        seconds(3.1);
        EXPECT_EQ(copies("Shockwave").size(), 1u) << "the ultimate came back unasked";
        EXPECT_TRUE(ui->ultButton->interactable);
        EXPECT_TRUE(glow->activeSelf());
        EXPECT_FALSE(ui->ultCooldown->gameObject()->activeSelf());
    }
}

TEST_F(UltimateTest, SlowZonesActAgainOnceTheUltimateIsOver) {
    GameObject* zone = Engine::get().createObject("Web");
    auto* slow = zone->AddComponent<SlowPlayer>();
    slow->slowAmount = 2;
    slow->isObstacle = true;
    frames(1);
    Collider2D* feet = player->GetComponent<CircleCollider2D>();
    pressUlt();
    // The trigger is called directly with the player's collider, so the result does not depend on
    // where the zone lies. The same call is made before and after the end, and only the ultimate's
    // state differs.
    slow->OnTriggerStay2D(feet);
    EXPECT_FLOAT_EQ(player->activeMoveSpeed, 6) << "the ultimate runs through webs";
    seconds(2.05);
    slow->OnTriggerStay2D(feet);
    EXPECT_FLOAT_EQ(player->activeMoveSpeed, 2);
}

TEST_F(UltimateTest, TheBunnysDashesDuringAndAfterItsUltimate) {
    struct Case {
        const char* what;
        double dashAt;     // seconds after the ultimate started
        float duringDash;  // speed half way through the dash
        float afterDash;   // speed once the dash is over
    };
    // The ultimate lasts 2 s and the dash 0.5 s.
    for (Case c : {Case{"inside the ultimate", 0.5, 8, 6}, Case{"across its end", 1.8, 8, 4},
                   Case{"after it", 2.5, 8, 4}}) {
        SCOPED_TRACE(c.what);
        build(Hero::Bunny);
        pressUlt();
        seconds(c.dashAt);
        // Clears the dash cooldown so that the dash starts at the moment the case asks for.
        player->dashCoolCounter = 0;
        dash();
        seconds(0.25);
        EXPECT_FLOAT_EQ(player->activeMoveSpeed, c.duringDash);
        // With the 0.25 above, about 0.77 seconds have passed since the dash began, so its 0.5 are
        // over. In the first case that is 1.28 seconds into the ultimate, which is why 6 is
        // expected there.
        seconds(0.5);
        EXPECT_FLOAT_EQ(player->activeMoveSpeed, c.afterDash);
    }
}

TEST_F(UltimateTest, TheBunnysUltimateLeavesItsRatesExactlyAsTheyWere) {
    struct Case {
        float crit;
        bool keenerUlt;  // trait entry 4
        bool dashStyle;  // trait entry 5
        float ultCrit, ultDashCooldown;
    };
    // The ultimate adds 0.15 to the critical rate, or 0.2 with trait 4: 0.07 becomes 0.22 and 0.33
    // becomes 0.53. The dash cooldown becomes 0.2, or 0.5 with trait 5. The four rows cover each
    // combination of the two traits.
    for (Case c : {Case{0, false, false, 0.15f, 0.2f}, Case{0.1f, true, false, 0.3f, 0.2f},
                   Case{0.07f, false, true, 0.22f, 0.5f}, Case{0.33f, true, true, 0.53f, 0.5f}}) {
        SCOPED_TRACE(c.crit);
        build(Hero::Bunny);
        if (c.keenerUlt) own(traits->Bunny, 4);
        if (c.dashStyle) own(traits->Bunny, 5);
        player->playerCritRate = c.crit;
        const float cooldown = player->dashCooldown;
        pressUlt();
        EXPECT_FLOAT_EQ(player->playerCritRate, c.ultCrit);
        EXPECT_FLOAT_EQ(player->dashCooldown, c.ultDashCooldown);
        EXPECT_EQ(copies("Buff1").size(), 1u);
        EXPECT_EQ(copies("Buff2").size(), 1u);
        seconds(2.05);
        // This comparison is exact on purpose. Adding a fraction to a float and subtracting it
        // again can miss the old value by a rounding step, and such errors would add up over many
        // ultimates.
        EXPECT_EQ(player->playerCritRate, c.crit) << "not restored exactly";
        EXPECT_EQ(player->dashCooldown, cooldown);
    }

    // A critical bonus picked up while the ultimate runs stays after it.
    build(Hero::Bunny);
    pressUlt();
    // The rate goes from 0 to 0.15 and then to 0.2, and 0.05 has to remain. Writing back the value
    // from before the ultimate would lose the pickup. Here a tiny rounding error is allowed.
    player->playerCritRate += 0.05f;
    seconds(2.05);
    EXPECT_NEAR(player->playerCritRate, 0.05f, 1e-6f);
}

TEST_F(UltimateTest, TheBunnysDashTraitsPickItsAnimationAndDamage) {
    struct Case {
        bool damageTrait, styleTrait, backward;
        const char* trigger;
    };
    // The style trait moves the choice from the first pair of animations to the second, and a
    // backward dash takes the second of its pair: dash or dash2 without the trait, dash3 or dash4
    // with it. The damage trait does not affect the trigger.
    for (Case c : {Case{false, false, false, "dash"}, Case{true, false, false, "dash"},
                   Case{false, true, false, "dash3"}, Case{true, true, true, "dash4"},
                   Case{false, false, true, "dash2"}}) {
        SCOPED_TRACE(c.trigger);
        build(Hero::Bunny);
        auto* a = player->gameObject()->AddComponent<Animator>();
        a->controller = "Test/Dashes";
        player->anim = a;
        if (c.damageTrait) own(traits->Bunny, 3);
        if (c.styleTrait) own(traits->Bunny, 5);
        player->playerDamage = 0.07f;
        frames(1);
        // Aiming right while moving left is a dash backwards.
        if (c.backward) player->oldPos = 5;
        dash();
        EXPECT_TRUE(a->IsTriggerSet(c.trigger));
        // The trait adds 0.2 for the length of the dash, 0.07 to 0.27. After 0.6 seconds the dash
        // is over and the old value must be back exactly.
        EXPECT_FLOAT_EQ(player->playerDamage, c.damageTrait ? 0.27f : 0.07f);
        seconds(0.6);
        EXPECT_EQ(player->playerDamage, 0.07f);
    }
}

TEST_F(UltimateTest, TheMolesBurrowEndsInACrackOrAnEruption) {
    struct Case {
        bool crackTrait;
        bool facingLeft;
        const char* spawned;
        float x;
    };
    // Without the trait the burrow ends in a burst, which is checked by height only, so that row's
    // x is not used. With it a crack appears at the hero's x of 2, or at 1.65 when facing left.
    for (Case c : {Case{false, false, "Burst", 0}, Case{true, false, "Crack", 2},
                   Case{true, true, "Crack", 2 - 0.35f}}) {
        SCOPED_TRACE(std::string(c.spawned) + (c.facingLeft ? " left" : " right"));
        build(Hero::Mole);
        if (c.crackTrait) own(traits->Mole, 3);
        player->transform().setPosition({2, 1, 0.5f});
        dash();
        EXPECT_EQ(player->theBody->sortingOrder, -2) << "under the terrain's objects";
        EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(6, 3));
        // The hero is turned after the burrow has begun, so the crack's place has to come from the
        // direction at its end.
        if (c.facingLeft) player->transform().setLocalScale({-1, 1, 1});
        seconds(0.5);
        std::vector<GameObject*> made = copies(c.spawned);
        ASSERT_EQ(made.size(), 1u);
        if (!c.crackTrait) {
            // The hero stands at y 1 and the body is 0.4 higher, which gives 1.4.
            EXPECT_FLOAT_EQ(made[0]->transform().position().y, 1.4f) << "at the body";
        } else {
            EXPECT_FLOAT_EQ(made[0]->transform().position().x, c.x);
            EXPECT_FLOAT_EQ(made[0]->transform().position().z, c.facingLeft ? 0 : 0.5f);
        }
        EXPECT_EQ(copies("Eruption").size(), 1u);
        EXPECT_NEAR(health->invincCount, 0.68f, 0.02f) << "the burrow's end makes the hero safe";
        EXPECT_EQ(player->theBody->sortingLayer, "Objects");
        EXPECT_EQ(player->theBody->sortingOrder, 0);
        EXPECT_EQ(player->theShadow->sortingOrder, -1) << "the shadow back under the body";
        // Layer 3 is solid again as soon as the burrow ends, while layer 8 stays passable for a
        // while longer. The wait of 0.75 seconds below covers that second delay.
        EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(6, 3));
        EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(6, 8)) << "the dash layers come back later";
        seconds(0.75);
        EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(6, 8));
    }
}

TEST_F(UltimateTest, TheMolesEarthquakePulsesWhileItsUltimateLasts) {
    build(Hero::Mole);
    // An empty spawn countdown makes the first pulse come at once instead of after half a second.
    player->spawnSeconds = 0;
    pressUlt();
    seconds(2);
    // A pulse at once, then every half second until the 2 s are over.
    EXPECT_EQ(copies("Quake").size(), 4u);
    seconds(2);
    EXPECT_EQ(copies("Quake").size(), 4u);
    EXPECT_FLOAT_EQ(player->spawnSeconds, 0.5f);
}

TEST_F(UltimateTest, TheRaccoonsDecoyFollowsItsAimAndTrait) {
    struct Case {
        bool left, bigger;
        const char* decoy;
    };
    for (Case c : {Case{false, false, "DecoyRight"}, Case{true, false, "DecoyLeft"},
                   Case{false, true, "BigDecoyRight"}, Case{true, true, "BigDecoyLeft"}}) {
        SCOPED_TRACE(c.decoy);
        build(Hero::Raccoon);
        if (c.bigger) own(traits->Raccoon, 3);
        // The aim is set before the dash because the decoy is picked when the dash starts. Without
        // a touch the decoy for the right is expected.
        if (c.left) aimLeft();
        dash();
        EXPECT_EQ(copies(c.decoy).size(), 1u);
        // The sum over all four names shows that no other decoy was spawned beside the expected
        // one.
        EXPECT_EQ(copies("DecoyRight").size() + copies("DecoyLeft").size() +
                      copies("BigDecoyRight").size() + copies("BigDecoyLeft").size(),
                  1u);
        EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(6, 20));
    }
}

TEST_F(UltimateTest, TheRaccoonsUltimateSpawnsMoreWithItsLastTrait) {
    for (bool trait : {false, true}) {
        build(Hero::Raccoon);
        if (trait) own(traits->Raccoon, 5);
        pressUlt();
        EXPECT_EQ(copies("Spawn").size(), 1u);
        // The trait adds the second list to the first and does not replace it, so the ordinary
        // spawn is expected in both rounds.
        EXPECT_EQ(copies("Spawn2").size(), trait ? 1u : 0u);
    }
}

TEST_F(UltimateTest, ARaccoonDecoyLastsLongerWithItsTraitAndWearsTheSkin) {
    struct Case {
        bool longer;
        int skin;
        float lasts;
        const char* endEffect;
    };
    // Trait 1 extends the decoy's life from 2 to 3 seconds. The skin leaves the life alone but
    // changes the effect left at the end: an eruption for skin 0, a burst for skin 1.
    for (Case c : {Case{false, 0, 2, "Eruption"}, Case{true, 0, 3, "Eruption"},
                   Case{false, 1, 2, "Burst"}}) {
        SCOPED_TRACE(c.lasts);
        build(Hero::Raccoon);
        SkinManager* skins = player->gameObject()->AddComponent<SkinManager>();
        frames(1);  // its start puts on the profile's skin
        skins->currentSkinCode = c.skin;
        if (c.longer) own(traits->Raccoon, 1);
        // This template has the decoy's behaviour and a child named Skin1, which the plain markers
        // are not checked for. It goes into slot 0 because this dash aims right without the bigger
        // trait.
        player->Decoy[0] = tmpl("RaccoonDecoy");
        dash();
        frames(1);
        std::vector<GameObject*> decoys = copies("RaccoonDecoy");
        ASSERT_EQ(decoys.size(), 1u);
        EXPECT_EQ(DecoyController::active(), decoys[0]);
        EXPECT_EQ(decoys[0]->transform().Find("Skin1")->gameObject()->activeSelf(), c.skin == 1);
        // Counting the two frames since the dash, this stops at 116 of 120 frames for a life of 2
        // seconds, so the decoy must still be there. The 0.2 below carries it past the end, where
        // both the copy and the active decoy must be gone.
        seconds(c.lasts - 0.1);
        EXPECT_EQ(copies("RaccoonDecoy").size(), 1u);
        seconds(0.2);
        EXPECT_TRUE(copies("RaccoonDecoy").empty());
        EXPECT_EQ(DecoyController::active(), nullptr);
        EXPECT_EQ(copies(c.endEffect).size(), 1u);
    }
}

}  // namespace
}  // namespace md
