#include "weapons/LaserController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "run/GameRules.h"

namespace md {

namespace {

constexpr float kRefitStep = 0.04f;

constexpr std::uint32_t kBeamMask =
    Physics2D::DefaultRaycastLayers &
    ~((1u << rules::kPlayerBulletLayer) | (1u << rules::kPlayerLayer) |
      (1u << rules::kPickupLayer) | (1u << rules::kPuddleLayer) | (1u << rules::kEnemyBulletLayer));

bool stopsBeam(const Collider2D* c) {
    if (!c) return false;
    if (!c->isTrigger()) return true;
    const GameObject* o = c->gameObject();
    return o->CompareTag("Enemy") || o->CompareTag("Boss") || o->CompareTag("Dirt");
}

}  // namespace

void LaserController::describe(ClassBuilder<LaserController>& b) {
    b.field("defDistanceRay", &LaserController::defDistanceRay)
        .field("firePoint", &LaserController::firePoint)
        .field("m_lineRenderer", &LaserController::m_lineRenderer)
        .op("ShootLaser", &LaserController::ShootLaser);
}

RaycastHit2D LaserController::firstStop(Vec2 origin, Vec2 direction, float reach,
                                        std::vector<RaycastHit2D>& hits) {
    // Mostly the nearest thing stops the beam; only a trigger in the way needs the whole list.
    if (const RaycastHit2D nearest = Physics2D::Raycast(origin, direction, reach, kBeamMask);
        !nearest || stopsBeam(nearest.collider))
        return nearest;
    Physics2D::RaycastAll(origin, direction, reach, hits, kBeamMask);
    for (const RaycastHit2D& h : hits)
        if (stopsBeam(h.collider)) return h;
    return {};
}

void LaserController::Start() {
    m_transform = &transform();
    if (!m_lineRenderer) m_lineRenderer = GetComponent<LineRenderer>();
    ShootLaser();
}

void LaserController::Update() {
    ShootLaser();
}

void LaserController::ShootLaser() {
    if (!m_transform) m_transform = &transform();
    const GameObject* fp = firePoint.get();
    const Transform& from = fp ? fp->transform() : *m_transform;
    const Vec2 start = from.position().xy();
    const Vec2 origin = m_transform->position().xy();
    const Vec2 along = m_transform->right();
    // Nothing further than the beam's own length past the fire point can end it.
    const float reach = defDistanceRay + (start - origin).magnitude();
    if (const RaycastHit2D own = firstStop(origin, along, reach, hits_)) {
        // The fire point can sit past what the laser's own ray met (inside it, or beyond a thin
        // edge); the beam then ends where the laser's own ray stopped.
        const RaycastHit2D fromFirePoint =
            start == origin ? own : firstStop(start, along, reach, hits_);
        Draw2DRay(start, fromFirePoint ? fromFirePoint.point : own.point);
    } else {
        Draw2DRay(start, start + from.right() * defDistanceRay);
    }
}

void LaserController::Draw2DRay(Vec2 startPos, Vec2 endPos) {
    end_ = endPos;
    if (LineRenderer* line = m_lineRenderer.get()) {
        line->useWorldSpace = true;
        line->SetPosition(0, {startPos.x, startPos.y, 0});
        line->SetPosition(1, {endPos.x, endPos.y, 0});
    }
    // The bullet's box runs along the drawn beam, in the laser's own space.
    if (auto* box = GetComponent<BoxCollider2D>(); box && m_transform) {
        const Vec2 here = m_transform->position().xy();
        const Vec2 along = m_transform->right();
        const auto dot = [](Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; };
        const float from = dot(startPos - here, along);
        const float to = dot(endPos - here, along);
        const float length = to - from;
        // Refitting rebuilds the collider, so the box follows the beam's length in steps of a
        // few hundredths of a unit, not on every small change.
        const Vec2 size{length, box->size().y};
        const Vec2 offset{(from + to) / 2, 0};
        if (length > 0 && (std::abs(size.x - box->size().x) > kRefitStep ||
                           std::abs(offset.x - box->offset().x) > kRefitStep)) {
            box->setSize(size);
            box->setOffset(offset);
        }
    }
}

MD_REGISTER_COMPONENT(LaserController)

}  // namespace md
