/*
 * Runs a small twin-stick demo: an avatar that walks, aims, dashes and shoots, with the scenery
 * and controls around it. Each frame the pilot settles its movement first, then turns the aim into
 * one stored facing that the body, gun arm and laser share, and last decides whether to fire. The
 * trigger zone changes its overlap count in collision callbacks, and the pilot merely asks whether
 * anything is touching. Floor, flipbook and panel toggle work without the pilot.
 */
#include "app/demo/DemoPilot.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace md {

MD_REGISTER_COMPONENT(DemoFireButton)
MD_REGISTER_COMPONENT(DemoPilot)
MD_REGISTER_COMPONENT(DemoFloor)
MD_REGISTER_COMPONENT(DemoFlipbook)
MD_REGISTER_COMPONENT(DemoFireZone)

void DemoFireZone::OnTriggerEnter2D(Collider2D* other) {
    if (other && other->gameObject()->CompareTag("Handle")) ++overlaps_;
}

// The count must not drop below zero: OnDisable clears it, and an exit arriving afterwards would
// otherwise cancel out the next real touch.
void DemoFireZone::OnTriggerExit2D(Collider2D* other) {
    if (other && other->gameObject()->CompareTag("Handle") && overlaps_ > 0) --overlaps_;
}

void DemoPilot::Dash() {
    // A click during a dash is dropped, so a dash can't be lengthened by clicking again and the
    // dust bursts once for each.
    if (dashLeft_ > 0) return;
    dashLeft_ = dashLength;
    if (ParticleSystem* d = dust.get()) d->Emit(12);
}

void DemoPilot::Update() {
    const float dt = Time::deltaTime();
    Vec2 move = moveStick ? moveStick->Direction() : Vec2{};
    // Only a push longer than 1 is cut back, so a stick pushed halfway still walks at half speed.
    if (move.magnitude() > 1) move = move.normalized();
    float speed = moveSpeed;
    if (dashLeft_ > 0) {
        dashLeft_ -= dt;
        speed = dashSpeed;
        // With the movement stick at rest, a dash follows the last aim, which is to the right
        // until the player has aimed.
        if (move == Vec2{}) move = facing_;
    }
    Vec3 p = transform().position();
    p.x = math::clamp(p.x + move.x * speed * dt, -arenaHalfSize.x, arenaHalfSize.x);
    p.y = math::clamp(p.y + move.y * speed * dt, -arenaHalfSize.y, arenaHalfSize.y);
    transform().setPosition(p);

    const Vec2 aim = aimStick ? aimStick->Direction() : Vec2{};
    // Letting go of the aiming stick keeps the old facing, so the gun and a standing dash still
    // have a direction.
    if (aim != Vec2{}) facing_ = aim.normalized();
    // Mirroring by scale: the body faces where the gun points.
    if (GameObject* b = body.get()) {
        // Aiming straight up or down leaves the body mirrored as it was.
        if (facing_.x < 0)
            b->transform().setLocalScale({-1, 1, 1});
        else if (facing_.x > 0)
            b->transform().setLocalScale({1, 1, 1});
    }
    if (GameObject* arm = gunArm.get()) {
        // Pointing left, the gun is flipped over so that it is not drawn upside down.
        arm->transform().setLocalScale(facing_.x < 0 ? Vec3{1, -1, 1} : Vec3{1, 1, 1});
        arm->transform().setRotation(math::angleDeg(facing_));
    }

    const bool firing = (fireZone && fireZone->touched()) || (fireButton && fireButton->pressed);
    // The cooldown runs even when nothing is held, so the first shot after a pause leaves at once;
    // a long frame still fires only one bullet.
    fireCooldown_ -= dt;
    if (firing && fireCooldown_ <= 0 && bullets) {
        fireCooldown_ = fireInterval;
        bullets->Emit(1);
        ++shots_;
    }
    if (LineRenderer* l = laser.get()) {
        l->setEnabled(aim != Vec2{});
        if (GameObject* arm = gunArm.get()) {
            const Vec3 from = arm->transform().position();
            l->SetPosition(0, from + Vec3(facing_ * 0.6f));
            l->SetPosition(1, from + Vec3(facing_ * 6.0f));
        }
    }
    if (Text* t = status.get()) {
        char line[96];
        std::snprintf(line, sizeof line, "move %+.2f %+.2f   aim %+.2f %+.2f   shots %d", move.x,
                      move.y, aim.x, aim.y, shots_);
        if (t->text != line) t->text = line;
    }
}

void DemoFloor::Awake() {
    if (frames.empty()) return;
    // A fixed pattern rather than the engine's random source, so the demo never shifts the
    // game's random draws.
    std::uint32_t h = 2166136261u;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The hash carries over from tile to tile, so the pattern depends on the loop order
            // and on the width as well as on x and y.
            h = (h ^ (static_cast<std::uint32_t>(x) * 73856093u ^
                      static_cast<std::uint32_t>(y) * 19349663u)) *
                16777619u;
            const bool border =
                !borderFrames.empty() && (x == 0 || y == 0 || x == width - 1 || y == height - 1);
            const auto& pool = border ? borderFrames : frames;
            GameObject* tile = Engine::get().createObject("Tile", &transform());
            // Centres the grid on this object: with a width of 24, x runs from -11.5 to 11.5.
            tile->transform().setLocalPosition({static_cast<float>(x) - (width - 1) * 0.5f,
                                                static_cast<float>(y) - (height - 1) * 0.5f, 0});
            auto* sr = tile->AddComponent<SpriteRenderer>();
            sr->sprite = pool[(h >> 8) % pool.size()];
            sr->sortingLayer = sortingLayer;
            sr->sortingOrder = border ? 1 : 0;
        }
    }
}

void DemoFlipbook::Update() {
    time_ += Time::deltaTime();
    if (!frames.empty() && framesPerSecond > 0)
        if (auto* sr = GetComponent<SpriteRenderer>()) {
            // At 8 frames per second, 1.3 seconds give step 10, which in a list of 4 is frame 2.
            const auto i = static_cast<std::size_t>(time_ * framesPerSecond) % frames.size();
            if (sr->sprite != frames[i]) sr->sprite = frames[i];
        }
    if (bob != 0) {
        Vec3 p = transform().localPosition();
        // The resting height is taken once, before the first bob; reading it every frame would add
        // each offset to the last.
        if (!based_) baseY_ = p.y, based_ = true;
        p.y = baseY_ + std::sin(time_ * 3.0f) * bob;
        transform().setLocalPosition(p);
    }
    if (pulse > 0)
        if (auto* t = GetComponent<Text>())
            t->color.a = 0.7f + 0.3f * std::cos(time_ * pulse * 6.2831853f);
}

}  // namespace md

namespace md {

MD_REGISTER_COMPONENT(DemoPanelToggle)

void DemoPanelToggle::Toggle() {
    GameObject* p = panel.get();
    if (!p) return;
    const bool show = !p->activeSelf();
    p->SetActive(show);
    // Hiding sets the time scale to 1, not to the value it had before the panel was shown.
    if (pausesTime) Time::setTimeScale(show ? 0.0f : 1.0f);
}

}  // namespace md
