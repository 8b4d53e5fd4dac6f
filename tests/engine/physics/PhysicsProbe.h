#pragma once
// Test helpers for physics: a component that writes every contact hook it receives into one
// shared log ("Ball CollisionEnter Wall"), and small builders for bodies and colliders.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineTest.h"

namespace md::test {

std::vector<std::string>& contactLog();

class ContactProbe : public Component {
    MD_COMPONENT(ContactProbe, Component)
    std::vector<float> hookDeltas;
    Collision2D lastCollision;
    int enters = 0, stays = 0, exits = 0;
    // Optional reactions, run after the hook is logged.
    std::function<void(GameObject* other)> onEnter;
    std::function<void(GameObject* other)> onExit;

    void OnCollisionEnter2D(const Collision2D& c) override;
    void OnCollisionStay2D(const Collision2D& c) override;
    void OnCollisionExit2D(const Collision2D& c) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    void OnParticleCollision(GameObject* other) override;

  private:
    void note(const char* what, GameObject* other);
};

struct BodySpec {
    bool body = true;
    RigidbodyType2D type = RigidbodyType2D::Dynamic;
    bool projectile = false;
    bool trigger = false;
    int layer = 0;
};

// A probed object with a box or circle collider (and a body unless spec.body is false).
GameObject* makeBox(const std::string& name, Vec2 pos, Vec2 size, BodySpec spec = {});
GameObject* makeCircle(const std::string& name, Vec2 pos, float radius, BodySpec spec = {});

// Resets what physics keeps between engine resets too (layer matrix) and clears the log.
class PhysicsTest : public EngineTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    static std::vector<std::string> takeLog();
    // Steps fixed steps one frame at a time.
    static void steps(int n) { frames(n); }
};

}  // namespace md::test
