// Burn and freeze zones: the damage per tick with the player's bonus, one tick per interval while
// a burn touches an enemy, and the freeze that stops an enemy even without damage.
#include "bosses/MiniBossController.h"
#include "enemies/EnemyController.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerController.h"
#include "support/GameTest.h"
#include "weapons/TriggerCC.h"

namespace md {
namespace {

class TriggerCCTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        Physics2D::setGravity({0, 0});
        GameObject* p = Engine::get().createObject("Player");
        p->transform().setPosition({50, 0, 0});
        player = p->AddComponent<PlayerController>();
    }
    EnemyController* enemy() {
        GameObject* o = Engine::get().createObject("Enemy");
        o->setTag("Enemy");
        o->AddComponent<Rigidbody2D>()->setGravityScale(0);
        o->AddComponent<BoxCollider2D>();
        o->AddComponent<CircleCollider2D>();  // both touch the zone
        auto* e = o->AddComponent<EnemyController>();
        e->health = 1000;
        e->global = e->visible = true;
        return e;
    }
    // A zone child that rides along with its enemy on a body of its own, so that the two touch.
    TriggerCC* zoneOn(EnemyController* e, bool trigger) {
        GameObject* z = Engine::get().createObject("Zone", &e->transform());
        auto* rb = z->AddComponent<Rigidbody2D>();
        rb->setBodyType(RigidbodyType2D::Kinematic);
        auto* c = z->AddComponent<CircleCollider2D>();
        c->setIsTrigger(trigger);
        return z->AddComponent<TriggerCC>();
    }
    PlayerController* player = nullptr;
};

TEST_F(TriggerCCTest, ATickIsTheZoneDamagePlusThePlayersShareRoundedHalfToEven) {
    struct Case {
        int cc;
        float bonus;
        int amount;
    };
    for (Case c : {Case{10, 0.25f, 12}, Case{10, 0.35f, 14}, Case{7, 0, 7}, Case{4, 0.5f, 6}}) {
        GameObject* o = Engine::get().createObject("Zone");
        auto* z = o->AddComponent<TriggerCC>();
        z->ccDmg = c.cc;
        player->playerDamage = c.bonus;
        EXPECT_EQ(z->zoneDamage(), c.amount) << c.cc << " " << c.bonus;
    }
}

TEST_F(TriggerCCTest, AnOpenTickHurtsAnEnemyWithThePlayersBonusAndAMiniBossWithout) {
    player->playerDamage = 0.25f;
    EnemyController* e = enemy();
    GameObject* mo = Engine::get().createObject("Mini Boss");
    mo->setTag("Enemy");
    auto* mini = mo->AddComponent<MiniBossController>();
    mini->health = 500;
    mini->theBody =
        Engine::get().createObject("Body", &mo->transform())->AddComponent<SpriteRenderer>();
    auto* miniBox = mo->AddComponent<BoxCollider2D>();
    TriggerCC* burn = Engine::get().createObject("Zone")->AddComponent<TriggerCC>();
    burn->isDot = burn->isFireCC = true;
    burn->ccDmg = 10;
    frames(1);
    burn->dmgEnemy = true;
    burn->OnTriggerStay2D(e->GetComponent<BoxCollider2D>());
    burn->OnTriggerStay2D(miniBox);
    EXPECT_EQ(e->health, 1000 - 12);
    EXPECT_EQ(mini->health, 500 - 10);
}

TEST_F(TriggerCCTest, ABurnUnderAnEnemyHurtsItOncePerIntervalUntilItsTimeIsUp) {
    EnemyController* e = enemy();
    TriggerCC* burn = zoneOn(e, true);
    burn->isDot = burn->isFireCC = true;
    burn->ccDmg = 10;
    burn->dmgDuration = 0.5f;
    burn->Duration = 1.6f;
    e->flameEffect = burn->gameObject();
    frames(150);
    // Ticks at about 0.5, 1.0 and 1.5 s, one each although the enemy touches with two
    // colliders; then the enemy puts the flame out.
    EXPECT_EQ(e->health, 1000 - 3 * 10);
    EXPECT_FALSE(burn->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(burn->Duration, 4);
}

TEST_F(TriggerCCTest, AZoneWithoutDamageOverTimeNeverHurtsButAnIceZoneStillStops) {
    EnemyController* e = enemy();
    TriggerCC* ice = zoneOn(e, false);
    ice->isIceCC = true;
    ice->ccDmg = 50;
    Collision2D touch;
    touch.gameObject = e->gameObject();
    ice->OnCollisionEnter2D(touch);
    ice->OnCollisionStay2D(touch);
    ice->OnTriggerEnter2D(e->GetComponent<BoxCollider2D>());
    EXPECT_EQ(e->health, 1000);
    EXPECT_FALSE(e->canMove);
    EXPECT_FLOAT_EQ(ice->Duration, 4) << "its clock runs only for damage over time";
}

}  // namespace
}  // namespace md
