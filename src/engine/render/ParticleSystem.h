#pragma once
// Simple particle systems: particles are emitted over time and in bursts from a point, a circle
// or a cone around the object's up axis, fly with gravity and drag, change colour and size over
// their life, and can collide with the world: with `collision` on, each particle is swept
// through the physics layer (Physics2D::particleContact), which sends the particle-contact hooks
// to both objects; the particle then bounces and loses lifetime. Particles live in a pool sized
// maxParticles, so a running system allocates nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace md {

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;
    static void describe(StructBuilder<ParticleBurst>& b) {
        b.field("time", &ParticleBurst::time).field("count", &ParticleBurst::count);
    }
};

// Kept in a list of their own too, so the frame's particle step walks only the particle systems.
class ParticleSystem : public Renderer, public Tracked<ParticleSystem> {
    MD_COMPONENT(ParticleSystem, Renderer)
    ParticleSystem() = default;
    // A copy starts with no particles and its own random sequence.
    ParticleSystem(const ParticleSystem& o);

    // Main.
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    Range startLifetime{1};
    Range startSpeed{3};
    Range startSize{0.25f};    // a plain particle's side in world units; a sprite's scale
    Range startRotation{0};    // degrees
    Range angularVelocity{0};  // degrees per second
    Color startColor{1, 1, 1, 1};
    float gravityModifier = 0;  // times 9.81 units/s² downwards
    float drag = 0;             // fraction of speed lost per second
    int maxParticles = 200;
    std::string simulationSpace = "World";  // "World" or "Local"
    std::string stopAction = "None";        // "None", "Disable" or "Destroy" once all are gone

    // Emission.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;

    // Shape: "Point", "Circle" (random directions from within shapeRadius) or "Cone" (around
    // the object's up axis, shapeAngle degrees to either side).
    std::string shape = "Cone";
    float shapeRadius = 0;
    float shapeAngle = 25;

    // Over the lifetime.
    bool colorOverLifetime = false;
    Color endColor{1, 1, 1, 0};
    float endSizeScale = 1;

    // Look.
    std::string sprite;             // frame name; empty draws soft squares
    bool alignToDirection = false;  // turn each particle along its velocity (bullets, sparks)
    std::string material = "Default";

    // Collision with the world's solid colliders.
    bool collision = false;
    int collidesWith = -1;     // layer mask
    float bounce = 0.5f;       // share of the speed kept along the normal
    float lifetimeLoss = 0;    // share of the lifetime lost per contact (1 kills)
    float radiusScale = 0.5f;  // particle radius = size × radiusScale

    // Control.
    void Play();
    // Stops emitting; living particles fly on unless clear is set.
    void Stop(bool clear = false);
    void Clear();
    // Emits count particles at once.
    void Emit(int count);
    bool isPlaying() const { return emitting_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !emitting_ && alive_ == 0; }
    bool IsAlive() const { return emitting_ || alive_ > 0; }
    int particleCount() const { return alive_; }
    float time() const { return time_; }

    // Advances the particles (the render world calls it once per frame with the scaled delta).
    void simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;

    bool worldBounds(Bounds2& out) const override;
    void draw(RenderContext& ctx) override;

    static void describe(ClassBuilder<ParticleSystem>& b) {
        b.field("duration", &ParticleSystem::duration)
            .field("looping", &ParticleSystem::looping)
            .field("playOnAwake", &ParticleSystem::playOnAwake)
            .field("startLifetime", &ParticleSystem::startLifetime)
            .field("startSpeed", &ParticleSystem::startSpeed)
            .field("startSize", &ParticleSystem::startSize)
            .field("startRotation", &ParticleSystem::startRotation)
            .field("angularVelocity", &ParticleSystem::angularVelocity)
            .field("startColor", &ParticleSystem::startColor)
            .field("gravityModifier", &ParticleSystem::gravityModifier)
            .field("drag", &ParticleSystem::drag)
            .field("maxParticles", &ParticleSystem::maxParticles)
            .field("simulationSpace", &ParticleSystem::simulationSpace)
            .field("stopAction", &ParticleSystem::stopAction)
            .field("rateOverTime", &ParticleSystem::rateOverTime)
            .field("bursts", &ParticleSystem::bursts)
            .field("shape", &ParticleSystem::shape)
            .field("shapeRadius", &ParticleSystem::shapeRadius)
            .field("shapeAngle", &ParticleSystem::shapeAngle)
            .field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
            .field("endColor", &ParticleSystem::endColor)
            .field("endSizeScale", &ParticleSystem::endSizeScale)
            .field("sprite", &ParticleSystem::sprite)
            .field("material", &ParticleSystem::material)
            .field("alignToDirection", &ParticleSystem::alignToDirection)
            .field("collision", &ParticleSystem::collision)
            .field("collidesWith", &ParticleSystem::collidesWith)
            .field("bounce", &ParticleSystem::bounce)
            .field("lifetimeLoss", &ParticleSystem::lifetimeLoss)
            .field("radiusScale", &ParticleSystem::radiusScale);
    }

  private:
    struct Particle {
        Vec2 position;  // world, or local with simulationSpace "Local"
        Vec2 velocity;
        float age = 0, lifetime = 1;
        float size = 0.25f;
        float rotation = 0, spin = 0;
    };
    float random01();
    float randomIn(const Range& r);
    void spawnOne();
    void ensurePool();
    bool localSpace() const { return simulationSpace == "Local"; }
    Vec2 toWorld(Vec2 p) const;
    void finish();

    std::vector<Particle> pool_;
    int alive_ = 0;
    bool emitting_ = false;
    bool finished_ = true;  // the stop action ran (or nothing was ever played)
    float time_ = 0;
    float emitDebt_ = 0;
    std::uint32_t rng_ = 0;
    bool simulating_ = false;  // the pool must not move while a contact hook runs
    Bounds2 bounds_;
};

}  // namespace md
