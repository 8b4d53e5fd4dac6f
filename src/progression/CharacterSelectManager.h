#pragma once
// The camp's record of the hero in play and of the guns it would carry to another character: the
// templates of its second, third and fourth guns, kept up to date every frame, so that a stand
// can hand copies to the new hero. It also holds the request to change hero, set by the interact
// button at a stand or by the change button.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

class CharacterSelector;
class Gun;
class PlayerController;

class CharacterSelectManager : public Component {
    MD_COMPONENT(CharacterSelectManager, Component)
    static Ref<CharacterSelectManager> instance;

    Ref<PlayerController> activePlayer;
    Ref<CharacterSelector> activeCharSelect;  // the stand of the hero in play, hidden meanwhile
    bool change = false;
    bool notNear = false;  // a change just happened: the interact button goes once
    Ref<Gun> gun1, gun2, gun3;
    std::string name1, name2, name3;
    // The camp's character stands by character index (Bunny, Mole, Raccoon, Captain, Fox); handed
    // to the content's camp start, which shows them by the profile's unlock states.
    std::vector<Ref<GameObject>> charSelectors;

    static constexpr int kCarriedGuns = 3;

    static void describe(ClassBuilder<CharacterSelectManager>& b);
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // The templates of the guns a change carries over, in slot order (second gun first).
    std::vector<Gun*> carriedGuns() const;
    // Finds the stand of the hero in play among the stands and hides it.
    void hideActiveStand();

  private:
    bool changeSeen_ = false;  // the request has lived through a whole frame

    void trackGun(int k, Ref<Gun>& gun, std::string& name);
};

}  // namespace md
