#pragma once
// Two small pieces of enemy dressing: a fixed triangular view cone given to the object's mesh
// filter, and a behaviour that only keeps its object's sprite renderer at hand.
#include "engine/core/GameObject.h"

namespace md {

class SpriteRenderer;

class FieldofView : public Component {
    MD_COMPONENT(FieldofView, Component)
    static void describe(ClassBuilder<FieldofView>&) {}
    void Start() override;
};

class SpriteSortOrder : public Component {
    MD_COMPONENT(SpriteSortOrder, Component)
    static void describe(ClassBuilder<SpriteSortOrder>&) {}
    void Start() override;
    void Update() override {}
    SpriteRenderer* body() const { return theBody.get(); }

  private:
    Ref<SpriteRenderer> theBody;
};

}  // namespace md
