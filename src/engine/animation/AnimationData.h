#pragma once
// Reading helpers shared by the clip and controller readers (not part of the public API).
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace md::animdata {

// Collects "<file>: <where>: <what>" lines.
struct Errors {
    const std::string& file;
    std::vector<std::string>& lines;
    void add(const std::string& where, const std::string& what) const {
        lines.push_back(file + ": " + (where.empty() ? std::string() : where + ": ") + what);
    }
};

inline std::string join(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
}

// Reads <assets>/animations/<path><suffix> as JSON (comments allowed). False with a message
// naming the file (and the line and column of a syntax error).
bool readJsonFile(const std::string& path, const std::string& suffix, Json& out,
                  std::string& shownName, std::string& error);

// Every key of `j` must be one of `allowed`; the others are reported.
void rejectUnknownKeys(const Json& j, std::initializer_list<const char*> allowed,
                       const std::string& where, const Errors& errors);

}  // namespace md::animdata
