#pragma once
// Skins: the looks a character can wear, bought with gems in the camp's character menu. It rides
// on each character's player object, shares the owned-skin lists and the worn skin per character
// with the profile, and dresses the hero in the worn skin when it starts. Wearing any skin but
// the default raises experience gains. The body's animation keeps running on the default look;
// the worn skin follows its frame (in the skin's own drawing, where there is one) and its pose.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SharedList.h"

namespace md {

class SkinManager : public Component {
    MD_COMPONENT(SkinManager, Component)
    static Ref<SkinManager> instance;

    // Which character, and so which slot of `skinCode`: Bunny 0, Mole 1, Raccoon 2, Captain 3.
    bool isBunny = false, isMole = false, isRaccoon = false, isCaptain = false;
    Ref<GameObject> defaultSkin;
    std::string defaultDeathSkin;                 // sprite
    std::vector<Ref<GameObject>> skins;           // by skin number; 0 stands for the default look
    std::vector<std::string> deathSkins;          // sprites, by skin number
    SharedIntList skinCode;                       // the worn skin per character slot
    SharedIntList Bunny, Mole, Raccoon, Captain;  // per skin number: 1 = owned
    int currentSkinCode = 0;                      // the skin worn now; 0 is the default look

    static void describe(ClassBuilder<SkinManager>& b);
    void Start() override;
    void LateUpdate() override;

    // Wears skin `code` (0: the default look) and saves the choice. A code with no skin object
    // changes nothing.
    void equipSkin(int code);
    void equipDefault();
    // The character's slot in `skinCode`, or -1 for one without skins.
    int slot() const;

    // The skin's drawing of a body frame ("Bunny_Walk_2" in skin 1: "Bunny_Skin1_Walk_2"), or
    // the frame itself where the skin has none.
    static std::string skinFrame(const std::string& bodyFrame, int code);

  private:
    std::string followedFrame_;  // the body frame the worn skin last took
    std::string wornFrame_;
    void takeProfileLists();
    void wear(GameObject* look, const std::string& deathSprite);
    void saveWorn(int code);
};

}  // namespace md
