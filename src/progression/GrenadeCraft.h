#pragma once
// The camp's grenade bench: once per visit to the camp it turns parts into a grenade pickup of a
// random type.
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

class Collider2D;

class GrenadeCraft : public Component {
    MD_COMPONENT(GrenadeCraft, Component)
    static Ref<GrenadeCraft> instance;

    std::vector<Ref<GameObject>> bombs;  // grenade pickup templates
    Ref<GameObject> spawnPoint;
    int craftCost = 10;        // parts
    Ref<GameObject> Message1;  // prompt
    Ref<GameObject> Message2;  // too few parts
    bool inZone = false;       // the interact button reads it
    bool inactive = false;     // used in this visit

    static void describe(ClassBuilder<GrenadeCraft>& b);
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

    // Pays and crafts; parts are only taken when there is a grenade to give.
    void craftConfirm();
};

}  // namespace md
