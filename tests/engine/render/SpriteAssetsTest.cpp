// The game's own sprite files: they must all load, and the frame names the game looks up must be
// there with whole, numbered clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "engine/render/SpriteSheet.h"

using namespace md;

namespace {

// What one pass over the sprite folder found. Problems are kept as text so that a test can report
// them all instead of stopping at the first.
struct Loaded {
    // frame name -> (file, frame)
    std::map<std::string, std::pair<std::string, SpriteFrame>> frames;
    std::vector<std::string> errors;
};

// The static is filled on the first call and shared by every test here, so the files are read once
// whichever test runs first.
const Loaded& allSprites() {
    static const Loaded loaded = [] {
        Loaded out;
        namespace fs = std::filesystem;
        std::vector<fs::path> paths;
        for (const auto& entry : fs::directory_iterator(fs::path(MD_SOURCE_DIR) / "assets/sprites"))
            if (entry.path().extension() == ".sprite") paths.push_back(entry.path());
        // Directory order is unspecified. Sorting fixes which file counts as the first owner of a
        // duplicated name, and so the wording of the error.
        std::sort(paths.begin(), paths.end());
        for (const auto& path : paths) {
            std::string error;
            auto sheet = SpriteSheet::load(path.string(), &error);
            if (!sheet) {
                out.errors.push_back(error);
                // Frames of a file that fails to load are absent from the map, so the other tests
                // may report them as missing too.
                continue;
            }
            std::string file = path.filename().string();
            for (const auto& f : sheet->frames()) {
                // emplace keeps the entry already there, so on a duplicate name the first file's
                // frame stays and `it` points to it for the message.
                auto [it, fresh] = out.frames.emplace(f.name, std::make_pair(file, f));
                if (!fresh)
                    out.errors.push_back(f.name + " is in both " + it->second.first + " and " +
                                         file);
            }
        }
        return out;
    }();
    return loaded;
}

// "Bunny_Walk_3" -> ("Bunny_Walk", 3); names without a trailing number give -1.
std::pair<std::string, int> splitNumber(const std::string& name) {
    auto us = name.find_last_of('_');
    // A name ending in "_" must leave here: all_of is true for an empty tail, and stoi would then
    // throw.
    if (us == std::string::npos || us + 1 == name.size()) return {name, -1};
    std::string tail = name.substr(us + 1);
    if (!std::all_of(tail.begin(), tail.end(), ::isdigit)) return {name, -1};
    return {name.substr(0, us), std::stoi(tail)};
}

}  // namespace

TEST(SpriteAssets, EveryFileLoadsAndFrameNamesAreUniqueAcrossFiles) {
    const auto& all = allSprites();
    for (const auto& e : all.errors) ADD_FAILURE() << e;
    // An empty folder gives no errors either, so the count is what shows that sprites were really
    // read.
    EXPECT_GT(all.frames.size(), 300u);
}

TEST(SpriteAssets, ClipsAreNumberedFromZeroWithoutGapsAndKeepOneSize) {
    // regex_match needs the whole name to fit: "Bunny_Walk_3" does, while "bunny_Walk" and
    // "Bunny__Walk" do not.
    const std::regex shape("[A-Z][A-Za-z0-9]*(_[A-Za-z0-9]+)*");
    std::map<std::string, std::vector<int>> clips;
    std::map<std::string, std::pair<int, int>> sizes;
    for (const auto& [name, entry] : allSprites().frames) {
        EXPECT_TRUE(std::regex_match(name, shape)) << name << " in " << entry.first;
        auto [clip, n] = splitNumber(name);
        // Names without a number, such as "Pistol_Recoil", are single frames and belong to no
        // clip.
        if (n < 0) continue;
        clips[clip].push_back(n);
        const SpriteFrame& f = entry.second;
        auto [it, fresh] = sizes.emplace(clip, std::make_pair(f.width, f.height));
        // A clip whose frames change size would jitter around its centre pivot.
        EXPECT_EQ(it->second, std::make_pair(f.width, f.height)) << name << " in " << entry.first;
    }
    for (auto& [clip, numbers] : clips) {
        // The map orders names as text, with "_10" before "_2", so the numbers need sorting before
        // they are compared with their index.
        std::sort(numbers.begin(), numbers.end());
        // Numbers 0, 1, 3 fail at i = 2, where 3 is found. A clip starting at 1 fails at once, and
        // so does a number that occurs twice, as "_0" and "_00" would give.
        for (std::size_t i = 0; i < numbers.size(); ++i)
            EXPECT_EQ(numbers[i], static_cast<int>(i)) << clip << " skips frame " << i;
    }
}

TEST(SpriteAssets, FramesTheGameNamesExist) {
    const auto& frames = allSprites().frames;
    // Counts upwards from "_0" and stops at the first missing number, so the exact counts below
    // fail for an extra frame as well as for a lost one.
    auto count = [&](const std::string& clip) {
        int n = 0;
        while (frames.count(clip + "_" + std::to_string(n))) ++n;
        return n;
    };
    for (std::string hero : {"Bunny", "Mole", "Raccoon", "Captain", "Fox"}) {
        EXPECT_EQ(count(hero + "_Idle"), 2) << hero;
        EXPECT_EQ(count(hero + "_Walk"), 4) << hero;
        EXPECT_EQ(count(hero + "_Dash"), 2) << hero;
        EXPECT_EQ(count(hero + "_Hit"), 1) << hero;
        EXPECT_EQ(count(hero + "_Death"), 3) << hero;
    }
    EXPECT_TRUE(frames.count("Pistol"));
    EXPECT_TRUE(frames.count("Pistol_Recoil"));
    // The revolver's idle frames are told apart from its firing frames by "Still" in the name.
    int still = 0, revolver = 0;
    for (const auto& [name, entry] : frames) {
        // rfind with position 0 can only match at the start, which makes it a prefix test.
        if (name.rfind("Revolver", 0) != 0 || name.find("Pickup") != std::string::npos) continue;
        ++revolver;
        if (name.find("Still") != std::string::npos) ++still;
    }
    EXPECT_GE(still, 1);
    // Strictly more, so at least one frame without "Still" is left for firing.
    EXPECT_GT(revolver, still);
}
