// The engine's folders stay layered: the object model at the bottom includes no other folder,
// physics sees only the object model, no two folders include each other through any chain, and
// no engine file includes game code. Read from the include lines of src/engine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Include {
    std::string from;  // file, relative to the scanned root
    int line = 0;
    std::string path;  // as written between the quotes
};

// One engine folder's arrows to the others, each with the first include line that makes it.
struct Layout {
    int files = 0;
    std::map<std::string, std::map<std::string, Include>> arrows;
    std::vector<Include> outside;  // quoted includes that do not name an engine header
};

std::string folderOf(const std::string& relative) {
    return relative.substr(0, relative.find('/'));
}

Layout scan(const fs::path& engineRoot) {
    Layout out;
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    for (const auto& entry : fs::recursive_directory_iterator(engineRoot)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        ++out.files;
        const std::string rel = fs::relative(entry.path(), engineRoot).generic_string();
        const std::string folder = folderOf(rel);
        std::ifstream in(entry.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            std::smatch m;
            if (!std::regex_search(text, m, include)) continue;
            Include inc{rel, n, m[1].str()};
            if (inc.path.rfind("engine/", 0) != 0) {
                out.outside.push_back(inc);
                continue;
            }
            const std::string to = folderOf(inc.path.substr(7));
            if (to != folder) out.arrows[folder].emplace(to, inc);
        }
    }
    return out;
}

std::string where(const Include& inc) {
    return inc.from + ":" + std::to_string(inc.line) + " includes \"" + inc.path + "\"";
}

// A chain of arrows that leads back to its start, each with the include that makes it; empty
// when the folders are layered.
std::vector<std::string> findCycle(const Layout& layout) {
    std::map<std::string, int> state;  // 1: on the current path, 2: done
    std::vector<std::string> path;
    std::vector<std::string> cycle;
    std::function<bool(const std::string&)> visit = [&](const std::string& folder) {
        state[folder] = 1;
        path.push_back(folder);
        auto it = layout.arrows.find(folder);
        if (it != layout.arrows.end())
            for (const auto& [to, inc] : it->second) {
                if (state[to] == 1) {
                    auto start = std::find(path.begin(), path.end(), to);
                    for (auto p = start; p != path.end(); ++p) {
                        const std::string& next = p + 1 != path.end() ? *(p + 1) : to;
                        cycle.push_back(*p + " -> " + next + " (" +
                                        where(layout.arrows.at(*p).at(next)) + ")");
                    }
                    return true;
                }
                if (state[to] == 0 && visit(to)) return true;
            }
        path.pop_back();
        state[folder] = 2;
        return false;
    };
    for (const auto& [folder, _] : layout.arrows)
        if (state[folder] == 0 && visit(folder)) break;
    return cycle;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += "\n  " + l;
    return s;
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

}  // namespace

TEST(EngineIncludes, TheScanFindsACycleAndGameCodeInASmallTree) {
    // Named after the process: other checkouts may run this test at the same time.
    const fs::path root =
        fs::temp_directory_path() / ("md-include-rules-" + std::to_string(::getpid()));
    fs::remove_all(root);
    write(root / "core/A.h", "#pragma once\n#include <vector>\n#include \"engine/core/B.h\"\n");
    write(root / "ui/Widget.h", "#include \"engine/core/A.h\"\n// #include \"engine/x/Old.h\"\n");
    write(root / "ui/Widget.cpp", "#include \"engine/physics/Body.h\"\n");
    write(root / "physics/Body.cpp",
          "  #  include \"engine/ui/Widget.h\"\n#include \"run/Gun.h\"\n");
    const Layout layout = scan(root);
    fs::remove_all(root);

    EXPECT_EQ(layout.files, 4);
    ASSERT_EQ(layout.outside.size(), 1u);
    EXPECT_EQ(where(layout.outside[0]), "physics/Body.cpp:2 includes \"run/Gun.h\"");
    EXPECT_FALSE(layout.arrows.count("core"));  // an include within its own folder is no arrow
    EXPECT_EQ(findCycle(layout),
              (std::vector<std::string>{
                  "physics -> ui (physics/Body.cpp:1 includes \"engine/ui/Widget.h\")",
                  "ui -> physics (ui/Widget.cpp:1 includes \"engine/physics/Body.h\")"}));
}

TEST(EngineIncludes, FoldersAreLayered) {
    const Layout layout = scan(fs::path(MD_SOURCE_DIR) / "src/engine");
    ASSERT_GT(layout.files, 100) << "src/engine was not found or is nearly empty";

    std::vector<std::string> game;
    for (const Include& inc : layout.outside) game.push_back(where(inc));
    EXPECT_TRUE(game.empty()) << "engine files include game code:" << joined(game);

    const std::vector<std::string> cycle = findCycle(layout);
    EXPECT_TRUE(cycle.empty()) << "engine folders include each other:" << joined(cycle);

    // The folders everything else builds on, and the only ones each may include.
    const std::map<std::string, std::set<std::string>> below = {
        {"core", {}},
        {"physics", {"core"}},
    };
    for (const auto& [folder, allowed] : below) {
        auto it = layout.arrows.find(folder);
        if (it == layout.arrows.end()) continue;
        for (const auto& [to, inc] : it->second)
            EXPECT_TRUE(allowed.count(to))
                << "engine/" << folder << " may not include engine/" << to << ": " << where(inc);
    }
}
