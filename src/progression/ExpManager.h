#pragma once
// Experience and character levels. Each playable character has its own total, level and
// requirement in the profile; this manager works on the profile's very lists, so a change made
// here is already what CharTracker::SavePlayer writes. Kills, bosses, rounds and the combo hand
// their base points to CollectExp, which scales them by the experience bonus and a worn skin and
// adds them to the active character. The frame update levels the character up, one level per
// frame, carrying the surplus; each level adds one percent to the player's damage bonus and 1000
// to the next requirement. The Fox gathers experience without levels.
#include "engine/core/GameObject.h"
#include "engine/core/SharedList.h"

namespace md {

class ExpManager : public Component {
    MD_COMPONENT(ExpManager, Component)
    static Ref<ExpManager> instance;

    SharedIntList charExp;  // collected towards the next level, per character
    SharedIntList Levels;   // per character
    SharedIntList maxExp;   // required for the next level, per character
    float Seconds = 0;      // 3 after each gain, counted down
    int maxLvl = 0;         // the level cap (designer value)

    static void describe(ClassBuilder<ExpManager>& b);
    void Start() override;
    void Update() override;

    void CollectExp(int expPoints);
    // Adds the scaled points to one character and refreshes the HUD; 0 points only refreshes it
    // and resets the damage bonus to the level's.
    void ApplyExp(int expPoints, int charNum);
    void LevelUp(int charNum, int expLeft);
    // The player's damage bonus becomes the active character's level bonus again.
    void RefreshLevelBonus();

    // The points a gain of expPoints adds once the experience bonus and a worn skin are counted;
    // what a caller shows as the amount gained.
    static int ScaledExp(int expPoints);

  private:
    // The list entry, or nothing when the list is absent or too short for the character.
    bool hasCharacter(int c) const;
    void showProgress(int c);
};

}  // namespace md
