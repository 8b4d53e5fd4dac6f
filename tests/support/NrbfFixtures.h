#pragma once
// Helpers for the save-record fixtures in tests/fixtures/nrbf: the canonical text dump the
// fixtures' .txt files hold, and the .recipe files that say how each record was built.
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/nrbf/Nrbf.h"

namespace md::test {

// tests/fixtures/nrbf/<name>
std::string nrbfFixturePath(std::string_view name);
std::string readWholeFile(const std::string& path);

// The .txt form: a type line, one name=value line per member, then same.X=Y lines.
std::string formatDump(const nrbf::Schema& schema, const nrbf::Record& record);

// Builds the record a .recipe describes, the way the runtime side built it: `list ...` by adding
// items one by one to a new list, `list(cap=C,ver=V)` and `raw(size=S,ver=V)` as stored,
// `same OTHER` as a second reference to OTHER's object.
std::optional<nrbf::Record> parseRecipe(const nrbf::Schema& schema, std::string_view text,
                                        std::string* error);

}  // namespace md::test
