#include "weapons/LaserController.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "run/GameRules.h"

namespace md {

namespace {

constexpr float kReach = 1000;  // far enough for any level; a ray needs an end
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

RaycastHit2D LaserController::firstStop(Vec2 origin, Vec2 direction,
                                        std::vector<RaycastHit2D>& hits) {
    Physics2D::RaycastAll(origin, direction, kReach, hits, kBeamMask);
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
    const Vec2 along = m_transform->right();
    if (const RaycastHit2D own = firstStop(m_transform->position().xy(), along, hits_)) {
        // The fire point can sit past what the laser's own ray met (inside it, or beyond a thin
        // edge); the beam then ends where the laser's own ray stopped.
        const RaycastHit2D fromFirePoint = firstStop(start, along, hits_);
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
        if (length > 0) {
            box->setSize({length, box->size().y});
            box->setOffset({(from + to) / 2, 0});
        }
    }
}

MD_REGISTER_COMPONENT(LaserController)

}  // namespace md
