// The writer follows the layout the runtime's formatter produces, so that our files and the
// runtime's are the same bytes:
// - header, the library, then the root with full member metadata;
// - numbers inline; each string inline as a new object the first time, as a reference after
//   (the runtime has one empty-string object, so every "" after the first is a reference);
// - every list is only referenced from the root and queued; the queued lists follow the root in
//   the order they were first referenced (the first with the list class metadata, the rest
//   reusing it), and their arrays follow all lists, in the same order;
// - ids come from one counter in order of first sight: root 1, library 2, then the root's lists
//   and strings as they come, then the arrays (see the loop below for the one twist).
#include <cstring>
#include <string>

#include "engine/platform/nrbf/Nrbf.h"
#include "engine/platform/nrbf/NrbfWire.h"

namespace md::nrbf {
namespace {

using namespace wire;

class Out {
  public:
    explicit Out(std::size_t reserve) { bytes_.reserve(reserve); }
    void u8(std::uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
    void i32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        char b[4] = {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                     static_cast<char>(u >> 24)};
        bytes_.append(b, 4);
    }
    void f64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        i32(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
        i32(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 32)));
    }
    void lps(std::string_view text) {
        std::size_t n = text.size();
        while (n >= 0x80) {
            u8(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        u8(static_cast<std::uint8_t>(n));
        bytes_.append(text);
    }
    void items(const std::vector<std::int32_t>& values) {
        std::size_t at = bytes_.size();
        bytes_.resize(at + 4 * values.size());
        char* p = bytes_.data() + at;
        for (std::int32_t v : values) {
            auto u = static_cast<std::uint32_t>(v);
            p[0] = static_cast<char>(u);
            p[1] = static_cast<char>(u >> 8);
            p[2] = static_cast<char>(u >> 16);
            p[3] = static_cast<char>(u >> 24);
            p += 4;
        }
    }
    std::string take() { return std::move(bytes_); }
    std::size_t size() const { return bytes_.size(); }

  private:
    std::string bytes_;
};

bool isReference(MemberType type) {
    return type == MemberType::String || type == MemberType::Int32List;
}

bool isNull(const Value& value) {
    if (auto* s = std::get_if<std::optional<std::string>>(&value)) return !s->has_value();
    if (auto* l = std::get_if<std::optional<IntList>>(&value)) return !l->has_value();
    return false;
}

const char* typeName(MemberType type) {
    switch (type) {
        case MemberType::Int32:
            return "Int32";
        case MemberType::Double:
            return "Double";
        case MemberType::String:
            return "String";
        case MemberType::Int32List:
            return "list of Int32";
    }
    return "?";
}

bool failWith(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Everything that could make the stream wrong is checked before a byte is written. Also sums up
// the bytes the strings and arrays will take, so an oversized record is refused before it is
// built.
bool check(const Schema& schema, const Record& record, std::size_t& payload, std::string* error) {
    const auto& members = schema.members;
    const std::string& cls = schema.className;
    if (record.values.size() != members.size()) {
        return failWith(error, "the record has " + std::to_string(record.values.size()) +
                                   " values; " + cls + " has " + std::to_string(members.size()) +
                                   " members");
    }
    if (!record.sameAs.empty() && record.sameAs.size() != members.size()) {
        return failWith(error, "the record's sharing table has " +
                                   std::to_string(record.sameAs.size()) + " entries; " + cls +
                                   " has " + std::to_string(members.size()) + " members");
    }
    payload = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Member& m = members[i];
        const Value& v = record.values[i];
        if (!holds(v, m.type)) {
            return failWith(error,
                            "member '" + m.name + "' holds no " + typeName(m.type) + " value");
        }
        int same = record.sameAs.empty() ? -1 : record.sameAs[i];
        if (same >= 0) {
            auto j = static_cast<std::size_t>(same);
            if (j >= i || members[j].type != m.type || !isReference(m.type) || isNull(v) ||
                isNull(record.values[j]) || !(record.values[j] == v)) {
                return failWith(error, "member '" + m.name +
                                           "' is marked as the same object as member " +
                                           std::to_string(same) + ", which it cannot be");
            }
            continue;
        }
        if (auto* s = std::get_if<std::optional<std::string>>(&v); s && *s) {
            if (!isValidUtf8(**s)) {
                return failWith(error, "member '" + m.name + "' is not valid UTF-8 text");
            }
            payload += (*s)->size();
        }
        if (auto* l = std::get_if<std::optional<IntList>>(&v); l && *l) {
            payload += 4 * (*l)->capacity();
        }
    }
    if (payload > kMaxFileBytes) {
        return failWith(error, "the record's lists and strings take " + std::to_string(payload) +
                                   " bytes; a save file is at most " +
                                   std::to_string(kMaxFileBytes));
    }
    return true;
}

void listLayout(Out& out) {
    out.lps(kListClass);
    out.i32(3);
    for (std::string_view name : kListMembers) out.lps(name);
    out.u8(kPrimitiveArray);
    out.u8(kPrimitive);
    out.u8(kPrimitive);
    out.u8(kPrimitiveInt32);
    out.u8(kPrimitiveInt32);
    out.u8(kPrimitiveInt32);
}

}  // namespace

std::optional<std::string> write(const Schema& schema, const Record& record, std::string* error) {
    std::size_t payload = 0;
    if (!check(schema, record, payload, error)) return std::nullopt;
    const auto& members = schema.members;

    Out out(payload + 512 + members.size() * (kListClass.size() + 40));
    out.u8(kSerializedStreamHeader);
    out.i32(kRootId);
    out.i32(-1);  // no remoting headers
    out.i32(1);
    out.i32(0);

    out.u8(kBinaryLibrary);
    out.i32(kLibraryId);
    out.lps(schema.libraryName);

    out.u8(kClassWithMembersAndTypes);
    out.i32(kRootId);
    out.lps(schema.className);
    out.i32(static_cast<std::int32_t>(members.size()));
    for (const Member& m : members) out.lps(m.name);
    for (const Member& m : members) out.u8(binaryTypeOf(m.type));
    for (const Member& m : members) {
        switch (m.type) {
            case MemberType::Int32:
                out.u8(kPrimitiveInt32);
                break;
            case MemberType::Double:
                out.u8(kPrimitiveDouble);
                break;
            case MemberType::String:
                break;
            case MemberType::Int32List:
                out.lps(kListClass);
                break;
        }
    }
    out.i32(kLibraryId);

    // Ids are handed out per lookup of a referenced object: a new object takes the next id,
    // and so does an object seen before (the number is used up) unless it is the very object
    // of the previous lookup. That is how the runtime's counter runs, and why a list shared by
    // two members that are not neighbours leaves a gap in the ids.
    std::int32_t nextId = kLibraryId + 1;
    std::vector<std::int32_t> ids(members.size(), 0);  // object id per member, 0 = none
    std::vector<std::size_t> owner(members.size());    // the member that first holds the object
    std::vector<std::size_t> queued;                   // members whose lists follow the root
    std::size_t previous = members.size();             // owner of the last object looked up
    std::size_t firstEmptyString = members.size();
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Value& v = record.values[i];
        const MemberType type = members[i].type;
        if (type == MemberType::Int32) {
            out.i32(std::get<std::int32_t>(v));
            continue;
        }
        if (type == MemberType::Double) {
            out.f64(std::get<double>(v));
            continue;
        }
        if (isNull(v)) {
            out.u8(kObjectNull);
            continue;
        }
        int same = record.sameAs.empty() ? -1 : record.sameAs[i];
        owner[i] = i;
        if (same >= 0) {
            owner[i] = owner[static_cast<std::size_t>(same)];
        } else if (type == MemberType::String && std::get<std::optional<std::string>>(v)->empty()) {
            // The runtime has a single empty-string object.
            if (firstEmptyString < members.size())
                owner[i] = firstEmptyString;
            else
                firstEmptyString = i;
        }
        if (owner[i] != i) {
            if (previous != owner[i]) ++nextId;
            ids[i] = ids[owner[i]];
            previous = owner[i];
            out.u8(kMemberReference);
            out.i32(ids[i]);
            continue;
        }
        ids[i] = nextId++;
        previous = i;
        if (type == MemberType::String) {
            out.u8(kBinaryObjectString);
            out.i32(ids[i]);
            out.lps(*std::get<std::optional<std::string>>(v));
        } else {
            queued.push_back(i);
            out.u8(kMemberReference);
            out.i32(ids[i]);
        }
    }

