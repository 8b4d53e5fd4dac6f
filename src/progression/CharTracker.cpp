/*
 * Carries the player's profile between the save file and the running game. Awake keeps clones of
 * the starting lists and then loads the file, with restoreList padding short lists from those
 * clones. SavePlayer works the other way: it takes numbers from the level session, points the
 * profile at the managers' list objects and hands itself to SaveSystem. A session or manager that
 * is not alive is skipped, so the profile's own values stand. The lists are reached by index
 * through kLists, whose order the names and ListIndex share.
 */
#include "progression/CharTracker.h"

#include <map>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "progression/ContentManager.h"
#include "progression/ExpManager.h"
#include "progression/SaveSystem.h"
#include "progression/ShopItemTimer.h"
#include "progression/SkinManager.h"
#include "progression/TraitManager.h"
#include "progression/VendingMachine.h"
#include "progression/VendingMachine2.h"
#include "progression/VendingMachine3.h"
#include "run/LevelManager.h"

namespace md {

Ref<CharTracker> CharTracker::instance;

// Pointers to members let the copy constructor, describe, Awake and restoreList treat the lists
// uniformly. A new list needs an entry here, in kListNames and in ListIndex at the same position,
// and a higher kListCount.
SharedIntList CharTracker::*const CharTracker::kLists[kListCount] = {
    &CharTracker::unlockedGuns, &CharTracker::unlockedChars, &CharTracker::charExp,
    &CharTracker::Levels,       &CharTracker::maxExp,        &CharTracker::bunnyTrait,
    &CharTracker::moleTrait,    &CharTracker::raccTrait,     &CharTracker::cptTrait,
    &CharTracker::skinCode,     &CharTracker::bunnySkin,     &CharTracker::moleSkin,
    &CharTracker::raccSkin,     &CharTracker::cptSkin,
};
// Entry i names the list at kLists[i]. describe registers the fields under these names, so a
// swapped pair would bind a name to the wrong list.
const char* const CharTracker::kListNames[kListCount] = {
    "unlockedGuns", "unlockedChars", "charExp",  "Levels",    "maxExp",   "bunnyTrait", "moleTrait",
    "raccTrait",    "cptTrait",      "skinCode", "bunnySkin", "moleSkin", "raccSkin",   "cptSkin",
};

namespace {

// Must follow the order of kLists: LoadPlayer passes these values to restoreList, which uses them
// to pick both the field and its new-player list.
enum ListIndex {
    kUnlockedGuns,
    kUnlockedChars,
    kCharExp,
    kLevels,
    kMaxExp,
    kBunnyTrait,
    kMoleTrait,
    kRaccTrait,
    kCptTrait,
    kSkinCode,
    kBunnySkin,
    kMoleSkin,
    kRaccSkin,
    kCptSkin,
};

// A manager's list becomes the profile's; a manager that has no list (not set up yet) leaves
// the profile's as it is rather than dropping it from the file.
void take(SharedIntList& profileList, const SharedIntList& managerList) {
    // This shares the manager's list object instead of copying it, so later changes by the manager
    // show in the profile too.
    if (managerList) profileList = managerList;
}

}  // namespace

CharTracker::CharTracker(const CharTracker& other)
    : Component(other),
      currentHealth(other.currentHealth),
      maxHealth(other.maxHealth),
      currentCoins(other.currentCoins),
      currentGems(other.currentGems),
      currentKeys(other.currentKeys),
      currentParts(other.currentParts),
      currentBuys(other.currentBuys),
      tutorialCode(other.tutorialCode),
      storyCode(other.storyCode),
      vendingTime1(other.vendingTime1),
      vendingTime2(other.vendingTime2),
      vendingTime3(other.vendingTime3),
      storeItemTime1(other.storeItemTime1),
      storeItems(other.storeItems) {
    // Lists that are one object in the original stay one object in the copy.
    std::map<const IntList*, SharedIntList> copies;
    // The map goes from a source list to its clone. If two fields share one list, the first makes
    // the clone and the second finds it there. A null list is skipped and stays null in the copy.
    // The new-player lists are not copied, since Awake fills them from the copy's own lists.
    for (auto member : kLists) {
        const SharedIntList& list = other.*member;
        if (!list) continue;
        SharedIntList& copy = copies[list.get()];
        if (!copy) copy = cloneList(list);
        this->*member = copy;
    }
}

void CharTracker::describe(ClassBuilder<CharTracker>& b) {
    for (int i = 0; i < kListCount; ++i) b.field(kListNames[i], kLists[i]);
    b.field("currentHealth", &CharTracker::currentHealth)
        .field("maxHealth", &CharTracker::maxHealth)
        .field("currentCoins", &CharTracker::currentCoins)
        .field("currentGems", &CharTracker::currentGems)
        .field("currentKeys", &CharTracker::currentKeys)
        .field("currentParts", &CharTracker::currentParts)
        .field("currentBuys", &CharTracker::currentBuys)
        .field("tutorialCode", &CharTracker::tutorialCode)
        .field("storyCode", &CharTracker::storyCode)
        .field("vendingTime1", &CharTracker::vendingTime1)
        .field("vendingTime2", &CharTracker::vendingTime2)
        .field("vendingTime3", &CharTracker::vendingTime3)
        .field("storeItemTime1", &CharTracker::storeItemTime1)
        .field("storeItems", &CharTracker::storeItems)
        .op("SavePlayer", &CharTracker::SavePlayer)
        .op("LoadPlayer", &CharTracker::LoadPlayer);
}

void CharTracker::Awake() {
    instance = this;
    // Must come before LoadPlayer, which replaces the fields with the file's lists. Clones are
    // needed because the originals may be shared and changed later, which would spoil the padding
    // values.
    for (int i = 0; i < kListCount; ++i) newPlayerLists_[i] = cloneList(this->*kLists[i]);
    // No file yet is a new player; the first save writes it.
    if (SaveSystem::fileExists()) LoadPlayer();
}

void CharTracker::SavePlayer() {
    // Without a session, the counters and flags keep the values they were loaded with or last
    // given. Health and coins are not gathered here.
    LevelManager* session = LevelManager::instance.get();
    if (session) {
        currentGems = session->currentGems;
        currentKeys = session->currentKeys;
        currentParts = session->currentParts;
        currentBuys = session->currentBuys;
        tutorialCode = session->tutorialCode;
        storyCode = session->storyCode;
    }
    if (ContentManager* content = ContentManager::instance.get())
        take(unlockedChars, content->unlockedChars);
    if (ExpManager* exp = ExpManager::instance.get()) {
        take(charExp, exp->charExp);
        take(Levels, exp->Levels);
        take(maxExp, exp->maxExp);
    }
    if (TraitManager* traits = TraitManager::instance.get()) {
        take(bunnyTrait, traits->Bunny);
        take(moleTrait, traits->Mole);
        take(raccTrait, traits->Raccoon);
        take(cptTrait, traits->Captain);
    }
    if (SkinManager* skins = SkinManager::instance.get()) {
        take(bunnySkin, skins->Bunny);
        take(moleSkin, skins->Mole);
        take(raccSkin, skins->Raccoon);
        take(cptSkin, skins->Captain);
        take(skinCode, skins->skinCode);
    }
    // The machines and the timed store item only exist in the camp; elsewhere the profile keeps
    // the times it has.
    if (session && session->isCamp) {
        if (VendingMachine* m = VendingMachine::instance.get()) vendingTime1 = m->lastVendTime;
        if (VendingMachine2* m = VendingMachine2::instance.get()) vendingTime2 = m->lastVendTime;
        if (VendingMachine3* m = VendingMachine3::instance.get()) vendingTime3 = m->lastVendTime;
        // Both an empty item list and a dead first reference end up as null here, and
        // storeItemTime1 then keeps its earlier value.
        GameObject* item = storeItems.empty() ? nullptr : storeItems[0].get();
        if (ShopItemTimer* timer = item ? item->GetComponent<ShopItemTimer>() : nullptr)
            storeItemTime1 = timer->lastBuyTime;
    }
    // Comes last so that the request sees everything gathered above.
    SaveSystem::RequestSave(*this);
}

void CharTracker::LoadPlayer() {
    std::optional<PlayerData> data = SaveSystem::LoadPlayer();
    // Nothing has been assigned yet at this point, so a failed read leaves the profile exactly as
    // it was.
    if (!data) return;
    currentGems = data->gems;
    currentKeys = data->keys;
    currentParts = data->parts;
    currentBuys = data->buys;
    restoreList(kUnlockedGuns, data->gunCodes);
    tutorialCode = data->tutorialDone;
    restoreList(kUnlockedChars, data->charCodes);
    restoreList(kCharExp, data->charExp);
    restoreList(kLevels, data->Levels);
    restoreList(kMaxExp, data->maxExp);
    storyCode = data->storyDone;
    restoreList(kBunnyTrait, data->bunnyTrait);
    restoreList(kMoleTrait, data->moleTrait);
    restoreList(kRaccTrait, data->raccTrait);
    restoreList(kCptTrait, data->cptTrait);
    restoreList(kBunnySkin, data->bunnySkin);
    restoreList(kMoleSkin, data->moleSkin);
    restoreList(kRaccSkin, data->raccSkin);
    restoreList(kCptSkin, data->cptSkin);
    restoreList(kSkinCode, data->skinCodes);
    // Unlike a missing list, which leaves its field alone, a time missing from the file overwrites
    // what the profile held with an empty string.
    vendingTime1 = data->vendingTime1.value_or("");
    vendingTime2 = data->vendingTime2.value_or("");
    vendingTime3 = data->vendingTime3.value_or("");
    storeItemTime1 = data->storeItemTime1.value_or("");
}

// Other parts of the game read these lists at fixed indices (a character, a gun, a trait slot),
// so a list from the file never ends up shorter than the new player's: an absent list keeps the
// new-player list, a short one gets the new player's entries past its end. Entries the file has
// are kept as they are.
void CharTracker::restoreList(int index, const SharedIntList& stored) {
    if (!stored) return;
    const SharedIntList& fresh = newPlayerLists_[index];
    // With 3 stored entries and 5 new-player ones, the loop appends entries 3 and 4 and leaves 0
    // to 2 as the file had them. A stored list that is as long or longer passes through unchanged.
    if (fresh && stored->size() < fresh->size()) {
        Log::info(std::string("Profile list ") + kListNames[index] + " has " +
                  std::to_string(stored->size()) + " entries; the new player's " +
                  std::to_string(fresh->size()) + " fill the rest");
        for (std::size_t i = stored->size(); i < fresh->size(); ++i) stored->add((*fresh)[i]);
    }
    // The field now points at the list read from the file. The list object it held before is not
    // modified, so anyone still holding that one does not see the restored values.
    this->*kLists[index] = stored;
}

MD_REGISTER_COMPONENT(CharTracker)

}  // namespace md
