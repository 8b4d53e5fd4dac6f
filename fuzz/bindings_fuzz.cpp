// Feeds arbitrary bytes to the key-bindings reader as <scratch>/bindings.json. Besides the
// sanitizers, it stops on a broken promise:
// - a file that is not read is kept aside as bindings.json.bad with exactly its bytes, and the
//   defaults are written in its place;
// - whatever bindings come out write and read back without a complaint, to the same table.
#include <cstdint>
#include <string>

#include "FuzzScratch.h"
#include "engine/core/Files.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/input/Bindings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (md::Log::setConsoleLevel(md::LogLevel::Error),
                               md::Log::setListener([](md::LogLevel, std::string_view) {}), true);
    (void)quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = md::fuzz::scratch().file("bindings.json");
    md::files::remove(path);
    md::files::remove(path + ".bad");
    md::fuzz::put(path, bytes);

    md::Bindings b = md::Bindings::loadOrCreate(path);
    if (md::files::exists(path + ".bad")) {
        if (md::files::read(path + ".bad", 1 << 17) != bytes)
            md::fuzz::broken("bindings_fuzz", "damaged file not kept as it was", "");
        if (!md::files::exists(path)) md::fuzz::broken("bindings_fuzz", "defaults not written", "");
    }

    const std::string written = b.toJson().dump();
    nlohmann::json j;
    std::string error;
    if (!md::parseJson(written, j, error))
        md::fuzz::broken("bindings_fuzz", "written bindings do not parse:", error);
    std::vector<std::string> problems;
    md::Bindings back = md::Bindings::fromJson(j, &problems);
    if (!problems.empty())
        md::fuzz::broken("bindings_fuzz", "written bindings refused:", problems[0]);
    if (back.toJson() != b.toJson()) md::fuzz::broken("bindings_fuzz", "bindings changed", written);
    return 0;
}
