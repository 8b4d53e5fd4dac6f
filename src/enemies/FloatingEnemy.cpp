/*
 * Lets an enemy pass through obstacles by switching off collisions pair by pair, for its
 * CircleCollider2D only. Tagged tiles are handled in bulk at start, while other enemies are
 * handled one by one, when a collision with them is first reported.
 */
#include "enemies/FloatingEnemy.h"

#include "bosses/MiniBossController.h"
#include "enemies/EnemyController.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"

namespace md {

Ref<FloatingEnemy> FloatingEnemy::instance;

void FloatingEnemy::describe(ClassBuilder<FloatingEnemy>& b) {
    // The dirt and wall lists are left out of the state dump: a level holds thousands of tiles.
    b.field("collideDirt", &FloatingEnemy::collideDirt).op("Activate", &FloatingEnemy::Activate);
}

void FloatingEnemy::Start() {
    instance = this;
    Activate();
}

// Rebuilds both lists, so calling it again picks up tiles added since the last call.
void FloatingEnemy::Activate() {
    Dirt.clear();
    Wall.clear();
    for (GameObject* o : FindGameObjectsWithTag("Dirt")) Dirt.emplace_back(o);
    for (GameObject* o : FindGameObjectsWithTag("Wall")) Wall.emplace_back(o);
    // Returns with the lists filled but no pair changed; pairs ignored by an earlier call stay
    // ignored.
    if (collideDirt) return;
    auto* own = GetComponent<CircleCollider2D>();
    if (!own) return;
    // Dirt is matched by its box collider and walls by their circle, so a tile with only the other
    // shape still collides.
    for (const Ref<GameObject>& d : Dirt)
        if (GameObject* o = d.get())
            if (auto* box = o->GetComponent<BoxCollider2D>()) Physics2D::IgnoreCollision(box, own);
    for (const Ref<GameObject>& w : Wall)
        if (GameObject* o = w.get())
            if (auto* circle = o->GetComponent<CircleCollider2D>())
                Physics2D::IgnoreCollision(circle, own);
}

void FloatingEnemy::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    if (!other->GetComponent<EnemyController>() && !other->GetComponent<MiniBossController>())
        return;
    auto* own = GetComponent<CircleCollider2D>();
    if (!own) return;
    // Either shape may be present, so both are tried.
    if (auto* box = other->GetComponent<BoxCollider2D>()) Physics2D::IgnoreCollision(box, own);
    if (auto* circle = other->GetComponent<CircleCollider2D>())
        Physics2D::IgnoreCollision(circle, own);
}

MD_REGISTER_COMPONENT(FloatingEnemy)

}  // namespace md
