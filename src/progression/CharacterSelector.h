#pragma once
// A stand. Three kinds share the component:
// - a character stand (`isAvailable`) lets the player swap the hero in play for its character on
//   the spot, the extra guns going along; a found character's stand is shown but offers nothing;
// - a companion stand (`isCompanion`) calls its companion out once;
// - a dialogue stand (neither) shows one of its lines while the player stands in its trigger,
//   in order (from the last line back) or at random.
// The interact button asks for the change or the companion; the stand within reach answers.
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

class Collider2D;
class CompanionController;
class Gun;
class PlayerController;

class CharacterSelector : public Component {
    MD_COMPONENT(CharacterSelector, Component)
    static Ref<CharacterSelector> instance;  // the one that started last

    bool canSelect = true;
    bool isNear = false;
    Ref<GameObject> message4;  // prompts while the player stands within reach
    Ref<GameObject> switchText;
    std::vector<Ref<GameObject>> messages;  // a dialogue stand's lines
    Ref<PlayerController> playerToSpawn;
    Ref<CompanionController> companionToSpawn;
    bool isAvailable = false;
    bool isCompanion = false;
    bool change = false;
    bool change2 = false;  // a companion was asked for
    bool orderedText = false;
    int textOrder = 0;  // the next ordered line, counted from 1 at the first line

    // How close the player must stand to use a stand; walking out of it takes the prompts down.
    static constexpr float kReach = 2.0f;
    // The interact button's reach when it looks for a companion stand.
    static constexpr float kCompanionCallRange = 3.0f;

    static void describe(ClassBuilder<CharacterSelector>& b);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

    bool isDialogue() const { return !isAvailable && !isCompanion; }

    // Replaces the hero with a copy of `selectedPlayer` where the hero stands, without guns (the
    // selection screen's choice); `CharSelector` is the new hero's stand, hidden while it plays.
    static PlayerController* SelectFromMenu(PlayerController* selectedPlayer,
                                            CharacterSelector* CharSelector);
    // Gives the hero a copy of a gun template, in the gun arm, as its last gun.
    static Gun* TransferGuns(Gun* gun);

    // The shown stand nearest the player within `range`, of the companion kind or of the
    // selectable character kind; nullptr when there is none.
    static CharacterSelector* nearestCompanionStand(float range);
    static CharacterSelector* nearestCharacterStand(float range);

    // The line index a random draw a in [0, 11) picks among `lineCount` lines.
    static int randomLine(int a, int lineCount);

  private:
    bool prompting_ = false;  // the prompts and the interact button are up for this stand

    void characterStand(float distance);
    void companionStand(float distance);
    void showPrompts(bool shown);
    void changeCharacter();
    void callCompanion();
};

}  // namespace md
