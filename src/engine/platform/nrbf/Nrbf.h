#pragma once
// Reader and writer for one [MS-NRBF] record of a fixed shape: a class from one library whose
// members are Int32, Double, String or the generic list of Int32. The reader is strict: it takes
// exactly the streams a real runtime writes for such a record and refuses everything else with
// one line of explanation. The writer lays the record out byte for byte as that runtime does
// (ids, deferred lists and arrays, the single empty-string object).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/List.h"

namespace md::nrbf {

// Neither side handles a stream larger than this.
inline constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

// The order matches the alternatives of Value.
enum class MemberType { Int32, Double, String, Int32List };

struct Member {
    std::string name;
    MemberType type;
};

struct Schema {
    std::string libraryName;  // the BinaryLibrary name, e.g. "Lib, Version=1.0.0.0, ..."
    std::string className;
    std::vector<Member> members;  // in stream order
};

using IntList = List<std::int32_t>;
// One member's value; the alternative's index is the member's MemberType. An empty optional is
// a null reference.
using Value =
    std::variant<std::int32_t, double, std::optional<std::string>, std::optional<IntList>>;

struct Record {
    std::vector<Value> values;  // one per schema member, in the schema's order
    // Reference identity: sameAs[i] is the index of an earlier member whose object member i is
    // (a list or string written once and referenced twice), -1 where a member has its own object.
    // Either empty (nothing shared) or one entry per member.
    std::vector<int> sameAs;
};

// A record of the schema with every number 0 and every reference null.
Record emptyRecord(const Schema& schema);

// The variant alternative a member of this type holds.
bool holds(const Value& value, MemberType type);

// Reads one record. Nothing is returned unless the whole stream is valid; on failure *error
// gets one line saying what is wrong and where.
std::optional<Record> read(const Schema& schema, std::string_view bytes,
                           std::string* error = nullptr);

// Serialises the record. Fails (with a reason) when the values do not fit the schema, a
// sameAs entry joins members that cannot be one object, a string is not valid UTF-8, or the
// stream would exceed kMaxFileBytes.
std::optional<std::string> write(const Schema& schema, const Record& record,
                                 std::string* error = nullptr);

}  // namespace md::nrbf
