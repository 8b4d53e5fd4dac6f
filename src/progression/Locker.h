#pragma once
// The camp's locker, where traits are taken. Standing at it opens the locker (its open look and
// sound), shows its prompt and the interact button; walking off closes it. It also announces,
// with a notice over it, that the active character's level has reached a trait not taken yet.
#include <string>

#include "engine/core/GameObject.h"

namespace md {

class Collider2D;

class Locker : public Component {
    MD_COMPONENT(Locker, Component)
    static Ref<Locker> instance;

    Ref<GameObject> Message;   // prompt while the player stands here
    Ref<GameObject> Message2;  // a trait is available
    bool isLocker = false;     // the player stands here (the interact button reads it)
    std::string oldSprite;     // closed look
    std::string newSprite;     // open look
    Ref<GameObject> audio1;    // open sound
    Ref<GameObject> audio2;    // close sound
    bool CloseMsg2 = false;

    static void describe(ClassBuilder<Locker>& b);
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

    // Shows the notice when the active character may take a trait it has not taken; it stays up
    // until the player comes to the locker.
    void CheckSkills();

  private:
    void setOpen(bool open);
};

}  // namespace md
