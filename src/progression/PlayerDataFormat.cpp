/*
 * Defines the member layout of the saved record and translates such a record to readable JSON and
 * back. The writer appends text by hand, choosing the form from the type each value holds, while
 * the reader parses the whole text first and then checks it strictly against the schema: exact
 * member names, types and ranges. Reading stops at the first problem and yields a message instead
 * of a partial record. The small append functions and JsonReader mirror each other, so a change to
 * how one writes a value needs the matching change in the other.
 */
#include "progression/PlayerDataFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/JsonParse.h"

namespace md {

// The position of a row matters as much as its name: row i must describe the same field, with the
// same type, as entry i of kMembers in PlayerData.cpp. The names also serve as the JSON keys. The
// object is built on the first call and lives until the program ends, so callers may keep the
// reference.
const nrbf::Schema& playerDataSchema() {
    using T = nrbf::MemberType;
    static const nrbf::Schema schema{
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
        "PlayerData",
        {
            {"charExp", T::Int32List},
            {"Levels", T::Int32List},
            {"maxExp", T::Int32List},
            {"gems", T::Int32},
            {"keys", T::Int32},
            {"parts", T::Int32},
            {"buys", T::Int32},
            {"storyDone", T::Int32},
            {"tutorialDone", T::Int32},
            {"gunCodes", T::Int32List},
            {"charCodes", T::Int32List},
            {"bunnyTrait", T::Int32List},
            {"moleTrait", T::Int32List},
            {"raccTrait", T::Int32List},
            {"cptTrait", T::Int32List},
            {"foxTrait", T::Int32List},
            {"rangerTrait", T::Int32List},
            {"coyoteTrait", T::Int32List},
            {"bunnySkin", T::Int32List},
            {"moleSkin", T::Int32List},
            {"raccSkin", T::Int32List},
            {"cptSkin", T::Int32List},
            {"skinCodes", T::Int32List},
            {"vendingTime1", T::String},
            {"vendingTime2", T::String},
            {"vendingTime3", T::String},
            {"storeItemTime1", T::String},
            {"timeRecord", T::Double},
        }};
    return schema;
}

namespace {

using Json = nlohmann::ordered_json;

// JSON has no literals for these values, so they travel as strings; writer and reader both use
// these constants.
constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";

void appendDouble(std::string& out, double v) {
    if (std::isnan(v)) {
        out += '"';
        out += kNaN;
        out += '"';
        return;
    }
    if (std::isinf(v)) {
        out += '"';
        out += v > 0 ? kInfinity : kMinusInfinity;
        out += '"';
        return;
    }
    // "-0" would read back as the integer 0 and lose its sign.
    if (v == 0 && std::signbit(v)) {
        out += "-0.0";
        return;
    }
    // Without a precision argument, to_chars gives the shortest text that reads back as the same
    // double, which fits well within 32 characters. A whole value such as 5.0 comes out as "5",
    // which is why JsonReader::number also accepts integers.
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, end);
}

void appendInt(std::string& out, std::int32_t v) {
    char buf[16];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, end);
}

