#pragma once
// A laser beam: a two-point line from the fire point to whatever the beam meets first, or
// `defDistanceRay` units along it when it meets nothing. The beam's damage comes from the
// damage-over-time bullet on the same object, whose box collider is fitted to the drawn beam so
// that it hurts exactly what the beam crosses.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"

namespace md {

class LineRenderer;

class LaserController : public Component {
    MD_COMPONENT(LaserController, Component)
    float defDistanceRay = 100;  // beam length when nothing is hit
    Ref<GameObject> firePoint;   // where the beam starts
    Ref<LineRenderer> m_lineRenderer;

    static void describe(ClassBuilder<LaserController>& b);
    void Start() override;
    void Update() override;

    void ShootLaser();
    void Draw2DRay(Vec2 startPos, Vec2 endPos);

    // What stops a beam: solid colliders, and the enemies, bosses and dirt it burns even where
    // they only have triggers. Its own bullet layer, the player, pickups and puddles never do.
    static RaycastHit2D firstStop(Vec2 origin, Vec2 direction, float reach,
                                  std::vector<RaycastHit2D>& hits);
    Vec2 beamEnd() const { return end_; }

  private:
    Transform* m_transform = nullptr;
    Vec2 end_{};
    std::vector<RaycastHit2D> hits_;
};

}  // namespace md
