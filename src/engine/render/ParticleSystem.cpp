/*
 * Emits, moves, collides and draws particles kept in a pool whose first alive_ entries are the
 * living ones. Each simulate() call emits by rate and bursts, ages and moves the living particles,
 * removes the dead ones and stores the box that worldBounds() returns. Once emission has ended and
 * no particle is left, it runs the stop action. Contact hooks can call back into the system in the
 * middle of a step, so the pool keeps its size until the loop is over, and the loop checks its
 * state again after each sweep.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprites.h"

namespace md {

MD_REGISTER_COMPONENT(ParticleSystem)

namespace {

constexpr float kGravity = 9.81f;
// How far a particle is kept off a surface it hit, in world units: more than the physics shapes'
// own skin, so that the next sweep starts clear of the surface instead of touching it.
constexpr float kContactSkin = 0.02f;
// A pool larger than this is a data mistake; it would cost memory for nothing.
constexpr int kMaxPool = 20000;

// Steps a linear congruential generator so that each system gets its own seed. Zero is replaced,
// because xorshift can never leave it.
std::uint32_t seedCounter() {
    static std::uint32_t n = 0x9e3779b9u;
    n = n * 1664525u + 1013904223u;
    return n ? n : 1;
}

}  // namespace

// A new setting must be added to this list too, or copies would get its default value instead.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Renderer(o),
      Tracked<ParticleSystem>(o),
      duration(o.duration),
      looping(o.looping),
      playOnAwake(o.playOnAwake),
      startLifetime(o.startLifetime),
      startSpeed(o.startSpeed),
      startSize(o.startSize),
      startRotation(o.startRotation),
      angularVelocity(o.angularVelocity),
      startColor(o.startColor),
      gravityModifier(o.gravityModifier),
      drag(o.drag),
      maxParticles(o.maxParticles),
      simulationSpace(o.simulationSpace),
      stopAction(o.stopAction),
      rateOverTime(o.rateOverTime),
      bursts(o.bursts),
      shape(o.shape),
      shapeRadius(o.shapeRadius),
      shapeAngle(o.shapeAngle),
      colorOverLifetime(o.colorOverLifetime),
      endColor(o.endColor),
      endSizeScale(o.endSizeScale),
      sprite(o.sprite),
      alignToDirection(o.alignToDirection),
      material(o.material),
      collision(o.collision),
      collidesWith(o.collidesWith),
      bounce(o.bounce),
      lifetimeLoss(o.lifetimeLoss),
      radiusScale(o.radiusScale) {}

float ParticleSystem::random01() {
    // Seeded at the first draw; zero means not seeded yet.
    if (rng_ == 0) rng_ = seedCounter();
    // xorshift32: effects keep their own sequence so they never shift the game's random draws.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result starts at 0 and never reaches 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

float ParticleSystem::randomIn(const Range& r) {
    return r.min + (r.max - r.min) * random01();
}

void ParticleSystem::ensurePool() {
    int want = std::clamp(maxParticles, 0, kMaxPool);
    if (maxParticles > kMaxPool) {
        Log::warning("ParticleSystem on \"" + name() + "\": maxParticles " +
                     std::to_string(maxParticles) + " is capped at " + std::to_string(kMaxPool));
        maxParticles = kMaxPool;
    }
    // While simulate() walks the pool it holds references into it, so a changed maxParticles waits
    // for a later emission. Shrinking drops the living particles beyond the new size.
    if (static_cast<int>(pool_.size()) != want && !simulating_) {
        pool_.resize(static_cast<std::size_t>(want));
        alive_ = std::min(alive_, want);
    }
}

Vec2 ParticleSystem::toWorld(Vec2 p) const {
    return localSpace() ? transform().TransformPoint(Vec3(p)).xy() : p;
}

void ParticleSystem::spawnOne() {
    ensurePool();
    // With a full pool the new particle is dropped; no living one is replaced.
    if (alive_ >= static_cast<int>(pool_.size())) return;
    Particle& p = pool_[static_cast<std::size_t>(alive_++)];
    Vec2 dir{0, 1};
    Vec2 offset{};
    if (shape == "Circle") {
        const float a = random01() * 360.0f;
        dir = math::directionFromDeg(a);
        // The square root spreads the points evenly over the disc, where a plain draw would crowd
        // them at the centre: a draw of 0.25 lands at half the radius.
        offset = dir * (shapeRadius * std::sqrt(random01()));
    } else if (shape == "Cone") {
        // The draw is stretched from 0..1 to -1..1, so a shapeAngle of 25 gives angles from 65 to
        // 115 degrees around straight up.
        const float a = 90.0f + (random01() * 2 - 1) * shapeAngle;
        dir = math::directionFromDeg(a);
        offset = Vec2{(random01() * 2 - 1) * shapeRadius, 0};
    }
    if (!localSpace()) {
        // Directions follow the object's rotation; a mirrored object emits mirrored.
        const Affine2 m = transform().localToWorld();
        const Vec2 d = m.applyVector(dir);
        // A zero scale can flatten the direction to nothing; the unrotated one is used then.
        dir = d.normalized() == Vec2{} ? dir : d.normalized();
        p.position = m.apply(Vec3(offset)).xy();
    } else {
        p.position = offset;
    }
    p.velocity = dir * randomIn(startSpeed);
    p.age = 0;
    // Kept above zero because draw() divides by it.
    p.lifetime = std::max(0.001f, randomIn(startLifetime));
    p.size = randomIn(startSize);
    p.rotation = randomIn(startRotation);
    p.spin = randomIn(angularVelocity);
}

void ParticleSystem::Play() {
    // Does nothing while already emitting. After a stop, the cycle starts again from 0 and
    // particles still flying are kept.
    if (emitting_) return;
    emitting_ = true;
    finished_ = false;
    time_ = 0;
    emitDebt_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    alive_ = 0;
}

void ParticleSystem::Emit(int count) {
    // Particles emitted by hand, without Play(), thus also lead to the stop action once they are
    // gone.
    finished_ = false;
    // Past a full pool every further particle would be dropped; stop there rather than loop
    // through a huge count doing nothing.
    ensurePool();
    const int room = static_cast<int>(pool_.size()) - alive_;
    // A zero or negative count emits nothing.
    for (int i = 0; i < std::min(count, room); ++i) spawnOne();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(true);
}

void ParticleSystem::finish() {
    // Set so that simulate() does not run the action again on later frames; Play() and Emit()
    // reset it.
    finished_ = true;
    if (stopAction == "Destroy") {
        Destroy(gameObject());
    } else if (stopAction == "Disable") {
        gameObject()->SetActive(false);
    }
}

void ParticleSystem::simulate(float dt) {
    if (!gameObject()) return;
    if (dt > 0 && emitting_) {
        // The lower limit keeps fmod below from dividing by zero.
        const float cycle = std::max(duration, 0.01f);
        // The start counts and the end does not, so a burst on the border between two frames fires
        // once: at 0.5 it is left out of 0.25..0.5 and fires in 0.5..0.75. A burst timed at or
        // past the end of the cycle never fires.
        auto burstsIn = [&](float from, float to) {
            for (const ParticleBurst& b : bursts)
                if (b.time >= from && b.time < to) Emit(b.count);
        };
        auto emitFor = [&](float seconds) {
            // Fractions carry over to the next frame: at a rate of 10 and steps of 0.04 s each
            // frame adds 0.4, so the first particle comes in the third frame and 0.2 is left.
            emitDebt_ += std::max(0.0f, rateOverTime) * seconds;
            while (emitDebt_ >= 1) {
                emitDebt_ -= 1;
                spawnOne();
            }
        };
        const float before = time_;
        time_ += dt;
        if (time_ < cycle) {
            burstsIn(before, time_);
            emitFor(dt);
        } else if (looping) {
            // The step crosses the end of the cycle, so bursts are looked up in two parts: from
            // 4.9 with a step of 0.2 and a cycle of 5, first 4.9..5, then 0..0.1.
            burstsIn(before, cycle);
            emitFor(dt);
            time_ = std::fmod(time_, cycle);
            burstsIn(0, time_);
        } else {
            burstsIn(before, cycle);
            // Without looping, only the rest of the cycle still emits, not the whole step.
            emitFor(cycle - before);
            time_ = cycle;
            emitting_ = false;
        }
    }

    const float gravity = -gravityModifier * kGravity;
    // Limited at zero so that a long step cannot turn the velocity around. A drag of 2 over 0.1 s
    // keeps 0.8 of it.
    const float keep = drag > 0 ? std::max(0.0f, 1 - drag * dt) : 1;
    const bool collide = collision && dt > 0;
    // Tells after each sweep whether a hook has destroyed the object.
    Ref<GameObject> self(gameObject());
    simulating_ = true;
    for (int i = 0; i < alive_;) {
        Particle& p = pool_[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last living particle moves into the gap and i stays, so the moved one is still
            // handled in this pass. The order of particles is therefore not stable.
            p = pool_[static_cast<std::size_t>(--alive_)];
            continue;
        }
        // Velocity changes before the position, so gravity and drag already act on this step's
        // movement.
        p.velocity.y += gravity * dt;
        p.velocity *= keep;
        const Vec2 from = p.position;
        Vec2 to = from + p.velocity * dt;
        if (collide) {
            const float radius = std::max(0.0f, p.size * radiusScale);
            const RaycastHit2D hit =
                Physics2D::particleContact(gameObject(), toWorld(from), toWorld(to), radius,
                                           static_cast<std::uint32_t>(collidesWith));
            // The contact hooks have run: they may have stopped, cleared or switched off this
            // system, or destroyed its object.
            if (!self || !isActiveAndEnabled()) break;
            // A hook that cleared the system leaves nothing alive at this index; the loop
            // condition then fails and the loop ends.
            if (i >= alive_) continue;
            if (hit) {
                Particle& q = pool_[static_cast<std::size_t>(i)];
                // Reflect the part of the velocity into the surface, and stop where the particle
                // met it (backed off a hair, so that the next sweep starts outside).
                Vec2 n = hit.normal.normalized();
                if (math::dot(q.velocity, n) > 0) n = -n;
                const float along = math::dot(q.velocity, n);
                // A bounce of 0 only removes the part going into the surface, and 1 mirrors it:
                // with along at -4 and a bounce of 0.5 the particle leaves at 2.
                if (along < 0) q.velocity -= n * (along * (1 + bounce));
                const float t = std::clamp(hit.fraction, 0.0f, 1.0f);
                to = from + (to - from) * t;
                if (localSpace()) {
                    to += transform().localToWorld().inverse().applyVector(n) * kContactSkin;
                } else {
                    to += n * kContactSkin;
                }
                // The contact only adds age; a particle past its lifetime is removed by the next
                // step.
                q.age += q.lifetime * lifetimeLoss;
            }
        }
        Particle& q = pool_[static_cast<std::size_t>(i)];
        q.position = to;
        q.rotation += q.spin * dt;
        ++i;
    }
    simulating_ = false;
    if (!self) return;

    if (alive_ > 0) {
        Bounds2 b = Bounds2::at(toWorld(pool_[0].position));
        float pad = 0;
        for (int i = 0; i < alive_; ++i) {
            const Particle& p = pool_[static_cast<std::size_t>(i)];
            b.include(toWorld(p.position));
            // The full side serves as margin, not half of it, because a square turned by 45
            // degrees reaches about 0.71 of its side from the centre.
            pad = std::max(pad, p.size * std::max(1.0f, endSizeScale));
        }
        if (const SpriteFrame* f = sprite.empty() ? nullptr : Sprites::tryFind(sprite))
            pad *= static_cast<float>(std::max(f->width, f->height)) / f->ppu;
        if (localSpace())
            pad *= std::max(std::fabs(transform().lossyScale().x),
                            std::fabs(transform().lossyScale().y));
        b.min -= Vec2{pad, pad};
        b.max += Vec2{pad, pad};
        bounds_ = b;
    } else if (!emitting_ && !finished_) {
        // A system that was never played does not get here, since finished_ starts out true.
        finish();
    }
}

bool ParticleSystem::worldBounds(Bounds2& out) const {
    if (alive_ == 0) return false;
    out = bounds_;
    return true;
}

void ParticleSystem::draw(RenderContext& ctx) {
    const SpriteFrame* frame = sprite.empty() ? nullptr : Sprites::find(sprite);
    const PaintMaterial mat = materialNamed(material);
    // One factor serves both axes, the larger one, so an uneven object scale does not stretch
    // local particles.
    const float worldScale = localSpace() ? std::max(std::fabs(transform().lossyScale().x),
                                                     std::fabs(transform().lossyScale().y))
                                          : 1.0f;
    for (int i = 0; i < alive_; ++i) {
        const Particle& p = pool_[static_cast<std::size_t>(i)];
        const float t = p.age / p.lifetime;
        // Runs in a straight line from 1 to endSizeScale: with 0.5 and half the life gone, the
        // factor is 0.75.
        const float size = p.size * (1 + (endSizeScale - 1) * t) * worldScale;
        // Plain particles are squares of that side; sprites are scaled from their own size.
        const float hx =
            frame ? size * static_cast<float>(frame->width) / frame->ppu * 0.5f : size * 0.5f;
        // A frame 32 pixels high with a ppu of 16 and a size of 1 is 2 units high, which makes hy
        // 1.
        const float hy =
            frame ? size * static_cast<float>(frame->height) / frame->ppu * 0.5f : size * 0.5f;
        const Color c = colorOverLifetime ? math::lerp(startColor, endColor, t) : startColor;
        const Vec2 center = toWorld(p.position);
        Vec2 ax{hx, 0}, ay{0, hy};
        float rotation = p.rotation;
        if (alignToDirection && p.velocity != Vec2{}) {
            Vec2 v = p.velocity;
            if (localSpace()) v = transform().localToWorld().applyVector(v);
            // Added to the particle's own rotation. A resting particle has no direction and keeps
            // just its own.
            rotation += math::angleDeg(v);
        }
        if (rotation != 0) {
            ax = math::rotate(ax, rotation);
            ay = math::rotate(ay, rotation);
        }
        // The corners follow the order quad() asks for, from the top-left clockwise; adding ay
        // gives the top ones, as world y points up.
        Vec2 corners[4] = {ctx.view.toPixels(center - ax + ay), ctx.view.toPixels(center + ax + ay),
                           ctx.view.toPixels(center + ax - ay),
                           ctx.view.toPixels(center - ax - ay)};
        ctx.painter.quad(frame, corners, c, mat);
    }
}

}  // namespace md
