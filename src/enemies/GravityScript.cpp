/*
 * Applies a steady pull to bodies around the object for as long as Length lasts. Start digs out
 * nearby dirt and, for an enemy's well, looks up the player's body once; Update then counts down
 * the life, measures distances and adds the force that pullAt returns. With isPlayer set, the
 * tagged enemies are looked up anew on each update, so late arrivals are pulled too.
 */
#include "enemies/GravityScript.h"

#include "enemies/EnemyController.h"
#include "enemies/HomingProjectile.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/PlayerController.h"
#include "world/DestructibleTile.h"

namespace md {

namespace {
Vec2 flat(Vec3 p) {
    return {p.x, p.y};
}
}  // namespace

void GravityScript::describe(ClassBuilder<GravityScript>& b) {
    b.field("influenceRange", &GravityScript::influenceRange)
        .field("Intensity", &GravityScript::Intensity)
        .field("distanceToTarget", &GravityScript::distanceToTarget)
        .field("Length", &GravityScript::Length)
        .field("anim", &GravityScript::anim)
        .field("isEnemy", &GravityScript::isEnemy)
        .field("isPlayer", &GravityScript::isPlayer)
        .field("Target", &GravityScript::Target)
        .field("targetRB", &GravityScript::targetRB)
        .field("pullForce", &GravityScript::pullForce)
        .field("enemyStun", &GravityScript::enemyStun);
}

// Dividing by the distance makes the strength independent of it: from (0,0) to a well at (3,4)
// with intensity 10, d is 5 and the pull is (6,8), 10 long.
Vec2 GravityScript::pullAt(Vec2 well, Vec2 at, float range, float intensity) {
    const Vec2 towards = well - at;
    const float d = towards.magnitude();
    // Also keeps the division below away from zero.
    if (d <= 1 || d > range) return {};
    return towards * (intensity / d);
}

void GravityScript::Start() {
    const Vec2 here = flat(transform().position());
    for (GameObject* o : FindGameObjectsWithTag("Dirt")) {
        // The dug hole is 3 units smaller than the pull's reach: a range of 5 clears dirt within 2
        // units.
        if ((flat(o->transform().position()) - here).magnitude() > influenceRange - 3) continue;
        Blocks.emplace_back(o);
        if (auto* tile = o->GetComponent<DestructibleTile>()) tile->BulletCollide();
    }
    if (isEnemy)
        if (PlayerController* p = PlayerController::instance.get()) {
            Target = p->gameObject();
            targetRB = p->theRB.get() ? p->theRB.get() : p->GetComponent<Rigidbody2D>();
        }
    enemyStun = true;
}

void GravityScript::Update() {
    Length -= Time::deltaTime();
    if (Length <= 0) {
        if (Animator* a = anim.get()) a->SetTrigger("Close");
        return;
    }
    const Vec2 here = flat(transform().position());
    // No force is added to the player while time is stopped.
    if (isEnemy && Time::timeScale() > 0) {
        GameObject* target = Target.get();
        Rigidbody2D* rb = targetRB.get();
        if (target && rb) {
            const Vec2 at = flat(target->transform().position());
            distanceToTarget = (here - at).magnitude();
            pullForce = pullAt(here, at, influenceRange, Intensity);
            if (pullForce.x != 0 || pullForce.y != 0) rb->AddForce(pullForce);
        }
    }
    if (isPlayer) {
        FindGameObjectsWithTag("Enemy", Enemies);
        for (GameObject* e : Enemies) {
            const Vec2 at = flat(e->transform().position());
            distanceToTarget = (here - at).magnitude();
            const Vec2 pull = pullAt(here, at, influenceRange, Intensity);
            if (pull.x == 0 && pull.y == 0) continue;
            pullForce = pull;
            if (auto* rb = e->GetComponent<Rigidbody2D>()) rb->AddForce(pull);
            // Homing enemies would steer against the pull, so they are stunned for slightly longer
            // than the well has left: 1.5 seconds of life gives 1.7.
            if (e->GetComponent<HomingProjectile>())
                if (auto* enemy = e->GetComponent<EnemyController>()) enemy->Stunned(Length + 0.2f);
        }
    }
}

MD_REGISTER_COMPONENT(GravityScript)

}  // namespace md
