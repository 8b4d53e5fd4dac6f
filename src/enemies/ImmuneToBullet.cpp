#include "enemies/ImmuneToBullet.h"

#include "enemies/LateLinks.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace md {

void ImmuneToBullet::OnCollisionEnter2D(const Collision2D& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag("Bullets"))
        Destroy(collision.gameObject);
}

void ImmuneToBullet::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Bullets")) return;
    GameObject* o = other->gameObject();
    // Damage-over-time bullets (flames, beams) keep burning through; the projectile kinds end with
    // their own impact.
    if (Component* bullet = late::componentNamed(o, "PlayerBullet");
        bullet && !late::boolField(bullet, "dotDmg"))
        late::callIfPresent(bullet, "DestroyBullet");
    late::callIfPresent(late::componentNamed(o, "RicochetScript"), "DestroyBullet");
    if (Component* homing = late::componentNamed(o, "HomingProjectile");
        homing && late::boolField(homing, "isCollide"))
        late::callIfPresent(homing, "DestroyBullet");
}

MD_REGISTER_COMPONENT(ImmuneToBullet)

}  // namespace md
