// What a profile save costs at a gem pickup: our save (check the old file, back it up, write a
// temporary file, sync, rename) against writing the same bytes over the old file in place with no
// sync, which is what a bare truncate-and-write costs. Both in one run, so the ratio is the figure.
// BM_SaveRequest is what the frame pays while the background writer runs: a copy of the record
// handed over; BM_SaveProgress is then the writer's own cost per write.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "progression/CharTracker.h"
#include "progression/PlayerDataFormat.h"
#include "progression/SaveSystem.h"

namespace {

// A data folder holding the midgame fixture as the profile, and a profile read from it.
md::CharTracker* midgameProfile() {
    static md::CharTracker* profile = [] {
        md::Log::setConsoleLevel(md::LogLevel::Error);
        // Next to the program, on the disk the build lives on (a RAM-backed /tmp would hide
        // the cost of the syncs).
        const std::string dir =
            (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "bench-profile")
                .string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        md::DataFolder::setOverride(dir);
        std::filesystem::copy_file(std::string(MD_SOURCE_DIR) + "/tests/fixtures/nrbf/midgame.data",
                                   md::SaveSystem::path());
        return md::Engine::get().createObject("Profile")->AddComponent<md::CharTracker>();
    }();
    return profile;
}

void BM_SaveProgress(benchmark::State& state) {
    md::CharTracker* p = midgameProfile();
    if (p->currentGems < 347) {
        state.SkipWithError("the midgame profile did not load");
        return;
    }
    for (auto _ : state) {
        ++p->currentGems;
        if (!md::SaveSystem::SaveProgress(*p)) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond);

void BM_SaveRequest(benchmark::State& state) {
    md::CharTracker* p = midgameProfile();
    md::SaveSystem::startWriter();
    for (auto _ : state) {
        ++p->currentGems;
        md::SaveSystem::RequestSave(*p);
    }
    // After the timed loop: the writer's last write is not the frame's cost.
    md::SaveSystem::stopWriter();
    if (md::SaveSystem::failedSaves() > 0) state.SkipWithError("a background save failed");
    auto saved = md::SaveSystem::readFile(md::SaveSystem::path(), nullptr);
    if (!saved || saved->gems != p->currentGems)
        state.SkipWithError("the last request is not on disk");
}
BENCHMARK(BM_SaveRequest)->Unit(benchmark::kMicrosecond);

void BM_OverwriteInPlace(benchmark::State& state) {
    md::CharTracker* p = midgameProfile();
    const std::string file = md::SaveSystem::path() + ".inplace";
    for (auto _ : state) {
        ++p->currentGems;
        auto bytes = md::nrbf::write(md::playerDataSchema(), md::PlayerData(*p).toRecord());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << *bytes;
    }
}
BENCHMARK(BM_OverwriteInPlace)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
