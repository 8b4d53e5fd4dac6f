#pragma once
// A scratch folder for one fuzzing process, removed when it ends, and the broken-promise stop
// shared by the targets.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace md::fuzz {

[[noreturn]] inline void broken(const char* target, const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s %s\n", target, what, detail.c_str());
    std::abort();
}

// A refusal is one line of text.
inline bool oneLine(const std::string& s) {
    return !s.empty() && s.find('\n') == std::string::npos;
}

class Scratch {
  public:
    Scratch() {
        // In memory where there is such a folder: the readers' saves sync every file they write.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "md-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) broken("fuzz", "cannot create", pattern);
        path_ = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Puts the input in place without the atomic writer's sync (the input is not what is tested).
inline void put(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
        broken("fuzz", "cannot write", path);
}

inline Scratch& scratch() {
    static Scratch s;
    return s;
}

}  // namespace md::fuzz
