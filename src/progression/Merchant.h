#pragma once
// A merchant and the shop items around it. A coin merchant (in the levels) sells for the run's
// coins when the player asks with the interact or buy button; the gem merchant (in the camp)
// sells for gems after its confirmation window, or for a watched advertisement. The merchant
// speaks through three bubbles: a greeting, a thanks after a sale, and a refusal; a merchant of
// another look, with bubbles of its own, meets the Raccoon (unless it is the secret merchant,
// who treats every character alike).
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

class Collider2D;
class ShopItem;

class Merchant : public Component {
    MD_COMPONENT(Merchant, Component)
    static Ref<Merchant> instance;

    Ref<GameObject> text1, text2, text3;   // greeting, after a sale, cannot pay
    Ref<GameObject> text4, text5, text6;   // the same for the Raccoon's merchant
    Ref<GameObject> merchant1, merchant2;  // the two looks; merchant2 meets the Raccoon
    std::vector<Ref<GameObject>> shopItems;
    int buyCount = 0;  // gem sales in this scene
    bool randomText = false;
    bool secretMerc = false;
    bool gemMerc = false;

    static void describe(ClassBuilder<Merchant>& b);
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

  private:
    bool raccoonLook() const;  // the Raccoon at a merchant that is not the secret one
    void coinSale(ShopItem& item);
    void gemSale(ShopItem& item);
    void grant(ShopItem& item);
    void setRifleBox(bool enabled);
};

}  // namespace md
