/*
 * Sorts gun pickup templates into four rarity lists and picks one of them by a roll. A machine
 * first fills its own lists through fillGunLists, which hands them to GunRarityLists::add for the
 * sorting. drawGun then lets gunListFor turn the roll into a list and takes a random entry of it.
 * The result is the template itself, not an instance, and it is null when the four lists are
 * empty.
 */
#include "progression/GunDraw.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "progression/CharTracker.h"
#include "progression/GunPickup.h"
#include "progression/PickupManager.h"

namespace md {

namespace {

void addOnce(std::vector<Ref<GameObject>>& list, GameObject* t) {
    for (const Ref<GameObject>& r : list)
        if (r.get() == t) return;
    list.emplace_back(t);
}

bool inAny(const GunRarityLists& l, GameObject* t) {
    for (const auto* list : {&l.common, &l.uncommon, &l.unique, &l.legend})
        for (const Ref<GameObject>& r : *list)
            if (r.get() == t) return true;
    return false;
}

}  // namespace

void GunRarityLists::add(const std::vector<Ref<GameObject>>& gunPickups) {
    for (const Ref<GameObject>& ref : gunPickups) {
        GameObject* t = ref.get();
        GunPickup* g = t ? t->GetComponent<GunPickup>() : nullptr;
        // The search covers the four lists, not just the one the flags point to, so a template
        // that already sits in another list stays where it is.
        if (!g || inAny(*this, t)) continue;
        if (g->Uncommon)
            addOnce(uncommon, t);
        else if (g->Rare)
            addOnce(unique, t);
        else if (g->Legend)
            addOnce(legend, t);
        else
            addOnce(common, t);
    }
}

bool GunRarityLists::empty() const {
    return common.empty() && uncommon.empty() && unique.empty() && legend.empty();
}

const std::vector<Ref<GameObject>>* gunListFor(const GunRarityLists& l, int r, bool premium) {
    const std::vector<Ref<GameObject>>* chosen;
    if (premium)
        chosen = r >= 30 ? &l.unique : &l.legend;
    else if (r >= 60)
        chosen = &l.common;
    else if (r >= 30)
        chosen = &l.uncommon;
    else if (r >= 10)
        chosen = l.unique.empty() ? &l.uncommon : &l.unique;
    else
        chosen = l.legend.empty() ? &l.uncommon : &l.legend;
    // The lists are tried again from the start of the fallback order. A regular roll of 5 with no
    // legendary and no uncommon guns chooses the empty uncommon list above, then the loop passes
    // it and returns the common one.
    if (!chosen->empty()) return chosen;
    for (const auto* list : {&l.uncommon, &l.common, &l.unique, &l.legend})
        if (!list->empty()) return list;
    return nullptr;
}

GameObject* drawGun(const GunRarityLists& lists, int r, bool premium) {
    const std::vector<Ref<GameObject>>* list = gunListFor(lists, r, premium);
    if (!list) return nullptr;
    // gunListFor never returns an empty list, so there is at least one entry. The index relies on
    // Range leaving out its upper bound: three entries need 0, 1 or 2.
    return (*list)[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list->size())))]
        .get();
}

bool fillGunLists(std::vector<Ref<GameObject>>& common, std::vector<Ref<GameObject>>& uncommon,
                  std::vector<Ref<GameObject>>& unique, std::vector<Ref<GameObject>>& legend) {
    CharTracker* profile = CharTracker::instance.get();
    PickupManager* pickups = PickupManager::instance.get();
    if (!profile || !profile->unlockedGuns || profile->unlockedGuns->size() == 0 || !pickups)
        return false;
    // Works on copies that include what the lists already hold, so add can recognise templates
    // from an earlier try; the results are moved back below.
    GunRarityLists l{common, uncommon, unique, legend};
    l.add(pickups->gunPickups);
    common = std::move(l.common);
    uncommon = std::move(l.uncommon);
    unique = std::move(l.unique);
    legend = std::move(l.legend);
    return true;
}

}  // namespace md
