#pragma once
// The camp's gun rack: standing at it shows its prompt and the interact button, which opens the
// gun log.
#include <string>

#include "engine/core/GameObject.h"

namespace md {

class Collider2D;

class GunRack : public Component {
    MD_COMPONENT(GunRack, Component)
    static Ref<GunRack> instance;

    Ref<GameObject> Message;
    bool isRack = false;  // the player stands here (the interact button reads it)
    std::string oldSprite, newSprite;

    static void describe(ClassBuilder<GunRack>& b);
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

  private:
    void setZone(bool inside);
};

}  // namespace md
