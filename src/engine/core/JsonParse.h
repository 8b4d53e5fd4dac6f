#pragma once
// The one way JSON text becomes a document, for every reader of the engine and the game. The
// library on its own throws on a number past a double's range ("1e400") and gives no bound on
// nesting; here every failure, those included, comes back as one line naming where it happened,
// so each reader can turn it into its usual error.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace md {

struct JsonParseOptions {
    // Allows // and /* */ comments (the asset files use them).
    bool comments = false;
    // Refuses an object that names the same key twice (the library keeps the last one quietly).
    bool rejectDuplicateKeys = false;
    // Arrays and objects nested deeper than this are refused; every document we read is far
    // shallower, and the bound keeps the recursive code that walks a document (printing it,
    // copying it) within the stack.
    int maxDepth = 1000;
};

// Parses text as one JSON document. On failure out is null and error holds
// "line L, column C: what went wrong", followed by " (at PATH)" when the failure lies inside a
// member ("objects[0].components[1].health").
bool parseJson(std::string_view text, nlohmann::json& out, std::string& error,
               const JsonParseOptions& options = {});
bool parseJson(std::string_view text, nlohmann::ordered_json& out, std::string& error,
               const JsonParseOptions& options = {});

}  // namespace md
