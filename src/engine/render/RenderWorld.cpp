/*
 * Works out what each camera sees and in what order it draws, lays the lights over it, and tells
 * components when their renderer comes into or leaves view. Drawing and the visibility pass both
 * walk the active cameras and refill one shared item list through collect, so its contents hold
 * for a single camera at a time. Drawing sorts the list and passes it to the painter; the
 * visibility pass only marks renderers, and sends its hooks after every camera has been handled.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/Painter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingLayers.h"

namespace md {

namespace {
// Runs during static initialisation, so linking this code in is enough to make the render world an
// engine system.
[[maybe_unused]] const bool registered = [] {
    Engine::get().addSystem(&RenderWorld::get());
    return true;
}();

// Shared by collect and animate: dormant templates and objects waiting to be destroyed count as
// absent even if their components are enabled.
bool inWorld(const Component* c) {
    const GameObject* o = c->gameObject();
    return o && !o->isDormant() && !o->pendingDestroy() && c->isActiveAndEnabled();
}

// The height a renderer sorts at on a layer that sorts by feet: the thing that stands in the
// world is the nearest object up the tree with a body or a collider, and its position is where
// it touches the ground.
float feetOf(const Renderer& r) {
    // The search starts at the renderer's own object. A sprite at y 2.5 under a body at y 1 sorts
    // at 1, together with the body's other sprites.
    for (const Transform* t = &r.transform(); t; t = t->parent()) {
        const GameObject* o = t->gameObject();
        if (o->GetComponent<Rigidbody2D>() || o->GetComponent<Collider2D>()) return t->position().y;
    }
    return r.transform().position().y;
}
}  // namespace

// One buffer for all callers, kept to save allocations. It still holds what the last user left, so
// clear it first and use it up before anyone else fills it.
std::vector<PaintVertex>& paintVertexScratch() {
    static std::vector<PaintVertex> v;
    return v;
}

std::vector<int>& paintIndexScratch() {
    static std::vector<int> v;
    return v;
}

// Unknown names fall back to Normal instead of failing.
PaintMaterial materialNamed(std::string_view name) {
    if (name == "Flash") return PaintMaterial::Flash;
    if (name == "Additive") return PaintMaterial::Additive;
    return PaintMaterial::Normal;
}

// Built on first use, so the registration above works in whatever order static initialisers run.
RenderWorld& RenderWorld::get() {
    static RenderWorld w;
    return w;
}

RenderWorld::RenderWorld() {
    cameras_.reserve(8);
    items_.reserve(1024);
}

// Adding an overlay a second time changes nothing, not even its order. upper_bound places a new
// entry after those of equal order: 3 goes between 0 and 5, another 5 goes last. The pointer is
// not owned, so remove it before the overlay dies.
void RenderWorld::addOverlay(Overlay* overlay, int order) {
    for (const auto& [o, existing] : overlays_)
        if (existing == overlay) return;
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int value, const auto& entry) { return value < entry.first; });
    overlays_.insert(at, {order, overlay});
}

void RenderWorld::removeOverlay(Overlay* overlay) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(),
                                   [&](const auto& entry) { return entry.second == overlay; }),
                    overlays_.end());
}

void RenderWorld::collect(const CameraView& view, int cullingMask, bool sorted) {
    items_.clear();
    const Bounds2 viewBox = view.bounds();
    for (Renderer* r : Renderer::all()) {
        if (!inWorld(r)) continue;
        const int layer = r->gameObject()->layer();
        // Bit n of the mask stands for layer n: a mask of 8 shows layer 3 only.
        if (!(static_cast<unsigned>(cullingMask) & (1u << layer))) continue;
        const float z = r->sortingZ();
        if (!view.seesDepth(z)) continue;
        Bounds2 b;
        if (!r->worldBounds(b) || !b.overlaps(viewBox)) continue;
        const int sortingLayer = SortingLayers::index(r->sortingLayer);
        // Zero on other layers makes the feet comparison a tie, so sorting moves on to the order.
        const float feet = SortingLayers::sortsByFeet(sortingLayer) ? feetOf(*r) : 0.0f;
        items_.push_back({r, sortingLayer, r->sortingOrder, feet, z - view.cameraZ, r->serial()});
    }
    if (!sorted) return;
    // The serial settles the last ties. std::sort is not stable, and without it equal items could
    // swap places from frame to frame and flicker.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        // Higher up the screen is farther back.
        if (a.feet != b.feet) return a.feet > b.feet;
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.serial < b.serial;
    });
}

// Without any shining light no map is made and the picture keeps full brightness. A single point
// light is enough to turn everything outside it black, as the ambient then stays at zero.
void RenderWorld::drawLights(Painter& painter, const CameraView& view) {
    bool any = false;
    Color ambient{0, 0, 0, 1};
    for (Light2D* l : Light2D::all()) {
        if (!l->shining()) continue;
        any = true;
        if (l->isGlobal()) {
            ambient.r += l->color.r * l->intensity;
            ambient.g += l->color.g * l->intensity;
            ambient.b += l->color.b * l->intensity;
        }
    }
    if (!any) return;
    ambient = {std::min(ambient.r, 1.0f), std::min(ambient.g, 1.0f), std::min(ambient.b, 1.0f), 1};
    painter.beginLightMap(ambient);
    const Bounds2 viewBox = view.bounds();
    for (Light2D* l : Light2D::all()) {
        if (!l->shining() || l->isGlobal()) continue;
        if (!(static_cast<unsigned>(-1) & (1u << l->gameObject()->layer()))) continue;
        const Vec2 c = l->transform().position().xy();
        const float r = std::max(l->pointLightOuterRadius, 0.0f);
        const Bounds2 lb{{c.x - r, c.y - r}, {c.x + r, c.y + r}};
        if (r <= 0 || !lb.overlaps(viewBox)) continue;
        painter.radialLight(view.toPixels(c),
                            std::clamp(l->pointLightInnerRadius, 0.0f, r) * view.pixelsPerUnit,
                            r * view.pixelsPerUnit, l->color, l->intensity);
    }
    painter.endLightMap();
}

void RenderWorld::render(Painter& painter) {
    painter.setClip(nullptr);
    painter.fill(screenClear_);
    Camera::allCameras(cameras_);
    lastDrawCount_ = 0;
    for (Camera* cam : cameras_) {
        const CameraView view = cam->view(painter.width(), painter.height());
        if (view.viewport.w <= 0 || view.viewport.h <= 0) continue;
        painter.setClip(&view.viewport);
        // Other clear modes keep what earlier cameras drew, so this camera layers over it.
        if (cam->clearFlags == "SolidColor") painter.fill(cam->backgroundColor);
        collect(view, cam->cullingMask, true);
        RenderContext ctx{painter, view};
        for (const Item& item : items_) item.renderer->draw(ctx);
        // A renderer seen by two cameras counts twice.
        lastDrawCount_ += static_cast<int>(items_.size());
        // Lights follow this camera's renderers and come before the next camera, which therefore
        // isn't darkened by them. The clip is still this viewport.
        drawLights(painter, view);
    }
    painter.setClip(nullptr);
    for (const auto& [order, o] : overlays_) o->drawOverlay(painter);
}

void RenderWorld::updateVisibility(int width, int height) {
    for (Renderer* r : Renderer::all()) r->drawnThisPass_ = false;
    Camera::allCameras(cameras_);
    for (Camera* cam : cameras_) {
        const CameraView view = cam->view(width, height);
        if (view.viewport.w <= 0 || view.viewport.h <= 0) continue;
        // What is seen matters here, not the order it would be drawn in.
        collect(view, cam->cullingMask, false);
        for (const Item& item : items_) item.renderer->drawnThisPass_ = true;
    }
    // Every state is settled and held by Ref before the first hook runs, because a hook may
    // destroy renderers further down the list.
    changed_.clear();
    for (Renderer* r : Renderer::all()) {
        if (r->drawnThisPass_ == r->visible_) continue;
        // Dormant templates and objects on their way out never change state.
        const GameObject* o = r->gameObject();
        if (!o || o->isDormant() || o->pendingDestroy()) continue;
        r->visible_ = r->drawnThisPass_;
        changed_.push_back(Ref<Renderer>(r));
    }
    // Hooks last: they may create, destroy or move anything.
    for (const Ref<Renderer>& ref : changed_) {
        Renderer* r = ref.get();
        if (!r) continue;
        GameObject* o = r->gameObject();
        const bool nowVisible = r->visible_;
        Ref<GameObject> alive(o);
        // The object and the component count are checked again at each step, since a hook may
        // destroy the object or change its components.
        for (std::size_t i = 0; alive && i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            if (nowVisible)
                c->OnBecameVisible();
            else
                c->OnBecameInvisible();
        }
    }
    changed_.clear();
}

void RenderWorld::animate(float dt) {
    // Index loop: a collision hook may add particle systems (the list can grow meanwhile).
    const auto systems = Tracked<ParticleSystem>::all();
    for (std::size_t i = 0; i < systems.size(); ++i) {
        ParticleSystem* ps = systems[i];
        if (inWorld(ps)) ps->simulate(dt);
    }
}

void RenderWorld::endOfFrame() {
    updateVisibility(Input::screenWidth(), Input::screenHeight());
}

// Registered overlays survive a reset.
void RenderWorld::reset() {
    items_.clear();
    changed_.clear();
    screenClear_ = {0, 0, 0, 1};
}

}  // namespace md
