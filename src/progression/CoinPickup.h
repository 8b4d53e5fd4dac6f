#pragma once
// A currency drop: a coin, a gem, a key or parts. Coins and gems slide towards a player who comes
// within range while the drop is on screen; touching the drop collects it into the level
// session once its short pickup delay has run out.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace md {

class CoinPickup : public Component {
    MD_COMPONENT(CoinPickup, Component)

    int coinValue = 1;
    int gemValue = 1;
    int partsValue = 1;  // before the parts bonus
    Ref<Rigidbody2D> theRB;
    Ref<SpriteRenderer> theBody;
    float waitToBeCollected = 0;
    float rangeToChasePlayer = 0;
    float moveSpeed = 0;
    Vec2 moveDirection;
    bool isGem = false;
    bool isKey = false;
    bool isParts = false;  // none of the three: a coin
    Ref<GameObject> impactEffect;

    static void describe(ClassBuilder<CoinPickup>& b);
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    // A drop that reached the player during its delay (the magnet pulls it onto a player who
    // killed something close by) is taken as soon as the delay is over.
    void OnTriggerStay2D(Collider2D* other) override { OnTriggerEnter2D(other); }

    // Parts granted for a drop worth `value`: half as much again with the parts bonus, rounded
    // half to even.
    static int partsFor(int value, bool partsBuff);

  private:
    void magnet();
    void collect();
};

}  // namespace md
