/*
 * Removes objects tagged Bullets on contact, by two routes. A solid collision destroys the object
 * directly, while a trigger contact asks the bullet's own component to end itself.
 */
#include "enemies/ImmuneToBullet.h"

#include "enemies/HomingProjectile.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "weapons/PlayerBullet.h"
#include "weapons/RicochetScript.h"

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
    if (PlayerBullet* bullet = o->GetComponent<PlayerBullet>(); bullet && !bullet->dotDmg)
        bullet->DestroyBullet();
    // The checks are independent, as each looks for a different projectile component.
    if (RicochetScript* ricochet = o->GetComponent<RicochetScript>()) ricochet->DestroyBullet();
    // Homing shots without isCollide are left to fly on.
    if (HomingProjectile* homing = o->GetComponent<HomingProjectile>(); homing && homing->isCollide)
        homing->DestroyBullet();
}

MD_REGISTER_COMPONENT(ImmuneToBullet)

}  // namespace md
