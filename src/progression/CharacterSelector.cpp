#include "progression/CharacterSelector.h"

#include <algorithm>

#include "allies/CompanionController.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerController.h"
#include "progression/CharTracker.h"
#include "progression/CharacterSelectManager.h"
#include "progression/Locker.h"
#include "ui/Hud.h"
#include "weapons/Gun.h"

namespace md {

Ref<CharacterSelector> CharacterSelector::instance;

namespace {

constexpr Color kLockedTint{0.35f, 0.32f, 0.4f, 1};

// Every stand alive, so that the interact button can find the one the player stands at.
std::vector<Ref<CharacterSelector>>& stands() {
    static std::vector<Ref<CharacterSelector>> all;
    return all;
}

float distanceToPlayer(const CharacterSelector& stand) {
    PlayerController* p = PlayerController::instance.get();
    if (!p) return 1e9f;
    Vec3 a = stand.transform().position(), b = p->transform().position();
    a.z = b.z = 0;
    return math::distance(a, b);
}

// The hero's object makes way for a copy of `original` at the same place. The profile rides on
// the hero, so it moves to the new one first: destroying it with the old hero would lose every
// change made since the last save and leave the run without a profile.
PlayerController* replacePlayer(PlayerController* original, float rotationDeg) {
    PlayerController* old = PlayerController::instance.get();
    if (!original) return nullptr;
    const Vec3 at = old ? old->transform().position() : Vec3{};
    PlayerController* hero = Instantiate(original, at, rotationDeg);
    if (!hero) return nullptr;
    PlayerController::instance = hero;
    if (old && old != hero) {
        if (CharTracker* profile = old->GetComponentInChildren<CharTracker>())
            profile->transform().SetParent(&hero->transform(), false);
        old->gameObject()->SetActive(false);
        Destroy(old->gameObject());
    }
    if (CharacterSelectManager* m = CharacterSelectManager::instance.get()) m->activePlayer = hero;
    return hero;
}

// The stand of the hero that was in play comes back; `next` is hidden while its hero plays.
void swapStands(CharacterSelector* next) {
    CharacterSelectManager* m = CharacterSelectManager::instance.get();
    SetActive(next ? next->gameObject() : nullptr, false);
    if (!m) return;
    if (CharacterSelector* previous = m->activeCharSelect.get(); previous && previous != next)
        previous->gameObject()->SetActive(true);
    m->activeCharSelect = next;
}

}  // namespace

void CharacterSelector::describe(ClassBuilder<CharacterSelector>& b) {
    b.field("canSelect", &CharacterSelector::canSelect)
        .field("isNear", &CharacterSelector::isNear)
        .field("message4", &CharacterSelector::message4)
        .field("switchText", &CharacterSelector::switchText)
        .field("messages", &CharacterSelector::messages)
        .field("playerToSpawn", &CharacterSelector::playerToSpawn)
        .field("companionToSpawn", &CharacterSelector::companionToSpawn)
        .field("isAvailable", &CharacterSelector::isAvailable)
        .field("isCompanion", &CharacterSelector::isCompanion)
        .field("change", &CharacterSelector::change)
        .field("change2", &CharacterSelector::change2)
        .field("orderedText", &CharacterSelector::orderedText)
        .field("textOrder", &CharacterSelector::textOrder);
}

void CharacterSelector::Awake() {
    stands().emplace_back(this);
}

void CharacterSelector::OnDestroy() {
    auto& all = stands();
    all.erase(
        std::remove_if(all.begin(), all.end(),
                       [this](const Ref<CharacterSelector>& s) { return !s || s.get() == this; }),
        all.end());
}

void CharacterSelector::Start() {
    instance = this;
    // The first visit shows the last line.
    textOrder = static_cast<int>(messages.size());
    // A hero found but not yet free to play stands in shadow.
    if (playerToSpawn && !isAvailable && !isCompanion)
        if (SpriteRenderer* look = GetComponent<SpriteRenderer>()) look->color = kLockedTint;
}

void CharacterSelector::Update() {
    if (isDialogue()) return;
    const float d = distanceToPlayer(*this);
    if (isCompanion)
        companionStand(d);
    else
        characterStand(d);
}

void CharacterSelector::showPrompts(bool shown) {
    SetActive(message4, shown);
    SetActive(switchText, shown);
}

void CharacterSelector::characterStand(float d) {
    CharacterSelectManager* m = CharacterSelectManager::instance.get();
    if (d < kReach && !(m && m->notNear)) {
        prompting_ = true;
        Hud::get().showInteract(true);
        showPrompts(true);
        if (m)
            if (CharacterSelector* active = m->activeCharSelect.get(); active && active != this)
                active->showPrompts(false);
        if (m && m->change) changeCharacter();
    } else if (prompting_ && d >= kReach) {
        // Only the stand whose prompts are up takes them down as the player walks off, so that
        // a stand nearby does not hide the interact button another zone (the locker) has shown.
        prompting_ = false;
        Hud::get().showInteract(false);
        showPrompts(false);
    }
}

void CharacterSelector::changeCharacter() {
    CharacterSelectManager* m = CharacterSelectManager::instance.get();
    PlayerController* old = PlayerController::instance.get();
    if (!m || !playerToSpawn) return;
    m->notNear = true;
    prompting_ = false;
    showPrompts(false);

    // The templates and ammunition of the guns carried over, read before the old hero goes.
    const std::vector<Gun*> carried = m->carriedGuns();
    std::vector<int> ammo;
    if (old) ammo = old->Ammo;

    PlayerController* hero =
        replacePlayer(playerToSpawn.get(), playerToSpawn->transform().rotation());
    if (!hero) return;
    for (std::size_t k = 0; k < carried.size(); ++k) {
        Gun* gun = TransferGuns(carried[k]);
        if (!gun) continue;
        // The new hero holds its own first gun; the others wait in their slots.
        gun->gameObject()->SetActive(false);
        const std::size_t slot = hero->availableGuns.size() - 1;
        // Its ammunition goes along with it.
        if (k + 1 < ammo.size()) {
            if (hero->Ammo.size() <= slot) hero->Ammo.resize(slot + 1, 0);
            hero->Ammo[slot] = ammo[k + 1];
        }
    }
    swapStands(this);
    m->change = false;
    canSelect = false;
    if (Locker* locker = Locker::instance.get()) {
        SetActive(locker->Message2, false);
        locker->CheckSkills();
    }
}

void CharacterSelector::companionStand(float d) {
    if (d < kReach) {
        prompting_ = true;
        Hud::get().showInteract(true);
        showPrompts(true);
        if (change2) callCompanion();
    } else if (prompting_) {
        prompting_ = false;
        Hud::get().showInteract(false);
        showPrompts(false);
    }
}

void CharacterSelector::callCompanion() {
    showPrompts(false);
    if (companionToSpawn)
        Instantiate(companionToSpawn.get(), transform().position(), transform().rotation());
    change2 = false;
    canSelect = false;
    prompting_ = false;
    Hud::get().showInteract(false);
    gameObject()->SetActive(false);
}

int CharacterSelector::randomLine(int a, int lineCount) {
    if (lineCount <= 0) return -1;
    if (lineCount > 3) return a <= 2 ? 0 : a <= 5 ? 1 : a <= 8 ? 2 : 3;
    if (lineCount == 3) return a <= 3 ? 0 : a <= 7 ? 1 : 2;
    // Fewer than three lines: the three bands would point past the list.
    return a * lineCount / 11;
}

void CharacterSelector::OnTriggerEnter2D(Collider2D* other) {
    if (!isDialogue() || !other || !other->gameObject()->CompareTag("Player")) return;
    const int count = static_cast<int>(messages.size());
    if (count == 0) return;
    int line = -1;
    if (orderedText)
        line = std::clamp(textOrder, 1, count) - 1;
    else
        line = randomLine(Random::Range(0, 11), count);
    SetActive(messages[static_cast<std::size_t>(line)], true);
}

void CharacterSelector::OnTriggerExit2D(Collider2D* other) {
    if (!isDialogue() || !other || !other->gameObject()->CompareTag("Player")) return;
    for (const Ref<GameObject>& line : messages) SetActive(line, false);
    if (orderedText && !messages.empty()) {
        --textOrder;
        if (textOrder < 1) textOrder = static_cast<int>(messages.size());
    }
}

PlayerController* CharacterSelector::SelectFromMenu(PlayerController* selectedPlayer,
                                                    CharacterSelector* CharSelector) {
    PlayerController* hero = replacePlayer(selectedPlayer, 0);
    if (!hero) return nullptr;
    swapStands(CharSelector);
    if (CharacterSelectManager* m = CharacterSelectManager::instance.get()) m->change = false;
    return hero;
}

Gun* CharacterSelector::TransferGuns(Gun* gun) {
    PlayerController* p = PlayerController::instance.get();
    GameObject* arm = p ? p->gunArm.get() : nullptr;
    if (!gun || !arm) return nullptr;
    GameObject* copy = Instantiate(gun->gameObject(), &arm->transform());
    if (!copy) return nullptr;
    // In the hand at the gun's own grip offset, as a gun picked up sits.
    copy->transform().setLocalPosition(gun->transform().localPosition());
    copy->transform().setLocalRotation(0);
    copy->transform().setLocalScale({1, 1, 1});
    Gun* given = copy->GetComponent<Gun>();
    if (given) p->availableGuns.emplace_back(given);
    return given;
}

namespace {

CharacterSelector* nearest(float range, bool (*kind)(const CharacterSelector&)) {
    CharacterSelector* best = nullptr;
    float bestDistance = range;
    for (const Ref<CharacterSelector>& s : stands()) {
        CharacterSelector* stand = s.get();
        if (!stand || !stand->gameObject()->activeInHierarchy() || !kind(*stand)) continue;
        const float d = distanceToPlayer(*stand);
        if (d < bestDistance) {
            best = stand;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

CharacterSelector* CharacterSelector::nearestCompanionStand(float range) {
    return nearest(range, [](const CharacterSelector& s) { return s.isCompanion; });
}

CharacterSelector* CharacterSelector::nearestCharacterStand(float range) {
    return nearest(range, [](const CharacterSelector& s) {
        return s.isAvailable && !s.isCompanion && bool(s.playerToSpawn);
    });
}

MD_REGISTER_COMPONENT(CharacterSelector)

}  // namespace md
