#pragma once
// A label that hangs over a point of the world: damage numbers and experience labels. The labels
// are interface text on a screen canvas under this object; every frame they are placed where the
// main camera shows this object, which drifts upward and fades its labels out.
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

class Text;

class FloatingLabel : public Component {
    MD_COMPONENT(FloatingLabel, Component)
    float riseSpeed = 1;    // world units per second
    float fadeTime = 0.8f;  // seconds from full colour to clear

    static void describe(ClassBuilder<FloatingLabel>& b) {
        b.field("riseSpeed", &FloatingLabel::riseSpeed).field("fadeTime", &FloatingLabel::fadeTime);
    }
    void Awake() override;
    void LateUpdate() override;

  private:
    void place();
    std::vector<Ref<Text>> labels_;
    std::vector<float> alphas_;  // each label's own alpha, the fade's starting point
    float age_ = 0;
};

}  // namespace md
