// The one JSON parse every reader goes through, set against the library's own parse of the same
// text: the cost of watching depth, members and failures, on the biggest scene the game ships.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "RatioSummary.h"
#include "engine/core/Files.h"
#include "engine/core/JsonParse.h"
#include "engine/core/SceneLoader.h"

namespace {

const std::string& sceneText() {
    static const std::string text =
        md::files::read(md::Assets::root() + "/scenes/1.json", 16u << 20).value_or("{}");
    return text;
}

void BM_ParseJson(benchmark::State& state) {
    md::JsonParseOptions options;
    options.comments = true;
    for (auto _ : state) {
        nlohmann::json doc;
        std::string error;
        benchmark::DoNotOptimize(md::parseJson(sceneText(), doc, error, options));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sceneText().size()));
}
BENCHMARK(BM_ParseJson)->Unit(benchmark::kMillisecond);

void BM_LibraryParse(benchmark::State& state) {
    for (auto _ : state) {
        nlohmann::json doc = nlohmann::json::parse(sceneText(), nullptr, false, true);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sceneText().size()));
}
BENCHMARK(BM_LibraryParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return md::bench::runWithSummary(argc, argv, [](const md::bench::CaseTimes& t) {
        const double ours = t("BM_ParseJson"), library = t("BM_LibraryParse");
        if (ours <= 0 || library <= 0) return;
        std::printf(
            "\nscenes/1.json (%zu bytes): our parse %.3f ms, the library's %.3f ms, "
            "ratio %.2f\n",
            sceneText().size(), ours, library, ours / library);
    });
}
