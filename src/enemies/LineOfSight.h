#pragma once
// A gun arm's sight box: a trigger box along the aim. A wall inside it blocks the gunner's line of
// sight (the gunner then stands still beyond close range) until the wall leaves the box.
#include "engine/core/GameObject.h"

namespace md {

class LineOfSight : public Component {
    MD_COMPONENT(LineOfSight, Component)
    bool canSee = true;      // no wall inside the sight box
    bool alwaysSee = false;  // never blocked

    static void describe(ClassBuilder<LineOfSight>& b) {
        b.field("canSee", &LineOfSight::canSee).field("alwaysSee", &LineOfSight::alwaysSee);
    }
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

  private:
    void ignorePlayer();
};

}  // namespace md