    // The arrays are numbered as their lists are written, after every object of the root.
    const std::int32_t firstArrayId = nextId;
    for (std::size_t k = 0; k < queued.size(); ++k) {
        const IntList& list = *std::get<std::optional<IntList>>(record.values[queued[k]]);
        if (k == 0) {
            out.u8(kSystemClassWithMembersAndTypes);
            out.i32(ids[queued[k]]);
            listLayout(out);
        } else {
            out.u8(kClassWithId);
            out.i32(ids[queued[k]]);
            out.i32(ids[queued[0]]);
        }
        out.u8(kMemberReference);
        out.i32(firstArrayId + static_cast<std::int32_t>(k));
        out.i32(static_cast<std::int32_t>(list.size()));
        out.i32(list.version());
    }
    for (std::size_t k = 0; k < queued.size(); ++k) {
        const IntList& list = *std::get<std::optional<IntList>>(record.values[queued[k]]);
        out.u8(kArraySinglePrimitive);
        out.i32(firstArrayId + static_cast<std::int32_t>(k));
        out.i32(static_cast<std::int32_t>(list.capacity()));
        out.u8(kPrimitiveInt32);
        out.items(list.backingItems());
    }
    out.u8(kMessageEnd);

    if (out.size() > kMaxFileBytes) {
        failWith(error, "the record takes " + std::to_string(out.size()) +
                            " bytes; a save file is at most " + std::to_string(kMaxFileBytes));
        return std::nullopt;
    }
    return out.take();
}

}  // namespace md::nrbf
