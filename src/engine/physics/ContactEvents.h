#pragma once
// Calls stored in data, made when something touches this object: the scene's way to wire a
// reaction ("a bullet breaks this crate") without a behaviour of its own. Each list takes the
// same calls as a button's click ({"target": ".", "component": "Breakable", "operation":
// "BulletCollide"}); `tags` limits them to contacts whose other side carries one of the tags
// (empty: any contact).
#include <string>
#include <vector>

#include "engine/core/CallList.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"

namespace md {

class ContactEvents : public Component {
    MD_COMPONENT(ContactEvents, Component)
    std::vector<std::string> tags;
    CallList onCollisionEnter;  // a solid collider of this object began to touch another
    CallList onTriggerEnter;    // a trigger on either side began to overlap

    static void describe(ClassBuilder<ContactEvents>& b);
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D* other) override;

  private:
    bool wanted(const GameObject* other) const;
};

}  // namespace md
