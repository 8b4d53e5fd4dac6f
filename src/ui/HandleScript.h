#pragma once
// On a stick's handle: the handle image turns red while it touches any trigger (the aiming
// stick's firing zone) and gets its own colour back when it leaves.
#include "engine/core/GameObject.h"

namespace md {

class HandleScript : public Component {
    MD_COMPONENT(HandleScript, Component)
    Color ogColor{1, 1, 1, 1};

    static void describe(ClassBuilder<HandleScript>& b) {
        b.field("ogColor", &HandleScript::ogColor);
    }
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
};

// Registers the touch controls' holder.
class JoyStickManager : public Component {
    MD_COMPONENT(JoyStickManager, Component)
    static Ref<JoyStickManager> instance;
    bool isSecond = false;

    static void describe(ClassBuilder<JoyStickManager>& b) {
        b.field("isSecond", &JoyStickManager::isSecond);
    }
    void Awake() override { instance = this; }
};

}  // namespace md
