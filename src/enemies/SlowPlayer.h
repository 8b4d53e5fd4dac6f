#pragma once
// A zone that slows the player while inside it (webs, slime, mud). A permanent obstacle keeps
// slowing; any other zone switches itself off four seconds after it appears and fades out.
#include <string>

#include "engine/core/GameObject.h"

namespace md {

class SpriteRenderer;

class SlowPlayer : public Component {
    MD_COMPONENT(SlowPlayer, Component)
    static Ref<SlowPlayer> instance;  // the zone created last

    std::string fadeSprite;
    bool isObstacle = false;  // permanent
    float fadeSpeed = 0;      // alpha lost per second while fading
    float slowAmount = 1;     // the player's speed is divided by this inside

    static void describe(ClassBuilder<SlowPlayer>& b);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    void Disable();

    bool fading() const { return fadeOut; }

  private:
    void slow(Collider2D* other);
    void lift();
    bool usable();
    Ref<SpriteRenderer> spriteBody;
    bool fadeOut = false;
    bool disableQueued_ = false;
    bool warned_ = false;
};

}  // namespace md
