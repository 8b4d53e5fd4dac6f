/*
 * Runs the interface's frame: it places the canvases, turns touches, the mouse and desktop
 * controls into pointer events on interface elements, and paints the result. inputStep lays out
 * first, because raycast relies on canvases_ and the rectangles that layout sets, then runs
 * pointers, hover and desktop in that order. Fingers and the mouse live in held_, the two sticks
 * in move_ and aim_, action presses in actions_; isHeld looks through them all, so that an action
 * does not press an element that is already held. drawOverlay lays out again and paints the same
 * canvas list.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/DesktopControls.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace md {

namespace {

// The variable exists for its initializer, which hooks the system into the engine and the renderer
// during static initialisation. The EventSystem constructor, and its call to Bindings::actions(),
// therefore run that early too.
[[maybe_unused]] const bool registered = [] {
    Engine::get().addSystem(&EventSystem::get());
    RenderWorld::get().addOverlay(&EventSystem::get());
    return true;
}();

// Ids for pointers that are not fingers. Action i gets kActionPointerBase - i, so index 2 is -112;
// counting downwards keeps the actions clear of the mouse and stick ids.
constexpr int kMousePointer = -1;
constexpr int kMoveStickPointer = -100;
constexpr int kAimStickPointer = -101;
constexpr int kActionPointerBase = -110;

// Accepts null, so callers can pass a target that may be gone. The dormant test matters because
// the Tracked lists also hold template copies.
bool running(const Component* c) {
    const GameObject* o = c ? c->gameObject() : nullptr;
    return o && !o->isDormant() && !o->pendingDestroy() && c->isActiveAndEnabled();
}

// Input measures y from the top, the interface from the bottom: on a 720 pixel high screen, y 100
// becomes 620.
Vec2 toScreenUp(Vec2 inputPixels) {
    return {inputPixels.x, static_cast<float>(Input::screenHeight()) - inputPixels.y};
}

// Works from parent to child, since each rectangle is computed from its parent's. Below an object
// without a RectTransform, children get an empty parent rectangle.
void layoutTree(Transform& t, const Rect& parentRect) {
    GameObject* o = t.gameObject();
    Rect own = {0, 0, 0, 0};
    if (RectTransform* rt = o->GetComponent<RectTransform>()) {
        // layout() has already sized a root canvas through driveAsCanvas; a nested canvas is
        // placed like any other element.
        if (!o->GetComponent<Canvas>() || !o->GetComponent<Canvas>()->isRootCanvas())
            rt->layout(parentRect);
        own = rt->rect();
    }
    for (const auto& c : o->components()) {
        if (auto* s = dynamic_cast<Slider*>(c.get())) s->updateVisuals();
        if (auto* s = dynamic_cast<Selectable*>(c.get())) s->updateTint();
    }
    for (Transform* child : t.children()) layoutTree(*child, own);
}

// Returns the topmost graphic under p, or null. An inactive object hides its whole subtree from
// the search, and an object's own graphics are tried only after all its children have missed.
Graphic* raycastTree(const Transform& t, Vec2 p) {
    const GameObject* o = t.gameObject();
    if (!o->activeInHierarchy()) return nullptr;
    // Children draw over their parent, later siblings over earlier ones: search in reverse.
    const auto& kids = t.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Graphic* g = raycastTree(**it, p)) return g;
    for (const auto& c : o->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->raycastTarget || !g->enabled()) continue;
        if (RectTransform* rt = g->rectTransform(); rt && rt->containsScreenPoint(p)) return g;
    }
    return nullptr;
}

bool touchOnlyControl(const GameObject& o) {
    for (const auto& c : o.components())
        if (auto* u = dynamic_cast<UIBehaviour*>(c.get()); u && u->touchOnly) return true;
    return false;
}

// Paints a parent before its children, the reverse of the search order in raycastTree. A
// touch-only object takes its whole subtree with it when touch controls are hidden.
void paintTree(const Transform& t, UiPaintContext& ctx, bool touchControls) {
    const GameObject* o = t.gameObject();
    if (!o->activeInHierarchy()) return;
    if (!touchControls && touchOnlyControl(*o)) return;
    for (const auto& c : o->components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) g->paint(ctx);
    for (Transform* child : t.children()) paintTree(*child, ctx, touchControls);
}

// The delta is position minus last, so passing the same point for both, as the press events do,
// gives a zero delta.
PointerEventData eventAt(int id, Vec2 position, Vec2 last, Vec2 press) {
    PointerEventData e;
    e.pointerId = id;
    e.position = position;
    e.delta = position - last;
    e.pressPosition = press;
    return e;
}

// Picks the earliest created match, because the order of a Tracked list changes when an instance
// is destroyed and the last one fills its slot. T cannot be deduced from the nested List type, so
// callers name it.
template <class T>
T* firstWithAction(const typename Tracked<T>::List& all, std::string_view action) {
    T* best = nullptr;
    for (T* c : all)
        if (running(c) && c->action == action &&
            (!best || c->gameObject()->creationOrder() < best->gameObject()->creationOrder()))
            best = c;
    return best;
}

}  // namespace

EventSystem& EventSystem::get() {
    static EventSystem e;
    return e;
}

EventSystem::EventSystem() {
    held_.reserve(16);
    canvases_.reserve(8);
    // One slot per action, at the same index as in Bindings::actions(); desktop() walks both by
    // one index.
    actions_.resize(Bindings::actions().size());
}

// Nested canvases are left out, as they are reached through their root's tree. std::sort is not
// stable, so creation order settles equal sortingOrder values and keeps the stacking the same from
// frame to frame.
void EventSystem::sortedCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    for (Canvas* c : Canvas::all())
        if (running(c) && c->isRootCanvas()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->gameObject()->creationOrder() < b->gameObject()->creationOrder();
    });
}

void EventSystem::layout() {
    const int w = Input::screenWidth(), h = Input::screenHeight();
    sortedCanvases(canvases_);
    for (Canvas* c : canvases_) {
        const float s = c->scaleFor(w, h);
        c->currentScale_ = s;
        Transform& t = c->transform();
        // The canvas sits at the screen centre with its scale as pixels per unit. With a 1280x720
        // reference on a 1920x1080 screen, s is 1.5, the size is 1280x720 units and the rectangle
        // starts at (-640, -360).
        t.setPosition({static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f, 0});
        if (t.localScale() != Vec3{s, s, 1}) t.setLocalScale({s, s, 1});
        if (t.localRotation() != 0) t.setLocalRotation(0);
        RectTransform* rt = c->GetComponent<RectTransform>();
        const Vec2 size{static_cast<float>(w) / s, static_cast<float>(h) / s};
        if (rt) rt->driveAsCanvas(size);
        layoutTree(t, {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y});
    }
}

Graphic* EventSystem::raycast(Vec2 p) const {
    // Top canvas first.
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it)
        if (running(*it))
            if (Graphic* g = raycastTree((*it)->transform(), p)) return g;
    return nullptr;
}

// Climbs from the hit graphic to the nearest enabled component that handles pointers, so a label
// inside a button leads to the button. Only the topmost graphic counts: if nothing above it in the
// tree handles pointers, the elements it covers are not tried.
UIBehaviour* EventSystem::handlerAt(Vec2 p, bool mouse) const {
    Graphic* g = raycast(p);
    if (!g) return nullptr;
    for (Transform* t = &g->transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* u = dynamic_cast<UIBehaviour*>(c.get());
                u && u->handlesPointer() && u->isActiveAndEnabled())
                return mouse && u->touchOnly ? nullptr : u;
    return nullptr;
}

bool EventSystem::isHeld(const UIBehaviour* element) const {
    // Without this test a null element would match any entry whose target is null, such as a
    // finger that went down on empty space.
    if (!element) return false;
    for (const Held& h : held_)
        if (h.target.get() == element) return true;
    if (move_.active && move_.stick.get() == element) return true;
    if (aim_.active && aim_.stick.get() == element) return true;
    for (const ActionPress& a : actions_)
        if (a.held && a.target.get() == element) return true;
    return false;
}

// Like isHeld, but among the held_ pointers only the mouse counts, not fingers.
bool EventSystem::heldFromDesktop(const UIBehaviour* element) const {
    if (!element) return false;
    for (const Held& h : held_)
        if (h.id == kMousePointer && h.target.get() == element) return true;
    if (move_.active && move_.stick.get() == element) return true;
    if (aim_.active && aim_.stick.get() == element) return true;
    for (const ActionPress& a : actions_)
        if (a.held && a.target.get() == element) return true;
    return false;
}

EventSystem::TouchControls EventSystem::touchControlsSetting() {
    static const char* kKey = "touchControls";
    const std::string v = Settings::shared().getString(kKey, "auto");
    if (v == "always") return TouchControls::Always;
    if (v == "never") return TouchControls::Never;
    if (v != "auto") {
        // Remembers the last bad value, so a setting that is read for every drawn frame logs its
        // warning once instead of each time.
        static std::string reported;
        if (reported != v) {
            reported = v;
            Log::warning(
                "setting \"touchControls\" must be \"auto\", \"always\" or \"never\", not \"" + v +
                "\"; using \"auto\"");
        }
    }
    return TouchControls::Auto;
}

bool EventSystem::touchControlsShown() const {
    switch (touchControlsSetting()) {
        case TouchControls::Always:
            return true;
        case TouchControls::Never:
            return false;
        case TouchControls::Auto:
            break;
    }
    return touchInUse_;
}

void EventSystem::setAimOrigin(Vec2 p) {
    aimOrigin_ = p;
    hasAimOrigin_ = true;
}

void EventSystem::clearAimOrigin() {
    hasAimOrigin_ = false;
}

// An origin set by setAimOrigin wins, then the player's place on the main camera's screen, then
// the screen centre. The result has y upwards.
Vec2 EventSystem::aimOrigin() const {
    if (hasAimOrigin_) return aimOrigin_;
    if (GameObject* player = Engine::get().findWithTag("Player"))
        if (Camera* cam = Camera::main())
            return cam->WorldToScreenPoint(player->transform().position()).xy();
    return {static_cast<float>(Input::screenWidth()) * 0.5f,
            static_cast<float>(Input::screenHeight()) * 0.5f};
}

// The pointer leads into held_ and is void once an entry is added or erased, so pointerEvent looks
// it up again after calling a hook.
EventSystem::Held* EventSystem::find(int id) {
    for (Held& h : held_)
        if (h.id == id) return &h;
    return nullptr;
}

// Callers pass a copy already taken out of held_, so hooks may change the list. The click comes
// after the up event and only if the pointer is still over the same element; the target is tested
// again because OnPointerUp may have destroyed it.
void EventSystem::release(Held& h, Vec2 position, bool click) {
    UIBehaviour* t = h.target.get();
    if (!t) return;
    const PointerEventData e = eventAt(h.id, position, h.lastPosition, h.pressPosition);
    t->OnPointerUp(e);
    if (click && h.target && handlerAt(position) == h.target.get()) t->OnPointerClick(e);
}

void EventSystem::pointerEvent(int id, Vec2 p, bool began, bool ended) {
    Held* h = find(id);
    if (!h) {
        // A pointer seen for the first time goes down here, even if it already lifted within
        // the same frame (a quick tap still clicks).
        held_.push_back({});
        h = &held_.back();
        h->id = id;
        h->pressPosition = h->lastPosition = p;
        UIBehaviour* target = handlerAt(p, id == kMousePointer);
        if (target) {
            // The stick got its down event from driveStick, so it needs an up before the finger's
            // own down. Clearing active also makes driveStick send a fresh down if the keys are
            // still in use once the finger lifts.
            if (move_.active && move_.stick.get() == target) {
                // A finger takes a stick over from the keys or the pad.
                target->OnPointerUp(eventAt(move_.id, p, p, p));
                move_.active = false;
            } else if (aim_.active && aim_.stick.get() == target) {
                target->OnPointerUp(eventAt(aim_.id, p, p, p));
                aim_.active = false;
            }
            // An element belongs to one pointer at a time. A second finger on it gets no target
            // but stays in held_, so it is not taken for a new press on the next frame.
            for (const Held& other : held_)
                if (&other != h && other.target.get() == target) target = nullptr;
        }
        // Stored before the hook runs, so isHeld already answers true inside OnPointerDown.
        h->target = target;
        h->seen = true;
        if (target) target->OnPointerDown(eventAt(id, p, p, p));
        h = find(id);  // the hook may have changed the list
        if (!h) return;
        began = false;
    }
    h->seen = true;
    (void)began;
    if (UIBehaviour* t = h->target.get(); t && p != h->lastPosition && !ended) {
        const PointerEventData e = eventAt(id, p, h->lastPosition, h->pressPosition);
        h->lastPosition = p;
        t->OnDrag(e);
        h = find(id);
        if (!h) return;
    }
    if (ended) {
        Held copy = *h;
        // Removed before the last events go out, so this pointer no longer counts as holding the
        // element in its OnPointerUp and OnPointerClick.
        held_.erase(held_.begin() + (h - held_.data()));
        // Movement in the lifting frame goes out as a drag first, so the element sees the final
        // position before the up event.
        if (copy.lastPosition != p) {
            if (UIBehaviour* t = copy.target.get())
                t->OnDrag(eventAt(id, p, copy.lastPosition, copy.pressPosition));
            copy.lastPosition = p;
        }
        release(copy, p, true);
    }
}

void EventSystem::pointers() {
    // Each pointer reported this frame sets its mark again; entries left unmarked are released at
    // the end.
    for (Held& h : held_) h.seen = false;
    const auto& touches = Input::touches();
    for (std::size_t i = 0; i < touches.size(); ++i) {
        const Input::Touch t = touches[i];
        pointerEvent(t.fingerId, toScreenUp(t.position), t.phase == Input::TouchPhase::Began,
                     t.phase == Input::TouchPhase::Ended);
    }
    // The mouse is one more finger while no real finger touches the screen.
    if (touches.empty()) {
        const Vec2 p = toScreenUp(Input::mousePosition());
        const bool downNow = Input::GetMouseButtonDown(0);
        const bool upNow = Input::GetMouseButtonUp(0);
        // A button that is merely held counts only if its press was seen here. After dropAll, a
        // mouse button still down does nothing until it is pressed anew.
        if (downNow || (mouseDown_ && Input::GetMouseButton(0))) {
            pointerEvent(kMousePointer, p, downNow, false);
            mouseDown_ = true;
        }
        if (upNow && (mouseDown_ || downNow)) {
            pointerEvent(kMousePointer, p, false, true);
            mouseDown_ = false;
        }
    } else if (mouseDown_) {
        // The mouse entry is left unmarked, so the sweep below releases it without a click when a
        // finger lands.
        mouseDown_ = false;
    }
    if (mouseDown_)
        if (Held* h = find(kMousePointer)) h->seen = true;
    // Pointers that vanished (focus lost, input reset) release without a click.
    for (std::size_t i = 0; i < held_.size();) {
        if (held_[i].seen) {
            ++i;
            continue;
        }
        Held copy = held_[i];
        held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
        release(copy, copy.lastPosition, false);
    }
}

void EventSystem::hover() {
    // Stays null while a finger touches or the mouse is not in use, so the element hovered before
    // gets its exit event.
    UIBehaviour* now = nullptr;
    if (Input::touchCount() == 0 && Input::mouseUsed())
        now = handlerAt(toScreenUp(Input::mousePosition()), true);
    UIBehaviour* before = hovered_.get();
    if (now == before) return;
    const Vec2 p = toScreenUp(Input::mousePosition());
    const PointerEventData e = eventAt(kMousePointer, p, p, p);
    hovered_ = now;
    if (before) before->OnPointerExit(e);
    if (now) now->OnPointerEnter(e);
}

// Plays a finger on the on-screen stick, so keys and pad take the same path as touch. The position
// is the centre plus value times radius: value (1, 0), centre (200, 150) and radius 80 give (280,
// 150).
void EventSystem::driveStick(StickDrive& d, const char* action, bool active, Vec2 value) {
    Joystick* stick = firstWithAction<Joystick>(Joystick::all(), action);
    Joystick* previous = d.stick.get();
    // Another stick now answers to this action, or none does; the old one gets its up event at the
    // centre so that it does not stay deflected.
    if (d.active && previous != stick) {
        if (previous && running(previous)) {
            const Vec2 c = previous->screenCenter();
            previous->OnPointerUp(eventAt(d.id, c, c, c));
        }
        d.active = false;
    }
    d.stick = stick;
    if (!stick) {
        d.active = false;
        return;
    }
    for (const Held& h : held_)
        if (h.target.get() == stick) return;  // a finger or the mouse has it
    const Vec2 c = stick->screenCenter();
    const Vec2 r = stick->screenRadius();
    const Vec2 p{c.x + value.x * r.x, c.y + value.y * r.y};
    if (active) {
        if (!d.active) {
            d.active = true;
            stick->OnPointerDown(eventAt(d.id, p, c, c));
        }
        // Checked again because OnPointerDown may have destroyed the stick.
        if (d.stick) stick->OnDrag(eventAt(d.id, p, c, c));
    } else if (d.active) {
        d.active = false;
        stick->OnPointerUp(eventAt(d.id, c, p, c));
    }
}

void EventSystem::desktop() {
    DesktopControls& dc = DesktopControls::get();
    const Vec2 origin = aimOrigin();
    bool mouseCaptured = false;
    if (const Held* h = find(kMousePointer)) mouseCaptured = h->target.get() != nullptr;
    // Turns the origin back to y downwards, as Input reports the mouse, and tells the controls
    // whether the mouse is holding an interface element.
    dc.update({origin.x, static_cast<float>(Input::screenHeight()) - origin.y}, mouseCaptured);
    // Set every frame because dropAll resets both drives, ids included.
    move_.id = kMoveStickPointer;
    aim_.id = kAimStickPointer;
    driveStick(move_, "move", dc.moveActive(), dc.move());
    driveStick(aim_, "aim", dc.aimActive(), dc.aim());

    const auto& names = Bindings::actions();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        // A prefix test: actions whose names begin with "move" get no press events here.
        if (name.rfind("move", 0) == 0) continue;
        ActionPress& a = actions_[i];
        const int id = kActionPointerBase - static_cast<int>(i);
        // A target destroyed or switched off during the press frees the slot, so the next press
        // can start anew.
        if (a.held && (!a.target || !running(a.target.get()))) a.held = false;
        if (dc.pressed(name)) {
            Selectable* s = firstWithAction<Selectable>(Selectable::all(), name);
            if (s && !isHeld(s)) {
                const Vec2 c = s->GetComponent<RectTransform>()
                                   ? s->GetComponent<RectTransform>()->screenPosition()
                                   : Vec2{};
                // Recorded before the hooks so that isHeld is true inside them.
                a.target = s;
                a.held = true;
                const PointerEventData e = eventAt(id, c, c, c);
                s->OnPointerDown(e);
                // Keys act when pressed, not on release: a dash must not wait for the key-up.
                if (a.target) s->OnPointerClick(e);
            }
        } else if (a.held && dc.released(name)) {
            // Only the up event is left to send, since the click went out with the press.
            a.held = false;
            if (Selectable* s = a.target.get()) {
                const Vec2 c = s->GetComponent<RectTransform>()
                                   ? s->GetComponent<RectTransform>()->screenPosition()
                                   : Vec2{};
                s->OnPointerUp(eventAt(id, c, c, c));
            }
        }
    }
}

void EventSystem::inputStep() {
    // The layer matrix starts over with every engine reset (and whenever game code resets it),
    // so the interface layer's separation is checked every frame.
    if (!uiLayerApart_ || !Physics2D::GetIgnoreLayerCollision(kUiLayer, 0)) {
        // Cuts the interface layer off from the other 31 layers. The test above probes just the
        // pair with layer 0 as a sign that the matrix was reset.
        for (int layer = 0; layer < 32; ++layer)
            if (layer != kUiLayer) Physics2D::IgnoreLayerCollision(kUiLayer, layer, true);
        uiLayerApart_ = true;
    }
    layout();
    // A finger going down shows the touch controls before its press is handed out.
    for (const Input::Touch& t : Input::touches())
        if (t.phase == Input::TouchPhase::Began) touchInUse_ = true;
    pointers();
    hover();
    desktop();
    // Desktop input hides the touch controls under "auto", but not while a finger is still on the
    // screen.
    if (DesktopControls::get().usedThisFrame() && Input::touchCount() == 0) touchInUse_ = false;
}

void EventSystem::drawOverlay(Painter& painter) {
    // Objects may have moved, appeared or gone since inputStep, so rectangles and the canvas list
    // are refreshed before painting.
    layout();
    UiPaintContext ctx{painter, painter.height()};
    const bool touchControls = touchControlsShown();
    for (Canvas* c : canvases_)
        if (running(c)) paintTree(c->transform(), ctx, touchControls);
}

// Forgets every press without sending up or exit events. The action slots are cleared one by one,
// as the vector must keep its size for desktop().
void EventSystem::dropAll() {
    held_.clear();
    move_ = {};
    aim_ = {};
    for (ActionPress& a : actions_) a = {};
    hovered_.reset();
    mouseDown_ = false;
}

// The aim origin and the touch-in-use flag outlive a scene change; only reset() clears them.
void EventSystem::beforeSceneUnload() {
    dropAll();
}

void EventSystem::reset() {
    dropAll();
    uiLayerApart_ = false;
    hasAimOrigin_ = false;
    touchInUse_ = false;
    DesktopControls::get().reset();
}

}  // namespace md
