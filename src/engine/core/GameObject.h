#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform and an ordered list of
// components. A template is the same tree kept dormant (no hooks, not in any scene) and copied by
// Instantiate.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace md {

// A 2D affine map (rotation, scale, translation) with z carried alongside.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1;  // [a c; b d]
    float tx = 0, ty = 0, tz = 0;
    Vec3 apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
    Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const;
    Affine2 inverse() const;
    static Affine2 trs(Vec3 t, float rotDeg, Vec3 s);
};

class Transform {
  public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        ++version_;
    }
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float deg) {
        localRotation_ = deg;
        ++version_;
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        ++version_;
    }

    // World pose. The world rotation is the sum of the chain's rotations, where a mirrored
    // ancestor (exactly one negative scale axis) reverses the turn of everything below it: a
    // fire point under a mirrored avatar reports the way it is drawn. Scale otherwise never
    // turns a rotation (an object's own flip, or an ancestor's (-1, -1), adds no 180 degrees).
    // The world position follows the whole chain.
    Vec3 position() const;
    void setPosition(Vec3 p);
    float rotation() const;
    void setRotation(float deg);
    Vec3 lossyScale() const;
    Affine2 localToWorld() const;

    // The local x and y axes in world space (unit length, rotation only).
    Vec2 right() const;
    Vec2 up() const;
    // Turns the transform so that its up (or right) axis points along dir.
    void setUp(Vec2 dir);
    void setRight(Vec2 dir);
    void Rotate(float deg) { setLocalRotation(localRotation_ + deg); }
    void Translate(Vec3 delta) { setPosition(position() + delta); }

    Vec3 TransformPoint(Vec3 local) const { return localToWorld().apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return localToWorld().inverse().apply(world); }

    Transform* parent() const { return parent_; }
    // With worldPositionStays the world pose is kept; otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    Transform* Find(std::string_view childName) const;
    bool IsChildOf(const Transform* ancestor) const;
    Transform* root();

    // Bumped by every write (physics uses it to notice teleports).
    std::uint32_t version() const { return version_; }

  private:
    friend class GameObject;
    friend class Engine;
    friend struct EngineAccess;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    std::uint32_t version_ = 0;
};

class GameObject final : public Object {
  public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    }
    // Self first, then the children depth-first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !dormant_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children_)
            if (T* t = child->owner_->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !dormant_) return;
        GetComponents<T>(out);
        for (Transform* child : transform_.children_)
            child->owner_->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    // Self first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent_)
            if (T* c = t->owner_->GetComponent<T>()) return c;
        return nullptr;
    }

    // Adds a component at run time; on an active object its Awake and OnEnable run at once.
    template <class T>
    T* AddComponent() {
        auto* c = new T();
        AddComponent(std::unique_ptr<Component>(c));
        return c;
    }
    Component* AddComponent(const ClassInfo& cls);
    Component* AddComponent(std::unique_ptr<Component> component);

    // "/Root/Child" inside its scene or template.
    std::string path() const;

    // Engine bookkeeping.
    bool isTemplate() const { return template_; }
    bool isDormant() const { return dormant_; }
    bool isPersistent() const { return persistent_; }
    bool pendingDestroy() const { return destroying_; }
    const std::string& templatePath() const { return templatePath_; }
    std::uint64_t creationOrder() const { return creationOrder_; }

  private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend class SceneBuilder;
    // Takes the name, tag, layer, active flag, template path and local pose of src, with the
    // buffers of destroyed objects where they fit (the copy starts with no components).
    void copyShellFrom(const GameObject& src);
    friend struct EngineAccess;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dormant_ = true;      // built but not (yet) part of the running world
    bool template_ = false;    // a loaded template: never runs, only copied
    bool persistent_ = false;  // kept alive across scene loads
    bool destroying_ = false;
    std::string templatePath_;
    std::uint64_t creationOrder_ = 0;
    int worldSlot_ = -1;
    int tagSlot_ = -1;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

// The object a handle points at, whether it names the object itself or one of its components;
// nullptr for an empty handle.
template <class T>
GameObject* objectOf(const Ref<T>& handle) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return handle.get();
    } else {
        T* c = handle.get();
        return c ? c->gameObject() : nullptr;
    }
}
inline GameObject* objectOf(GameObject* object) {
    return object;
}

// Switches the object of a handle (or pointer) on or off; an empty one is left alone.
template <class H>
void SetActive(const H& handle, bool active) {
    if (GameObject* o = objectOf(handle)) o->SetActive(active);
}

}  // namespace md
