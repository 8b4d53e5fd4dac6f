#pragma once
// The gun vending machines' draw: the gun pickup templates sorted by rarity, and a gun chosen by
// a roll in [0, 100) from the regular or the premium odds.
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

struct GunRarityLists {
    std::vector<Ref<GameObject>> common, uncommon, unique, legend;  // unique: the rare guns

    // Sorts each template by its pickup's first rarity flag (Uncommon, Rare, Legend; none =
    // common). A template already in a list is not added again, so the fill can be retried.
    void add(const std::vector<Ref<GameObject>>& gunPickups);
    bool empty() const;
};

// Sorts the pickup manager's gun pickups into a machine's four lists (its own fields, kept between
// tries); false, with the lists untouched, while the profile has no found guns yet or there is no
// pickup manager.
bool fillGunLists(std::vector<Ref<GameObject>>& common, std::vector<Ref<GameObject>>& uncommon,
                  std::vector<Ref<GameObject>>& unique, std::vector<Ref<GameObject>>& legend);

// The list the odds give for roll r: regular 60-99 common, 30-59 uncommon, 10-29 rare, 0-9
// legendary; premium 30-99 rare, 0-29 legendary. When that list is empty the draw falls back,
// so that a sale never lands on nothing while some gun exists: regular rare and legendary rolls
// to the uncommon list first, then any roll to uncommon, common, rare and legendary in turn.
const std::vector<Ref<GameObject>>* gunListFor(const GunRarityLists& lists, int r, bool premium);

// A random gun from that list (uniform over its entries); nullptr when every list is empty.
GameObject* drawGun(const GunRarityLists& lists, int r, bool premium);

}  // namespace md
