/*
 * Tallies the collision and trigger hooks by phase. An enter overwrites the partner's name, which
 * then outlives the exit, while stays and exits change their own counter and nothing else.
 */
#include "engine/physics/demo/ContactCounter.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace md {

MD_REGISTER_COMPONENT(ContactCounter)

void ContactCounter::OnCollisionEnter2D(const Collision2D& c) {
    ++collisionEnters;
    lastCollisionWith = c.gameObject->name;
    // Set on enter alone, so a normal that turns during a long contact is not followed.
    lastNormal = c.normal();
}
void ContactCounter::OnCollisionStay2D(const Collision2D&) {
    ++collisionStays;
}
void ContactCounter::OnCollisionExit2D(const Collision2D&) {
    ++collisionExits;
}
void ContactCounter::OnTriggerEnter2D(Collider2D* other) {
    ++triggerEnters;
    lastTriggerWith = other->gameObject()->name;
}
void ContactCounter::OnTriggerStay2D(Collider2D*) {
    ++triggerStays;
}
void ContactCounter::OnTriggerExit2D(Collider2D*) {
    ++triggerExits;
}

}  // namespace md
