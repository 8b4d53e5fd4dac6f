#pragma once
// The player's persistent profile in memory: unlocked guns and characters, experience and levels,
// traits, skins, gems, parts, merchant purchases, the tutorial and story flags and the shop
// timers, plus the run values that pass from one level to the next (coins, health).
//
// The profile sits on the player object, which is kept alive across the scene loads of a run, and
// a new one (read from the save file) comes with every new player object; the title scene, which
// has no player, carries a profile object of its own. The values the component carries in the
// scene or template are the new player's.
//
// Lists are shared, not copied: the managers that work on a list (ContentManager, ExpManager,
// TraitManager, SkinManager) take the profile's list object at their start, and SavePlayer points
// the profile back at the managers' lists before it writes.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SharedList.h"

namespace md {

class CharTracker : public Component {
    MD_COMPONENT(CharTracker, Component)
    static Ref<CharTracker> instance;

    SharedIntList unlockedGuns;
    SharedIntList unlockedChars;
    SharedIntList charExp;
    SharedIntList Levels;
    SharedIntList maxExp;
    SharedIntList bunnyTrait;
    SharedIntList moleTrait;
    SharedIntList raccTrait;
    SharedIntList cptTrait;
    SharedIntList skinCode;
    SharedIntList bunnySkin;
    SharedIntList moleSkin;
    SharedIntList raccSkin;
    SharedIntList cptSkin;
    int currentHealth = 0;
    int maxHealth = 0;
    int currentCoins = 0;
    int currentGems = 0;
    int currentKeys = 0;
    int currentParts = 0;
    int currentBuys = 0;
    int tutorialCode = 0;
    int storyCode = 0;
    std::string vendingTime1;
    std::string vendingTime2;
    std::string vendingTime3;
    std::string storeItemTime1;
    std::vector<Ref<GameObject>> storeItems;  // the camp's store items; the first is timed

    CharTracker() = default;
    // A copy (a new player spawned from a template) owns copies of the lists, so that the game
    // never changes the template's new-player lists through it.
    CharTracker(const CharTracker& other);

    static void describe(ClassBuilder<CharTracker>& b);

    // Registers the profile and restores it from the save file when there is one.
    void Awake() override;

    // Gathers the profile from the level session and the managers and writes the file.
    void SavePlayer();
    // Reads the file and restores the profile; an unreadable file restores nothing.
    void LoadPlayer();

    // The profile's list fields in declaration order (the order of the table above).
    static constexpr int kListCount = 14;
    static SharedIntList CharTracker::*const kLists[kListCount];
    static const char* const kListNames[kListCount];

  private:
    // Copies of the new-player lists taken at creation, before the file is read: a list that the
    // file holds short is padded from these.
    SharedIntList newPlayerLists_[kListCount];

    void restoreList(int index, const SharedIntList& stored);
};

}  // namespace md