// The library does the quoting and escaping. Text beyond ASCII is kept as it is, and invalid UTF-8
// turns into the replacement character, since the default handler would throw.
void appendString(std::string& out, const std::string& text) {
    out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Writes the complete backing store, including the slots past size, so that capacity and leftover
// contents survive a round trip. A list of capacity 4 holding 7 and 9 at version 2 could give
// {"capacity": 4, "size": 2, "version": 2, "items": [7, 9, 0, 0]}.
void appendList(std::string& out, const nrbf::IntList& list) {
    out += "{\"capacity\": ";
    out += std::to_string(list.capacity());
    out += ", \"size\": ";
    out += std::to_string(list.size());
    out += ", \"version\": ";
    appendInt(out, list.version());
    out += ", \"items\": [";
    bool first = true;
    for (std::int32_t v : list.backingItems()) {
        if (!first) out += ", ";
        first = false;
        appendInt(out, v);
    }
    out += "]}";
}

// ---- reading ----------------------------------------------------------------------------------

class JsonReader {
  public:
    std::string error;

    // Keeps the first message, and returns false so that a check can report and leave in one
    // statement.
    bool fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }

    // Describes a found value for an error message. Strings, objects and arrays are named by kind
    // only, which keeps the message short; numbers are printed in full.
    static std::string shown(const Json& v) {
        switch (v.type()) {
            case Json::value_t::string:
                return "a string";
            case Json::value_t::object:
                return "an object";
            case Json::value_t::array:
                return "an array";
            case Json::value_t::null:
                return "null";
            case Json::value_t::boolean:
                return v.get<bool>() ? "true" : "false";
            default:
                return v.dump();
        }
    }

    bool int32(const Json& v, const std::string& where, std::int32_t& out) {
        constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
        // The unsigned case has to come first because the library's is_number_integer is true for
        // unsigned values too. Comparing as uint64 keeps a huge value from wrapping to a negative
        // one: 2147483647 passes, 2147483648 is refused. A number written with a fraction, even
        // 3.0, reaches neither branch and is rejected.
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(hi)) {
                return fail(where + ": " + v.dump() + " is outside the Int32 range");
            }
            out = static_cast<std::int32_t>(u);
            return true;
        }
        if (v.is_number_integer()) {
            auto s = v.get<std::int64_t>();
            if (s < lo || s > hi) {
                return fail(where + ": " + v.dump() + " is outside the Int32 range");
            }
            out = static_cast<std::int32_t>(s);
            return true;
        }
        return fail(where + ": expected an Int32, found " + shown(v));
    }

    bool number(const Json& v, const std::string& where, double& out) {
        if (v.is_number_float()) {
            out = v.get<double>();
            return true;
        }
        // Integers are converted, so one beyond 2^53 may be rounded to the nearest double.
        if (v.is_number_unsigned()) {
            out = static_cast<double>(v.get<std::uint64_t>());
            return true;
        }
        if (v.is_number_integer()) {
            out = static_cast<double>(v.get<std::int64_t>());
            return true;
        }
        // The spelling must match exactly, including case; other strings leave out untouched and
        // fall through to the error.
        if (v.is_string()) {
            const auto& s = v.get_ref<const std::string&>();
            if (s == kNaN) out = std::numeric_limits<double>::quiet_NaN();
            if (s == kInfinity) out = std::numeric_limits<double>::infinity();
            if (s == kMinusInfinity) out = -std::numeric_limits<double>::infinity();
            if (s == kNaN || s == kInfinity || s == kMinusInfinity) return true;
        }
        return fail(where +
                    ": expected a number (or \"NaN\", \"Infinity\", \"-Infinity\"), found " +
                    shown(v));
    }

    // Null is a valid value and means no list object, unlike an object with size 0. On failure out
    // keeps its previous value.
    bool list(const Json& v, const std::string& where, std::optional<nrbf::IntList>& out) {
        if (v.is_null()) {
            out.reset();
            return true;
        }
        if (!v.is_object()) {
            return fail(where + ": expected null or {\"capacity\", \"size\", \"version\", " +
                        "\"items\"}, found " + shown(v));
        }
        static const char* const keys[] = {"capacity", "size", "version", "items"};
        for (const auto& [key, unused] : v.items()) {
            bool known = false;
            for (const char* k : keys) known = known || key == k;
            if (!known) return fail(where + ": unknown key \"" + key + "\"");
        }
        // Together with the loop above this demands exactly the four keys. It must precede the
        // v[...] lookups below, because indexing a const JSON object with an absent key is
        // undefined in the library.
        for (const char* k : keys) {
            if (!v.contains(k)) return fail(where + ": missing \"" + k + "\"");
        }
        std::int32_t capacity, size, version;
        if (!int32(v["capacity"], where + ".capacity", capacity) ||
            !int32(v["size"], where + ".size", size) ||
            !int32(v["version"], where + ".version", version)) {
            return false;
        }
        if (capacity < 0)
            return fail(where + ".capacity: " + std::to_string(capacity) + " is negative");
        if (size < 0) return fail(where + ".size: " + std::to_string(size) + " is negative");
        if (size > capacity) {
            return fail(where + ": size " + std::to_string(size) + " is larger than capacity " +
                        std::to_string(capacity));
        }
        const Json& items = v["items"];
        if (!items.is_array())
            return fail(where + ".items: expected an array, found " + shown(items));
        // The negative check on capacity has to come before this cast, or -1 would turn into an
        // enormous count. The array covers the full capacity: capacity 4 with size 2 still needs
        // four entries.
        if (items.size() != static_cast<std::size_t>(capacity)) {
            return fail(where + ".items: " + std::to_string(items.size()) +
                        " entries; capacity is " + std::to_string(capacity) +
                        " (the items past size are written too)");
        }
        // Sized from the array actually present, so a large capacity figure alone cannot cause a
        // large allocation.
        std::vector<std::int32_t> backing(items.size());
        for (std::size_t k = 0; k < items.size(); ++k) {
            if (!int32(items[k], where + ".items[" + std::to_string(k) + "]", backing[k])) {
                return false;
            }
        }
        out.emplace(std::move(backing), static_cast<std::size_t>(size), version);
        return true;
    }
};

}  // namespace

