// Feeds arbitrary bytes to the scene loader as the one scene of a scratch asset folder (so a
// template it names is looked for there, and found missing). Besides the sanitizers, it stops
// on a broken promise:
// - a refusal names the scene file in every line and keeps no object;
// - an accepted scene's objects copy and free cleanly.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string root = [] {
        md::Log::setConsoleLevel(md::LogLevel::Error);
        md::Log::setListener([](md::LogLevel, std::string_view) {});
        const std::string r = md::fuzz::scratch().file("assets");
        md::files::createDirectories(r + "/scenes");
        md::files::createDirectories(r + "/templates/prefabs");
        md::files::writeAtomic(r + "/templates/prefabs/Box.json",
                               R"({"name": "Box", "children": [{"name": "Lid"}]})");
        md::Assets::setRoot(r);
        return r;
    }();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    md::fuzz::put(root + "/scenes/Fuzz.json", bytes);

    std::vector<md::GameObject*> roots;
    std::string errors;
    if (!md::SceneBuilder::buildScene("Fuzz", roots, errors)) {
        if (!roots.empty()) md::fuzz::broken("scene_load_fuzz", "objects kept", errors);
        std::size_t start = 0;
        while (start <= errors.size()) {
            std::size_t end = errors.find('\n', start);
            if (end == std::string::npos) end = errors.size();
            // A template's own problem names the template's file; anything else the scene's.
            const std::string line = errors.substr(start, end - start);
            if (line.find("assets/scenes/Fuzz.json") == std::string::npos &&
                line.find("assets/templates/") == std::string::npos)
                md::fuzz::broken("scene_load_fuzz", "error without its file:", line);
            start = end + 1;
        }
        return 0;
    }
    for (md::GameObject* r : roots) {
        md::GameObject* copy = md::SceneBuilder::cloneTree(*r);
        md::SceneBuilder::deleteTree(copy);
        md::SceneBuilder::deleteTree(r);
    }
    md::Resources::clear();
    return 0;
}
