/*
 * Lookup tables and small checks for a typed binary record format: wire codes become names for
 * messages, a member's type becomes its wire code, byte strings are tested as UTF-8, and values
 * are matched to or built from a schema. The functions share no mutable state and may be called in
 * any order. The last two both rest on the numbering of MemberType: one compares it with a value's
 * active alternative, the other picks the alternative to create for it.
 */
#include "engine/platform/nrbf/NrbfWire.h"

namespace md::nrbf {

namespace wire {

// Codes 18 to 20 and those above 22 have no case and give nullptr, so test the result before
// printing it. The two functions below give "unknown" instead.
const char* recordTypeName(std::uint8_t type) {
    switch (type) {
        case kSerializedStreamHeader:
            return "SerializedStreamHeader";
        case kClassWithId:
            return "ClassWithId";
        case kSystemClassWithMembers:
            return "SystemClassWithMembers";
        case kClassWithMembers:
            return "ClassWithMembers";
        case kSystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case kClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case kBinaryObjectString:
            return "BinaryObjectString";
        case kBinaryArray:
            return "BinaryArray";
        case kMemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case kMemberReference:
            return "MemberReference";
        case kObjectNull:
            return "ObjectNull";
        case kMessageEnd:
            return "MessageEnd";
        case kBinaryLibrary:
            return "BinaryLibrary";
        case kObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case kObjectNullMultiple:
            return "ObjectNullMultiple";
        case kArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case kArraySingleObject:
            return "ArraySingleObject";
        case kArraySingleString:
            return "ArraySingleString";
        case kMethodCall:
            return "MethodCall";
        case kMethodReturn:
            return "MethodReturn";
    }
    return nullptr;
}

const char* binaryTypeName(std::uint8_t type) {
    switch (type) {
        case kPrimitive:
            return "Primitive";
        case kString:
            return "String";
        case kObject:
            return "Object";
        case kSystemClass:
            return "SystemClass";
        case kClass:
            return "Class";
        case kObjectArray:
            return "ObjectArray";
        case kStringArray:
            return "StringArray";
        case kPrimitiveArray:
            return "PrimitiveArray";
    }
    return "unknown";
}

const char* primitiveTypeName(std::uint8_t type) {
    // The position in the table is the wire code, so the order must not change: 6 is Double and 8
    // is Int32, as in PrimitiveType. The "unknown" at 4 holds a gap open.
    static const char* const names[] = {"unknown", "Boolean", "Byte",     "Char",     "unknown",
                                        "Decimal", "Double",  "Int16",    "Int32",    "Int64",
                                        "SByte",   "Single",  "TimeSpan", "DateTime", "UInt16",
                                        "UInt32",  "UInt64",  "Null",     "String"};
    // The table ends at 18, so a code of 19 or more gives "unknown" instead of reading past it.
    return type < sizeof(names) / sizeof(names[0]) ? names[type] : "unknown";
}

BinaryType binaryTypeOf(MemberType type) {
    switch (type) {
        case MemberType::Int32:
        case MemberType::Double:
            // Both numeric types share this code; the PrimitiveType code is what tells them apart.
            return kPrimitive;
        case MemberType::String:
            return kString;
        case MemberType::Int32List:
            return kSystemClass;
    }
    // Reached only by a value without a case above. A new MemberType needs its own case, or it
    // would pass as a primitive.
    return kPrimitive;
}

// Walks the text one sequence at a time, the lead byte fixing the length and the range of the
// second byte. Empty text is valid.
bool isValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        std::size_t extra;
        unsigned lo = 0x80, hi = 0xBF;  // allowed range of the first continuation byte
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0) lo = 0xA0;  // overlong
            if (c == 0xED) hi = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) lo = 0x90;  // overlong
            if (c == 0xF4) hi = 0x8F;  // past U+10FFFF
        } else {
            // 0x80 to 0xBF cannot start a sequence, 0xC0 and 0xC1 would only start overlong forms,
            // and 0xF5 upwards lies past the last code point.
            return false;
        }
        // Must come before p[1] is read. With E2 82 at the end of the text, 2 bytes remain and
        // extra is 2, so the sequence is cut short.
        if (static_cast<std::size_t>(end - p) <= extra) return false;
        // E0 9F BF fails here since 9F is below A0, and ED A0 80, which would be U+D800, since A0
        // is above 9F.
        if (p[1] < lo || p[1] > hi) return false;
        for (std::size_t k = 2; k <= extra; ++k) {
            if (p[k] < 0x80 || p[k] > 0xBF) return false;
        }
        p += extra + 1;
    }
    return true;
}

}  // namespace wire

// Holds only while the enumerators of MemberType are numbered in the order of Value's
// alternatives; reorder both together.
bool holds(const Value& value, MemberType type) {
    return value.index() == static_cast<std::size_t>(type);
}

// Adds one value per member in schema order, so values[i] belongs to members[i].
Record emptyRecord(const Schema& schema) {
    Record record;
    record.values.reserve(schema.members.size());
    for (const Member& m : schema.members) {
        switch (m.type) {
            case MemberType::Int32:
                record.values.emplace_back(std::int32_t{0});
                break;
            case MemberType::Double:
                record.values.emplace_back(0.0);
                break;
            case MemberType::String:
                // A disengaged optional, so the string starts as null, which is distinct from an
                // empty one. The list below does the same.
                record.values.emplace_back(std::optional<std::string>{});
                break;
            case MemberType::Int32List:
                record.values.emplace_back(std::optional<IntList>{});
                break;
        }
    }
    return record;
}

}  // namespace md::nrbf
