#pragma once
// The record types, type codes and fixed strings that the reader and the writer share.
#include <cstdint>
#include <string_view>

#include "engine/platform/nrbf/Nrbf.h"

namespace md::nrbf::wire {

enum RecordType : std::uint8_t {
    kSerializedStreamHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
    kMethodCall = 21,
    kMethodReturn = 22,
};

enum BinaryType : std::uint8_t {
    kPrimitive = 0,
    kString = 1,
    kObject = 2,
    kSystemClass = 3,
    kClass = 4,
    kObjectArray = 5,
    kStringArray = 6,
    kPrimitiveArray = 7,
};

enum PrimitiveType : std::uint8_t {
    kPrimitiveDouble = 6,
    kPrimitiveInt32 = 8,
};

// The generic list of Int32 lives in the core library, so its records carry no library id.
inline constexpr std::string_view kListClass =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
inline constexpr std::string_view kListMembers[3] = {"_items", "_size", "_version"};

// The writer's fixed ids: the runtime numbers the root first and its library second.
inline constexpr std::int32_t kRootId = 1;
inline constexpr std::int32_t kLibraryId = 2;

// Names for messages; nullptr for a byte that is no record type.
const char* recordTypeName(std::uint8_t type);
const char* binaryTypeName(std::uint8_t type);
const char* primitiveTypeName(std::uint8_t type);

BinaryType binaryTypeOf(MemberType type);

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(std::string_view text);

}  // namespace md::nrbf::wire
