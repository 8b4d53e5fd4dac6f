#pragma once
// Counts the contact hooks its object receives and remembers the last partner, so that a scene
// run headless shows in its state dump which bodies met and which triggers fired.
#include <string>

#include "engine/core/Component.h"

namespace md {

class ContactCounter : public Component {
    MD_COMPONENT(ContactCounter, Component)
    int collisionEnters = 0, collisionStays = 0, collisionExits = 0;
    int triggerEnters = 0, triggerStays = 0, triggerExits = 0;
    std::string lastCollisionWith;
    std::string lastTriggerWith;
    Vec2 lastNormal{};

    void OnCollisionEnter2D(const Collision2D& c) override;
    void OnCollisionStay2D(const Collision2D& c) override;
    void OnCollisionExit2D(const Collision2D& c) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

    static void describe(ClassBuilder<ContactCounter>& b) {
        b.field("collisionEnters", &ContactCounter::collisionEnters)
            .field("collisionStays", &ContactCounter::collisionStays)
            .field("collisionExits", &ContactCounter::collisionExits)
            .field("triggerEnters", &ContactCounter::triggerEnters)
            .field("triggerStays", &ContactCounter::triggerStays)
            .field("triggerExits", &ContactCounter::triggerExits)
            .field("lastCollisionWith", &ContactCounter::lastCollisionWith)
            .field("lastTriggerWith", &ContactCounter::lastTriggerWith)
            .field("lastNormal", &ContactCounter::lastNormal);
    }
};

}  // namespace md
