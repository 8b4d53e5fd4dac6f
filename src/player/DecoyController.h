#pragma once
// The Raccoon's decoy: a stand-in left behind by its spin. While one is out, enemy shots, missiles
// and spawners aim at the newest decoy, and an enemy that touches a decoy chases and shoots it
// instead of the player. How long it stands and what it leaves when it goes come from the
// DestroyOnTime beside it.
#include "engine/core/GameObject.h"

namespace md {

class DecoyController : public Component {
    MD_COMPONENT(DecoyController, Component)
    // The decoy that started last; empty once it is gone.
    static Ref<DecoyController> instance;

    bool visible = false;
    int code = 0;
    bool isRaccoon = false;
    bool explosion = false;  // an exploding decoy: it keeps its own life span and end effect
    Ref<GameObject> RaccoonSkin0;
    Ref<GameObject> RacconSkin1;
    Ref<GameObject> teleport0;
    Ref<GameObject> teleport1;

    static void describe(ClassBuilder<DecoyController>& b);
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnBecameVisible() override { visible = true; }
    void OnBecameInvisible() override { visible = false; }
    // Called by the decoy's animation; the decoy's removal is its timer's.
    void Destroy() {}

    // The decoy enemies aim at, or nullptr while none is out.
    static GameObject* active();
};

}  // namespace md
