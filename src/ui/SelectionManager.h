#pragma once
// The camp's character selection screen, up as the camp starts when a hero besides the Bunny can
// be played: a button per hero, the locked ones dimmed and refusing clicks. Choosing the Bunny
// keeps the hero in play; choosing another puts that hero in its place (without guns, the run
// not having started). The screen's closing animation ends it, handing the controls back.
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace md {

class CharacterSelector;
class PlayerController;

class SelectionManager : public Component {
    MD_COMPONENT(SelectionManager, Component)
    Ref<Animator> anim;  // trigger "Close"; its clip's last event is EndScreen
    // Index 0, 1, 2: the Mole, the Raccoon and the Captain.
    std::vector<Ref<GameObject>> lockedImg, unlockedImg;
    std::vector<Ref<CharacterSelector>> charSelector;  // taken from the camp's stands when unset
    std::vector<Ref<PlayerController>> selectedPlayer;
    std::vector<Ref<Button>> charButtons;

    static constexpr int kChoices = 3;

    static void describe(ClassBuilder<SelectionManager>& b);
    void Start() override;
    void Update() override;

    void EndScreen();
    void BunnySelect();
    void MoleSelect() { select(0); }
    void MercSelect() { select(1); }
    void CaptainSelect() { select(2); }

    // Whether choice i (0 Mole, 1 Raccoon, 2 Captain) may be played.
    static bool unlocked(int i);

  private:
    bool closing_ = false;
    void refresh();
    void select(int i);
    void close();
    void confirmEffect();
};

// A button that asks the camp for a change of hero at the stand the player stands at.
class ChangeCharButton : public Button {
    MD_COMPONENT(ChangeCharButton, Button)
    static void describe(ClassBuilder<ChangeCharButton>& b) {
        b.op("Change", &ChangeCharButton::Change);
    }
    void Start() override;
    void Change();
};

}  // namespace md