// Writes the members in schema order, one per line. The sameAs table is not consulted, so a list
// shared by two members is written in full under both.
std::string playerDataToJson(const nrbf::Record& record) {
    const auto& members = playerDataSchema().members;
    std::string out = "{\n";
    for (std::size_t i = 0; i < members.size() && i < record.values.size(); ++i) {
        out += "  ";
        appendString(out, members[i].name);
        out += ": ";
        std::visit(
            [&out](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::int32_t>) {
                    appendInt(out, v);
                } else if constexpr (std::is_same_v<V, double>) {
                    appendDouble(out, v);
                } else if constexpr (std::is_same_v<V, std::optional<std::string>>) {
                    if (v)
                        appendString(out, *v);
                    else
                        out += "null";
                } else {
                    // An absent list becomes null, which JsonReader::list turns back into an empty
                    // optional.
                    if (v)
                        appendList(out, *v);
                    else
                        out += "null";
                }
            },
            record.values[i]);
        out += i + 1 < members.size() ? ",\n" : "\n";
    }
    out += "}\n";
    return out;
}

// Checks run from the outside in: syntax, the root object, unknown names, then the members in
// schema order. Members are looked up by name, so their order in the text is free, but every one
// must be present, even if null.
std::optional<nrbf::Record> playerDataFromJson(std::string_view json, std::string* error) {
    const nrbf::Schema& schema = playerDataSchema();
    JsonReader r;
    auto done = [&]() -> std::optional<nrbf::Record> {
        if (error) *error = r.error;
        return std::nullopt;
    };

    // The library keeps the last of two equal keys without a word; a hand-edited file with a
    // member twice is far more likely a mistake than a wish, so it is refused.
    JsonParseOptions options;
    options.rejectDuplicateKeys = true;
    Json root;
    std::string why;
    if (!parseJson(json, root, why, options)) {
        r.fail("not valid JSON: " + why);
        return done();
    }
    if (!root.is_object()) {
        r.fail("expected one JSON object with the " + std::to_string(schema.members.size()) + " " +
               schema.className + " members, found " + JsonReader::shown(root));
        return done();
    }
    // Done before the search for missing members so that a misspelled name is reported as it was
    // typed: "gem" gives unknown member "gem" rather than missing member "gems".
    for (const auto& [key, unused] : root.items()) {
        bool known = false;
        for (const auto& m : schema.members) known = known || m.name == key;
        if (!known) {
            r.fail("unknown member \"" + key + "\"");
            return done();
        }
    }

    nrbf::Record record = nrbf::emptyRecord(schema);
    for (std::size_t i = 0; i < schema.members.size(); ++i) {
        const nrbf::Member& m = schema.members[i];
        auto it = root.find(m.name);
        if (it == root.end()) {
            r.fail("missing member \"" + m.name + "\"");
            return done();
        }
        const Json& v = *it;
        bool ok = true;
        switch (m.type) {
            case nrbf::MemberType::Int32: {
                std::int32_t n = 0;
                ok = r.int32(v, m.name, n);
                record.values[i] = n;
                break;
            }
            case nrbf::MemberType::Double: {
                double d = 0;
                ok = r.number(v, m.name, d);
                record.values[i] = d;
                break;
            }
            case nrbf::MemberType::String:
                // For null nothing is assigned and the value from emptyRecord stays in place.
                if (v.is_string()) {
                    record.values[i] = std::optional<std::string>(v.get<std::string>());
                } else if (!v.is_null()) {
                    ok = r.fail(m.name + ": expected a string or null, found " +
                                JsonReader::shown(v));
                }
                break;
            case nrbf::MemberType::Int32List:
                // The list is read directly into the record, so emptyRecord must already have put
                // the list alternative at this position; std::get would throw otherwise.
                ok = r.list(v, m.name, std::get<std::optional<nrbf::IntList>>(record.values[i]));
                break;
        }
        if (!ok) return done();
    }
    return record;
}

}  // namespace md
