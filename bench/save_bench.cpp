// Reading and writing the profile's save file: the midgame fixture (4 KB, 14 lists, 3 strings).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "engine/platform/nrbf/Nrbf.h"
#include "progression/PlayerDataFormat.h"

namespace {

// A fixture that cannot be opened gives an empty string and no error here, so each benchmark
// parses the bytes once before timing them.
std::string midgameBytes() {
    std::ifstream in(std::string(MD_SOURCE_DIR) + "/tests/fixtures/nrbf/midgame.data",
                     std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void BM_ReadMidgame(benchmark::State& state) {
    const std::string bytes = midgameBytes();
    // This trial read runs before the timed loop, so a bad fixture skips the case instead of
    // timing refusals.
    if (!md::nrbf::read(md::playerDataSchema(), bytes)) {
        state.SkipWithError("midgame.data is missing or unreadable");
        return;
    }
    for (auto _ : state) {
        auto record = md::nrbf::read(md::playerDataSchema(), bytes);
        // Keeps the compiler from dropping a result that nothing else uses.
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadMidgame);

void BM_WriteMidgame(benchmark::State& state) {
    const std::string bytes = midgameBytes();
    // Parsed once, untimed, so the loop measures writing alone.
    auto record = md::nrbf::read(md::playerDataSchema(), bytes);
    if (!record) {
        state.SkipWithError("midgame.data is missing or unreadable");
        return;
    }
    for (auto _ : state) {
        auto out = md::nrbf::write(md::playerDataSchema(), *record);
        benchmark::DoNotOptimize(out);
    }
    // Counts the fixture's size, not that of `out`, so both cases report throughput on the same
    // basis.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_WriteMidgame);

}  // namespace

BENCHMARK_MAIN();
