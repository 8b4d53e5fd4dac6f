/*
 * Implements the transform tree and the objects that sit on it. World poses are not cached: each
 * query walks the parent chain, and each world setter converts its value into local terms against
 * that same chain. Setters that matter to the running world change their own field first and then
 * notify Engine, but only once the object is no longer dormant, so templates and half-built trees
 * change silently. Destroyed objects hand their string and list buffers to a per-thread store,
 * from which copyShellFrom equips new copies.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Pool.h"

namespace md {

// The product applies o first and this map second, hence parent * local in localToWorld. The
// offset of o is turned and scaled by this map before tx and ty are added; z offsets just add up.
Affine2 Affine2::operator*(const Affine2& o) const {
    Affine2 r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.tz = tz + o.tz;
    return r;
}

Affine2 Affine2::inverse() const {
    float det = a * d - b * c;
    Affine2 r;
    if (std::fabs(det) < 1e-12f) {  // a zero scale collapses the map; undo only the offset
        r.tx = -tx, r.ty = -ty, r.tz = -tz;
        return r;
    }
    float inv = 1.0f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The inverse offset is the original one sent through the inverted matrix and negated, so that
    // apply followed by the inverse's apply returns the starting point.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.tz = -tz;
    return r;
}

// Scales first, then rotates, then moves. With 90 degrees and scale (2, 1) the columns become
// about (0, 2) and (-1, 0), so the point (1, 0) lands at (0, 2) plus t. The z scale has no effect
// on the map.
Affine2 Affine2::trs(Vec3 t, float rotDeg, Vec3 s) {
    float rad = rotDeg * kDeg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    Affine2 m;
    m.a = cs * s.x;
    m.b = sn * s.x;
    m.c = -sn * s.y;
    m.d = cs * s.y;
    m.tx = t.x, m.ty = t.y, m.tz = t.z;
    return m;
}

Affine2 Transform::localToWorld() const {
    Affine2 local = Affine2::trs(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

// An object's own rotation and scale do not move its origin, so only the parent's map is applied.
Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->localToWorld().apply(localPosition_);
}

void Transform::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->localToWorld().inverse().apply(p) : p);
}

float Transform::rotation() const {
    // A mirrored ancestor (one negative scale axis) turns everything below it the other way.
    float r = localRotation_;
    // Each mirrored ancestor negates the sum gathered below it before adding its own turn. A local
    // 30 under a parent with scale (-1, 1) and rotation 10 gives -30 + 10 = -20.
    for (const Transform* t = parent_; t; t = t->parent_) {
        if (t->localScale_.x * t->localScale_.y < 0) r = -r;
        r += t->localRotation_;
    }
    return r;
}

void Transform::setRotation(float deg) {
    if (!parent_) {
        setLocalRotation(deg);
        return;
    }
    // Solves rotation() for the local value: world = sense * local + parent's world rotation,
    // where sense is -1 under an odd number of mirrored ancestors. For a target of -20 under that
    // mirrored parent at 10, this gives -1 * (-20 - 10) = 30.
    float sense = 1;
    for (const Transform* t = parent_; t; t = t->parent_)
        if (t->localScale_.x * t->localScale_.y < 0) sense = -sense;
    setLocalRotation(sense * (deg - parent_->rotation()));
}

// A plain product per axis that ignores rotation, so under a rotated parent with unequal scales it
// does not describe the drawn shape exactly.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_)
        s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    return s;
}

Vec2 Transform::right() const {
    return math::directionFromDeg(rotation());
}
Vec2 Transform::up() const {
    return math::directionFromDeg(rotation() + 90.0f);
}
// up() lies 90 degrees ahead of right(), so the same 90 is taken off here. A zero vector has no
// direction and leaves the rotation alone.
void Transform::setUp(Vec2 dir) {
    if (dir.sqrMagnitude() > 0) setRotation(math::angleDeg(dir) - 90.0f);
}
void Transform::setRight(Vec2 dir) {
    if (dir.sqrMagnitude() > 0) setRotation(math::angleDeg(dir));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Looks at direct children only and returns the first match in child order.
Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->owner_->name == childName) return c;
    return nullptr;
}

// A transform counts as its own child here; SetParent relies on that to refuse making an object
// its own parent. A null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Log::error("SetParent: " + owner_->name + " cannot become a child of its own descendant");
        return;
    }
    // The world pose has to be taken before the links change, because these getters follow
    // parent_.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    parent_ = parent;
    // The object becomes the last child of its new parent.
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // Under a parent scale of 0 no local value can restore the world scale, so the world value
        // itself is stored. Otherwise a world scale of 2 under a parent scale of 4 becomes 0.5.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        setLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    // Needed even when the local values are kept, since the new parent can still move the object
    // in the world.
    ++version_;
    // Under a new parent the object may have become active or inactive in the hierarchy.
    if (!owner_->dormant_) Engine::get().objectActiveChanged(owner_);
}

// -------------------------------------------------------------------------------------------

namespace {

// Buffers of destroyed objects, waiting to serve their next copies.
struct SpareParts {
    pool::Spares<std::string> strings;
    pool::Spares<std::vector<std::unique_ptr<Component>>> componentLists;
    pool::Spares<std::vector<Transform*>> childLists;
};

SpareParts& spares() {
    thread_local SpareParts* s = new SpareParts();  // outlives static teardown, like the objects
    return *s;
}

// Only a string that holds a buffer of its own is worth keeping.
void giveString(std::string&& s) {
    // Short strings live inside the string object itself, and an empty string's capacity shows how
    // much fits there; anything above that means a heap buffer.
    if (s.capacity() > std::string().capacity()) spares().strings.give(std::move(s));
}

// Takes a spare buffer only when the current one is too small, and keeps whichever of the two is
// larger; the other goes back to the store. The final assignment still allocates if neither is big
// enough.
void copyString(std::string& to, const std::string& from) {
    if (from.size() > to.capacity()) {
        std::string spare = spares().strings.take();
        if (spare.capacity() > to.capacity()) to.swap(spare);
        giveString(std::move(spare));
    }
    to = from;
}

}  // namespace

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

// Components are destroyed from last to first. The parent's child list and the children themselves
// are not touched here, so unlinking them is up to the caller.
GameObject::~GameObject() {
    // Components go first, while the object they point to still exists.
    while (!components_.empty()) components_.pop_back();
    SpareParts& s = spares();
    s.componentLists.give(std::move(components_));
    s.childLists.give(std::move(transform_.children_));
    giveString(std::move(name));
    giveString(std::move(tag_));
    giveString(std::move(templatePath_));
}

// Writes the fields directly, without the setters: no Engine call is made and the transform's
// version does not move. The target should still be dormant and without components or children,
// because its lists may be swapped for spare ones. For children only room is made; none are added.
void GameObject::copyShellFrom(const GameObject& src) {
    copyString(name, src.name);
    copyString(tag_, src.tag_);
    copyString(templatePath_, src.templatePath_);
    layer_ = src.layer_;
    activeSelf_ = src.activeSelf_;
    transform_.localPosition_ = src.transform_.localPosition_;
    transform_.localRotation_ = src.transform_.localRotation_;
    transform_.localScale_ = src.transform_.localScale_;
    SpareParts& s = spares();
    // Room for the template's components and one added at run time (a label's layout box).
    const std::size_t want = src.components_.size() + 1;
    if (components_.capacity() < want) {
        components_ = s.componentLists.take();
        // A spare list that is still too small grows to at least 8 places: 3 components want 4 and
        // get 8, while 9 want 10 and get 10.
        if (components_.capacity() < want) components_.reserve(std::max<std::size_t>(want, 8));
    }
    const std::size_t kids = src.transform_.children_.size();
    if (kids > 0 && transform_.children_.capacity() < kids) {
        transform_.children_ = s.childLists.take();
        transform_.children_.reserve(kids);
    }
}

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    // The old tag is kept so that Engine learns both values; by the time of the call tag() already
    // returns the new one.
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    if (!dormant_) Engine::get().tagChanged(this, old);
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::error("setLayer: layer " + std::to_string(layer) + " of " + name +
                   " is outside 0..31");
        return;
    }
    layer_ = layer;
}

// Changes only the object's own flag. activeInHierarchy_ also depends on the ancestors and is not
// written here.
void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    if (!dormant_) Engine::get().objectActiveChanged(this);
}

// A class without a create function is logged and yields nullptr, so callers must check the
// result.
Component* GameObject::AddComponent(const ClassInfo& cls) {
    if (!cls.create) {
        Log::error("AddComponent: " + cls.name + " cannot be created on its own");
        return nullptr;
    }
    Component* c = cls.create();
    AddComponent(std::unique_ptr<Component>(c));
    return c;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    // The raw pointer is taken first because the move empties component, which must not be null.
    // The owner link and the list entry are both in place before Engine is told, so code run from
    // there can already reach the object and its other components.
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    if (!dormant_) Engine::get().componentAdded(this, c);
    return c;
}

// Climbs to the root and puts each name in front. Siblings may share a name, so a path need not be
// unique.
std::string GameObject::path() const {
    std::string p;
    for (const Transform* t = &transform_; t; t = t->parent_) p = "/" + t->owner_->name + p;
    return p;
}

}  // namespace md
