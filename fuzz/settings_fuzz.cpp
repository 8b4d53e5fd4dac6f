// Feeds arbitrary bytes to the settings reader as <scratch>/settings.json. Besides the
// sanitizers, it stops on a broken promise:
// - a file that is not read is kept aside as settings.json.bad with exactly its bytes;
// - whatever was read can be saved and reads back to the same values.
#include <cstdint>
#include <string>

#include "FuzzScratch.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace {

const char* const kKeys[] = {"volume", "langCode", "frameCap", "adCount", "adCountGun"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (md::Log::setConsoleLevel(md::LogLevel::Error),
                               md::Log::setListener([](md::LogLevel, std::string_view) {}), true);
    (void)quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = md::fuzz::scratch().file("settings.json");
    md::files::remove(path);
    md::files::remove(path + ".bad");
    md::fuzz::put(path, bytes);

    md::Settings s(path);
    s.reportOutOfDomain(3);
    const bool damaged = md::files::exists(path + ".bad");
    if (damaged && md::files::read(path + ".bad", 1 << 21) != bytes)
        md::fuzz::broken("settings_fuzz", "damaged file not kept as it was", "");
    if (!damaged && md::files::read(path, 1 << 21) != bytes)
        md::fuzz::broken("settings_fuzz", "file changed by reading", "");

    for (const char* key : kKeys) {
        const int i = s.getInt(key, -7);
        const float f = s.getFloat(key, -7);
        const std::string t = s.getString(key, "-");
        s.setInt(std::string(key) + ".i", i);
        s.setFloat(std::string(key) + ".f", f);
        s.setString(std::string(key) + ".s", t);
    }
    if (!s.save()) return 0;  // a string that is not UTF-8 cannot be written; refused cleanly
    md::Settings back(path);
    for (const char* key : kKeys) {
        for (const char* suffix : {".i", ".f", ".s"}) {
            const std::string k = std::string(key) + suffix;
            if (back.getInt(k, 1) != s.getInt(k, 1) || back.getFloat(k, 1) != s.getFloat(k, 1) ||
                back.getString(k, "x") != s.getString(k, "x"))
                md::fuzz::broken("settings_fuzz", "saved value reads back different:", k);
        }
    }
    return 0;
}
