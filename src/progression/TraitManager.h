#pragma once
// Traits: six permanent upgrades per main character (Bunny, Mole, Raccoon), taken at the camp's
// locker once the character's level allows. The trait lists are the profile's own (1 = taken),
// and the effects are never stored as stats: every new player object gets its taken traits added
// to the character's stats when it starts, and a trait taken in the camp acts at once.
#include "engine/core/GameObject.h"
#include "engine/core/SharedList.h"

namespace md {

class PlayerController;

class TraitManager : public Component {
    MD_COMPONENT(TraitManager, Component)
    static Ref<TraitManager> instance;

    Ref<PlayerController> Player;  // the character whose stats the traits change
    // Which character this is; only the first three have traits.
    bool isBunny = false, isMole = false, isRaccoon = false, isCaptain = false, isFox = false,
         isRanger = false, isCoyote = false;
    SharedIntList Bunny;
    SharedIntList Mole;
    SharedIntList Raccoon;
    SharedIntList Captain;  // kept for the profile; no trait of the Captain acts yet
    SharedIntList Fox, Ranger, Coyote;

    static constexpr int kTraitCount = 6;

    static void describe(ClassBuilder<TraitManager>& b);
    void Awake() override;
    void Start() override;

    // Trait `skillNumber` (1 to 6) of this character, once, as it is taken.
    void ApplyStat(int skillNumber);
    // The locker menu's confirmation: the trait acts, is marked taken and saved at once. A trait
    // already taken, or a number outside 1 to 6, changes nothing.
    void TakeTrait(int skillNumber);
    // The trait list of this character (empty for one without traits).
    const SharedIntList& traits() const;
    bool taken(int skillNumber) const;

  private:
    void takeProfileLists();
    // The effect of trait n on a fresh character at its start.
    void applyAtStart(int skillNumber);
};

}  // namespace md
