#include "ui/ExitArrow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "player/PlayerController.h"
#include "world/LevelExit.h"

namespace md {

namespace {

constexpr float kNever = std::numeric_limits<float>::infinity();

struct Box {
    Vec2 min, max;
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    bool overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    bool inside(const Box& o) const {
        return min.x >= o.min.x && max.x <= o.max.x && min.y >= o.min.y && max.y <= o.max.y;
    }
    Box grown(float by) const { return {{min.x - by, min.y - by}, {max.x + by, max.y + by}}; }
};

Box around(const Vec3* corners, int n) {
    Box b{corners[0].xy(), corners[0].xy()};
    for (int i = 1; i < n; ++i) {
        b.min = {std::min(b.min.x, corners[i].x), std::min(b.min.y, corners[i].y)};
        b.max = {std::max(b.max.x, corners[i].x), std::max(b.max.y, corners[i].y)};
    }
    return b;
}

// How far along from + t * d (t in [0, 1]) the segment first enters box; kNever when it does
// not, or starts inside it.
float entry(const Box& box, Vec2 from, Vec2 d) {
    if (box.contains(from)) return kNever;
    float lo = 0, hi = 1;
    const float o[2] = {from.x, from.y}, v[2] = {d.x, d.y};
    const float mn[2] = {box.min.x, box.min.y}, mx[2] = {box.max.x, box.max.y};
    for (int k = 0; k < 2; ++k) {
        if (v[k] == 0) {
            if (o[k] < mn[k] || o[k] > mx[k]) return kNever;
            continue;
        }
        float t0 = (mn[k] - o[k]) / v[k], t1 = (mx[k] - o[k]) / v[k];
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        if (lo > hi) return kNever;
    }
    return lo;
}

// How far along from + t * d the segment leaves box, for a start inside it.
float leaving(const Box& box, Vec2 from, Vec2 d) {
    float t = 1;
    if (d.x > 0) t = std::min(t, (box.max.x - from.x) / d.x);
    if (d.x < 0) t = std::min(t, (box.min.x - from.x) / d.x);
    if (d.y > 0) t = std::min(t, (box.max.y - from.y) / d.y);
    if (d.y < 0) t = std::min(t, (box.min.y - from.y) / d.y);
    return std::max(t, 0.0f);
}

}  // namespace

void ExitArrow::describe(ClassBuilder<ExitArrow>& b) {
    b.field("arrow", &ExitArrow::arrow)
        .field("covers", &ExitArrow::covers)
        .field("edgeGap", &ExitArrow::edgeGap);
}

void ExitArrow::LateUpdate() {
    RectTransform* rt = arrow.get();
    if (!rt) return;
    GameObject* shown = rt->gameObject();
    Vec2 at;
    float degrees = 0;
    const bool show = place(at, degrees);
    if (show) {
        rt->transform().setPosition({at.x, at.y, 0});
        rt->transform().setLocalRotation(degrees);
    }
    if (shown->activeSelf() != show) shown->SetActive(show);
}

bool ExitArrow::place(Vec2& at, float& degrees) const {
    LevelExit* exit = LevelExit::instance.get();
    Camera* camera = Camera::main();
    RectTransform* rt = arrow.get();
    if (!exit || !camera || !rt || !exit->gameObject()->activeInHierarchy()) return false;
    // A closed exit (its first seconds) leads nowhere yet; one the player has entered is done.
    BoxCollider2D* zone = exit->GetComponent<BoxCollider2D>();
    if (!zone || !zone->enabled() || exit->isInvinc) return false;

    // The hatch is the exit's trigger zone, seen on screen.
    const Transform& et = exit->transform();
    const Vec2 half = zone->size() * 0.5f;
    Vec3 corners[4];
    const Vec2 offsets[4] = {
        {-half.x, -half.y}, {-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}};
    for (int i = 0; i < 4; ++i)
        corners[i] = camera->WorldToScreenPoint(et.TransformPoint(
            Vec3(zone->offset().x + offsets[i].x, zone->offset().y + offsets[i].y, 0)));
    const Box hatch = around(corners, 4);
    const Vec2 target = (hatch.min + hatch.max) * 0.5f;

    const Rect px = camera->pixelRect();
    const Box view{{px.x, px.y}, {px.xMax(), px.yMax()}};
    // Kept between frames so that a steady frame allocates nothing (the game runs on one thread).
    static std::vector<Box> plates;
    plates.clear();
    for (const Ref<RectTransform>& c : covers)
        if (RectTransform* cover = c.get(); cover && cover->gameObject()->activeInHierarchy()) {
            Vec3 cc[4];
            cover->GetWorldCorners(cc);
            plates.push_back(around(cc, 4));
        }

    bool hidden = !hatch.inside(view);
    for (const Box& p : plates) hidden = hidden || p.overlaps(hatch);
    if (!hidden) return false;

    // The arrow's reach from its pivot in pixels, whichever way it turns, and the gap in the
    // same scale (the canvas may be scaled to the screen).
    Vec3 ac[4];
    rt->GetWorldCorners(ac);
    const Vec2 pivot = rt->screenPosition();
    float reach = 0;
    for (const Vec3& c : ac) reach = std::max(reach, (c.xy() - pivot).magnitude());
    const Rect own = rt->rect();
    const float ownReach = 0.5f * std::hypot(own.width, own.height);
    const float scale = ownReach > 0 ? reach / ownReach : 1;
    const float keep = reach + edgeGap * scale;

    const Box inner = view.grown(-keep);
    Vec2 from = target;
    if (PlayerController* player = PlayerController::instance.get())
        from = camera->WorldToScreenPoint(player->transform().position()).xy();
    else
        from = (view.min + view.max) * 0.5f;
    from = {std::clamp(from.x, inner.min.x, std::max(inner.min.x, inner.max.x)),
            std::clamp(from.y, inner.min.y, std::max(inner.min.y, inner.max.y))};
    const Vec2 d = target - from;
    const float length = d.magnitude();
    if (length <= 0) return false;

    // Stop short of the hatch, at the view's edge, or beside the first plate in the way.
    float t = std::max(0.0f, 1 - (keep + 0.5f * (hatch.max - hatch.min).magnitude()) / length);
    t = std::min(t, leaving(inner, from, d));
    for (const Box& p : plates) t = std::min(t, entry(p.grown(keep), from, d));
    at = from + d * t;
    degrees = math::angleDeg(d);
    return true;
}

MD_REGISTER_COMPONENT(ExitArrow)

}  // namespace md
