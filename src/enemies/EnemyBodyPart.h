#pragma once
// A hittable piece of a segmented enemy. Hits on the piece go to the enemy that owns it (the
// `EnemyController` among its parents) and flash every sprite under the piece red; once that
// enemy is dead the piece turns grey and stops colliding, and further hits do nothing.
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

class EnemyController;
class SpriteRenderer;

class EnemyBodyPart : public Component {
    MD_COMPONENT(EnemyBodyPart, Component)
    Ref<SpriteRenderer> theBody;
    bool isWorm = false;
    std::vector<Ref<SpriteRenderer>> bodies;  // every sprite under the part, collected 1 s in

    static void describe(ClassBuilder<EnemyBodyPart>& b);
    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;

    void ResetColor();
    void FillList();

    EnemyController* owner() const;
    Color originalColor() const { return originColor; }

  private:
    enum class Contact { Collision, Trigger, Stay };
    void contact(GameObject* other, Contact kind);
    void hit(EnemyController& enemy, int amount);
    void flash();

    Color originColor{1, 1, 1, 1};
};

}  // namespace md
