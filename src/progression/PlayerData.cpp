/*
 * Converts a PlayerData to and from the serializer's generic record, where a member is a variant
 * value at a fixed position. One table of member pointers drives both directions: toRecord walks
 * it to copy fields out, and fromRecord walks it to check the incoming values and copy them in, so
 * the two share a single order. List identity travels beside the values in the record's sameAs
 * table, whose entries name an earlier member holding the same list object, or -1. When saving,
 * the constructor first fills the fields from a CharTracker, then toRecord runs.
 */
#include "progression/PlayerData.h"

#include <variant>

#include "progression/CharTracker.h"
#include "progression/PlayerDataFormat.h"

namespace md {
namespace {

using IntMember = int PlayerData::*;
using DoubleMember = double PlayerData::*;
using StringMember = std::optional<std::string> PlayerData::*;
using ListMember = SharedIntList PlayerData::*;
using MemberPtr = std::variant<IntMember, DoubleMember, StringMember, ListMember>;

// The record's members in file order; the alternative of each pointer matches the member's type
// in playerDataSchema() (index 0 Int32, 1 Double, 2 String, 3 list).
const MemberPtr kMembers[] = {
    &PlayerData::charExp,      &PlayerData::Levels,       &PlayerData::maxExp,
    &PlayerData::gems,         &PlayerData::keys,         &PlayerData::parts,
    &PlayerData::buys,         &PlayerData::storyDone,    &PlayerData::tutorialDone,
    &PlayerData::gunCodes,     &PlayerData::charCodes,    &PlayerData::bunnyTrait,
    &PlayerData::moleTrait,    &PlayerData::raccTrait,    &PlayerData::cptTrait,
    &PlayerData::foxTrait,     &PlayerData::rangerTrait,  &PlayerData::coyoteTrait,
    &PlayerData::bunnySkin,    &PlayerData::moleSkin,     &PlayerData::raccSkin,
    &PlayerData::cptSkin,      &PlayerData::skinCodes,    &PlayerData::vendingTime1,
    &PlayerData::vendingTime2, &PlayerData::vendingTime3, &PlayerData::storeItemTime1,
    &PlayerData::timeRecord,
};
// Follows kMembers by itself. The schema keeps its own member list, so fromRecord compares that
// size with this one at run time.
constexpr std::size_t kMemberCount = sizeof kMembers / sizeof kMembers[0];

}  // namespace

// foxTrait, rangerTrait, coyoteTrait and timeRecord are absent from the initializers and keep
// their class defaults, null lists and 0. Lists are shared here, not copied, so a later change to
// a profile list still shows in this object until toRecord copies the contents.
PlayerData::PlayerData(const CharTracker& progress)
    : charExp(progress.charExp),
      Levels(progress.Levels),
      maxExp(progress.maxExp),
      gems(progress.currentGems),
      keys(0),  // keys last one scene: the file never carries them
      parts(progress.currentParts),
      buys(progress.currentBuys),
      storyDone(progress.storyCode),
      tutorialDone(progress.tutorialCode),
      gunCodes(progress.unlockedGuns),
      charCodes(progress.unlockedChars),
      bunnyTrait(progress.bunnyTrait),
      moleTrait(progress.moleTrait),
      raccTrait(progress.raccTrait),
      cptTrait(progress.cptTrait),
      bunnySkin(progress.bunnySkin),
      moleSkin(progress.moleSkin),
      raccSkin(progress.raccSkin),
      cptSkin(progress.cptSkin),
      skinCodes(progress.skinCode),
      vendingTime1(progress.vendingTime1),
      vendingTime2(progress.vendingTime2),
      vendingTime3(progress.vendingTime3),
      storeItemTime1(progress.storeItemTime1) {}

nrbf::Record PlayerData::toRecord() const {
    // Stops the build when a row is added to or dropped from kMembers, as a reminder that the
    // schema and the file layout have to change with it.
    static_assert(kMemberCount == 28);
    nrbf::Record record;
    record.values.reserve(kMemberCount);
    record.sameAs.assign(kMemberCount, -1);
    bool shared = false;
    for (std::size_t i = 0; i < kMemberCount; ++i) {
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, IntMember>) {
                    record.values.emplace_back(static_cast<std::int32_t>(this->*member));
                } else if constexpr (std::is_same_v<M, DoubleMember>) {
                    record.values.emplace_back(this->*member);
                } else if constexpr (std::is_same_v<M, StringMember>) {
                    record.values.emplace_back(this->*member);
                } else {
                    // The record gets its own copy of the contents, and a null list becomes an
                    // empty optional, which keeps it distinct from a list with no items.
                    const SharedIntList& list = this->*member;
                    record.values.emplace_back(list ? std::optional<IntList>(*list)
                                                    : std::optional<IntList>());
                    // One list object behind two members is written once and referenced twice,
                    // as the profile holds it.
                    if (!list) return;
                    // Compares list objects, not contents: two equal but separate lists stay
                    // separate. The scan starts at 0 and stops at the first hit, so sharers point
                    // at the first holder. If members 18, 19 and 20 hold one list, sameAs[19] and
                    // sameAs[20] are both 18 and sameAs[18] stays -1.
                    for (std::size_t j = 0; j < i; ++j) {
                        auto* earlier = std::get_if<ListMember>(&kMembers[j]);
                        if (earlier && this->**earlier == list) {
                            record.sameAs[i] = static_cast<int>(j);
                            shared = true;
                            break;
                        }
                    }
                }
            },
            kMembers[i]);
    }
    // An empty table means no sharing at all; fromRecord accepts either that or one entry per
    // member.
    if (!shared) record.sameAs.clear();
    return record;
}

