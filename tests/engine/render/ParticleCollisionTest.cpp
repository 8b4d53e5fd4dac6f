// Colliding particles are swept through the physics layer: they stop and bounce at solid
// colliders on their mask, and the contact reaches both the system and what it hit.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "support/EngineTest.h"

namespace md {
namespace {

struct Hit {
    std::string receiver, other;
};
std::vector<Hit>& hits() {
    static std::vector<Hit> h;
    return h;
}

class ParticleHitLog : public Component {
    MD_COMPONENT(ParticleHitLog, Component)
    bool stopOnHit = false;
    void OnParticleCollision(GameObject* other) override {
        hits().push_back({gameObject()->name, other->name});
        if (stopOnHit)
            if (auto* ps = GetComponent<ParticleSystem>()) ps->Stop(true);
    }
};
MD_REGISTER_COMPONENT(ParticleHitLog)

class ParticleCollisionTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        hits().clear();
        wall_ = Engine::get().createObject("Wall");
        wall_->transform().setPosition({3, 0, 0});
        wall_->AddComponent<BoxCollider2D>()->setSize({1, 10});
        wall_->AddComponent<ParticleHitLog>();
        GameObject* o = Engine::get().createObject("Hose");
        o->SetActive(false);
        ps_ = o->AddComponent<ParticleSystem>();
        ps_->shape = "Point";
        ps_->rateOverTime = 0;
        ps_->startSpeed = 12;
        ps_->startLifetime = 2;
        ps_->startSize = 0.2f;
        ps_->bounce = 1;
        ps_->collision = true;
        o->transform().setRotation(-90);  // emits along +x
        o->AddComponent<ParticleHitLog>();
        o->SetActive(true);
    }
    GameObject* wall_ = nullptr;
    ParticleSystem* ps_ = nullptr;
};

TEST_F(ParticleCollisionTest, ParticlesBounceOffWallsAndBothSidesHearIt) {
    ps_->Emit(1);
    frames(20);                    // 12 units/s reach the wall's face (x 2.5) in about 0.2 s
    ASSERT_EQ(hits().size(), 2u);  // one contact, heard by both sides
    EXPECT_EQ(hits()[0].receiver, "Hose");
    EXPECT_EQ(hits()[0].other, "Wall");
    EXPECT_EQ(hits()[1].receiver, "Wall");
    EXPECT_EQ(hits()[1].other, "Hose");
    Bounds2 b;
    ASSERT_TRUE(ps_->worldBounds(b));
    EXPECT_LT(b.max.x, 2.6f);       // it never got through
    EXPECT_LT(b.center().x, 1.5f);  // and is on its way back

    // Off the mask, the wall is not there for it.
    hits().clear();
    ps_->Clear();
    ps_->collidesWith = ~1;  // everything but layer 0
    ps_->Emit(1);
    frames(30);
    EXPECT_TRUE(hits().empty());
}

TEST_F(ParticleCollisionTest, AHookMayStopTheSystemMidSweep) {
    ps_->gameObject()->GetComponent<ParticleHitLog>()->stopOnHit = true;
    ps_->Emit(20);
    frames(20);
    EXPECT_EQ(ps_->particleCount(), 0);
    EXPECT_EQ(hits().size(), 2u);  // the first particle's contact, then nothing more
}

}  // namespace
}  // namespace md
