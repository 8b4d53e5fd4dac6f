/*
 * Invokes the call lists stored on an object when an enter hook arrives and wanted() accepts the
 * other side, passing this object's own name to Invoke().
 */
#include "engine/physics/ContactEvents.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"

namespace md {

void ContactEvents::describe(ClassBuilder<ContactEvents>& b) {
    b.field("tags", &ContactEvents::tags)
        .field("onCollisionEnter", &ContactEvents::onCollisionEnter)
        .field("onTriggerEnter", &ContactEvents::onTriggerEnter);
}

bool ContactEvents::wanted(const GameObject* other) const {
    if (!other) return false;
    // One matching tag is enough. An empty list accepts any object, but a null one has already
    // been refused above.
    return tags.empty() || std::any_of(tags.begin(), tags.end(),
                                       [&](const std::string& t) { return other->CompareTag(t); });
}

void ContactEvents::OnCollisionEnter2D(const Collision2D& collision) {
    if (wanted(collision.gameObject)) onCollisionEnter.Invoke(gameObject()->name);
}

void ContactEvents::OnTriggerEnter2D(Collider2D* other) {
    // The collider is tested first because its object is needed for the tag check.
    if (other && wanted(other->gameObject())) onTriggerEnter.Invoke(gameObject()->name);
}

MD_REGISTER_COMPONENT(ContactEvents)

}  // namespace md
