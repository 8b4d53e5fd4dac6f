#pragma once
// The collection of guns and characters. It rides on the profile and registers at its start,
// taking the profile's character list, so that unlocks made anywhere in the run (the merchant's
// twentieth purchase among them) land in the list the profile saves. In the camp it shows the
// character stands by those states and lets the locked guns found so far drop from the shop ore.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SharedList.h"

namespace md {

class ContentManager : public Component {
    MD_COMPONENT(ContentManager, Component)
    static Ref<ContentManager> instance;

    SharedIntList unlockedChars;
    // The camp's character stands by character index; the camp's select manager hands them over.
    std::vector<Ref<GameObject>> charSelectors;

    static constexpr const char* kShopGunOre = "prefabs/Breakable/Ores/Shop Ores/Shop Gun Ore";

    static void describe(ClassBuilder<ContentManager>& b);
    // Registers and takes the profile's lists; the profile's creation hook has read them from
    // the save file by then.
    void Start() override;
    // In the camp: each stand shown by its character's state (found: shown, unlocked: also
    // selectable; the Bunny's always selectable), and every locked gun pickup whose gun is found
    // added once to the shop ore's rare or legendary pool. Anywhere else it does nothing.
    void CampStart();
    // The shop ore's pools take the found locked guns; copies made later drop them.
    static void addFoundGunsToShopOre();

    // Records a gun as found in the profile (`unlockedGuns[gunCode]` = 1) and saves it. A code
    // outside the profile's list records nothing.
    static void saveGun(int gunCode);
    // Whether the profile has the gun as found.
    static bool gunFound(int gunCode);
    // A character found (its stand shows) or unlocked (it can be played), saved at once. The
    // states only grow: finding a character already unlocked leaves it unlocked. A code outside
    // the list changes nothing.
    void saveCharacter1(int charCode);
    void saveCharacter2(int charCode);

    static constexpr int kCharFound = 1, kCharUnlocked = 2;

  private:
    void raiseCharacter(int charCode, int state);
};

}  // namespace md
