// The vending machines' draw: templates sorted by rarity flag once each, the odds tables, and the
// fallbacks that keep a sale from landing on an empty list.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "progression/GunDraw.h"
#include "progression/GunPickup.h"
#include "support/EngineTest.h"

namespace md {
namespace {

// The draw is tested in two steps: sorting gun templates into four rarity lists, then picking a
// list from a number and the kind of machine. The templates are bare objects with a pickup and its
// rarity flags, so the tests need the engine but no scene. gunListFor is checked for its choice of
// list, and drawGun for the gun that comes out in the end.
class GunDrawTest : public test::EngineTest {
  protected:
    // A common gun is one with no flag set, so "common" simply matches none of the three
    // comparisons.
    Ref<GameObject> gun(const char* name, const char* rarity) {
        GameObject* o = Engine::get().createObject(name);
        GunPickup* g = o->AddComponent<GunPickup>();
        g->Uncommon = std::string(rarity) == "uncommon";
        g->Rare = std::string(rarity) == "rare";
        g->Legend = std::string(rarity) == "legend";
        return o;
    }
    // The list is recognised by its address, not its contents, and no list at all becomes "none".
    // What matches none of the first three is taken to be the legendary list.
    static std::string drawn(const GunRarityLists& l, int r, bool premium) {
        const auto* list = gunListFor(l, r, premium);
        if (!list) return "none";
        if (list == &l.common) return "common";
        if (list == &l.uncommon) return "uncommon";
        if (list == &l.unique) return "rare";
        return "legend";
    }
};

TEST_F(GunDrawTest, SortsByTheFirstFlagAndAddsEachTemplateOnce) {
    GunRarityLists l;
    std::vector<Ref<GameObject>> all{gun("A", "common"), gun("B", "uncommon"), gun("C", "rare"),
                                     gun("D", "legend")};
    // B now carries two flags. The legendary list must still end with one entry, D, and the
    // uncommon one with B.
    all[1]->GetComponent<GunPickup>()->Legend = true;  // Uncommon decides first
    l.add(all);
    l.add(all);  // a retried fill
    EXPECT_EQ(l.common.size(), 1u);
    EXPECT_EQ(l.uncommon.size(), 1u);
    EXPECT_EQ(l.unique.size(), 1u);
    EXPECT_EQ(l.legend.size(), 1u);
}

TEST_F(GunDrawTest, TheOddsAndTheirFallbacks) {
    // Each set lacks certain rarities, so a draw that aims at an empty list has to fall back to
    // another.
    GunRarityLists full, noLegend, noRare, onlyCommon, empty;
    full.add({gun("A", "common"), gun("B", "uncommon"), gun("C", "rare"), gun("D", "legend")});
    noLegend.add({gun("A", "common"), gun("B", "uncommon"), gun("C", "rare")});
    noRare.add({gun("A", "common"), gun("B", "uncommon"), gun("D", "legend")});
    onlyCommon.add({gun("A", "common")});
    struct Case {
        const GunRarityLists* lists;
        int r;
        bool premium;
        const char* list;
    };
    // The full set is tried on both sides of each edge: regular draws change at 60, 30 and 10,
    // premium ones at 30. A premium 10 without legendary guns goes to the uncommon list even
    // though a rare gun is there.
    for (const Case& c :
         {Case{&full, 99, false, "common"}, Case{&full, 60, false, "common"},
          Case{&full, 59, false, "uncommon"}, Case{&full, 30, false, "uncommon"},
          Case{&full, 29, false, "rare"}, Case{&full, 10, false, "rare"},
          Case{&full, 9, false, "legend"}, Case{&full, 0, false, "legend"},
          Case{&full, 30, true, "rare"}, Case{&full, 29, true, "legend"},
          // A regular draw of 5 without legendary guns gives an uncommon one.
          Case{&noLegend, 5, false, "uncommon"}, Case{&noRare, 20, false, "uncommon"},
          Case{&noLegend, 10, true, "uncommon"}, Case{&onlyCommon, 0, true, "common"},
          Case{&onlyCommon, 45, false, "common"}, Case{&empty, 70, false, "none"}}) {
        SCOPED_TRACE(testing::Message() << "r " << c.r << (c.premium ? " premium" : " regular"));
        EXPECT_EQ(drawn(*c.lists, c.r, c.premium), c.list);
    }
    EXPECT_EQ(drawGun(empty, 70, false), nullptr);
    // The list holds a single gun, so the random pick within it can have just one result.
    EXPECT_EQ(drawGun(onlyCommon, 5, true), onlyCommon.common[0].get());
}

}  // namespace
}  // namespace md
