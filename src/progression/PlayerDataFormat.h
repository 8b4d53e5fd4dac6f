#pragma once
// The layout of the profile's save record (`PlayerData`) and its JSON form, used by the save
// file code and the `save dump` / `save write` commands.
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/nrbf/Nrbf.h"

namespace md {

// Library "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null", class
// "PlayerData", the 28 members in file order.
const nrbf::Schema& playerDataSchema();

// One JSON object whose keys are the members in record order: numbers as numbers (doubles in
// the shortest text that reads back to the same value; NaN and the infinities, which JSON has no
// number for, as the strings "NaN", "Infinity", "-Infinity"), strings as strings, lists as
// {"capacity": C, "size": S, "version": V, "items": [all C items]}, null as null. Which members
// share one object is not part of it. Ends with a newline.
std::string playerDataToJson(const nrbf::Record& record);

// The reverse, strict: exactly the 28 keys (in any order, each once), each of its member's type,
// Int32 values within range, lists with size <= capacity and capacity items. On failure nothing
// is returned and *error names the member and what is wrong with it.
std::optional<nrbf::Record> playerDataFromJson(std::string_view json, std::string* error = nullptr);

}  // namespace md