std::optional<PlayerData> PlayerData::fromRecord(const nrbf::Record& record, std::string* error) {
    const nrbf::Schema& schema = playerDataSchema();
    auto fail = [&](const std::string& why) -> std::optional<PlayerData> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (record.values.size() != kMemberCount || schema.members.size() != kMemberCount)
        return fail("the record has " + std::to_string(record.values.size()) + " members, not " +
                    std::to_string(kMemberCount));
    if (!record.sameAs.empty() && record.sameAs.size() != kMemberCount)
        return fail("the record's sharing table does not cover every member");
    PlayerData data;
    for (std::size_t i = 0; i < kMemberCount; ++i) {
        const nrbf::Value& value = record.values[i];
        // The second test compares variant alternatives, so Value and MemberPtr must list their
        // types in the same order. It also guarantees that the std::get calls below find the
        // alternative they ask for instead of throwing.
        if (!nrbf::holds(value, schema.members[i].type) ||
            static_cast<std::size_t>(value.index()) != kMembers[i].index())
            return fail("member " + schema.members[i].name + " has the wrong type");
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, IntMember>) {
                    data.*member = std::get<std::int32_t>(value);
                } else if constexpr (std::is_same_v<M, DoubleMember>) {
                    data.*member = std::get<double>(value);
                } else if constexpr (std::is_same_v<M, StringMember>) {
                    data.*member = std::get<std::optional<std::string>>(value);
                } else {
                    const auto& list = std::get<std::optional<IntList>>(value);
                    int same = record.sameAs.empty() ? -1 : record.sameAs[i];
                    // Only an index below i is followed, because that member has already been
                    // filled. With -1, a forward index or one naming a member that is not a list,
                    // this is null and the member gets a list of its own.
                    auto* earlier = same >= 0 && static_cast<std::size_t>(same) < i
                                        ? std::get_if<ListMember>(&kMembers[same])
                                        : nullptr;
                    // Copying the pointer restores the sharing, so a change through one member is
                    // seen through the other. The list stored in the record at this position is
                    // then not used.
                    if (earlier)
                        data.*member = data.**earlier;
                    else
                        data.*member = list ? std::make_shared<IntList>(*list) : nullptr;
                }
            },
            kMembers[i]);
    }
    return data;
}

}  // namespace md
