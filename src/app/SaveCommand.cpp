#include "app/SaveCommand.h"

#include "engine/core/Files.h"
#include "engine/platform/nrbf/Nrbf.h"
#include "progression/PlayerDataFormat.h"

namespace md {
namespace {

constexpr const char* kUsage = "usage: marrowdeep save dump FILE | marrowdeep save write JSON OUT";
// A JSON dump of the largest record a save file can hold is a few MiB.
constexpr std::size_t kMaxJsonBytes = std::size_t{16} << 20;

int dump(const std::string& path, std::ostream& out, std::ostream& err) {
    std::string error;
    auto bytes = files::read(path, nrbf::kMaxFileBytes, &error);
    if (!bytes) {
        err << "save dump: " << error << "\n";
        return 1;
    }
    auto record = nrbf::read(playerDataSchema(), *bytes, &error);
    if (!record) {
        err << "save dump: " << path << ": " << error << "\n";
        return 1;
    }
    out << playerDataToJson(*record);
    return 0;
}

int write(const std::string& jsonPath, const std::string& outPath, std::ostream& err) {
    std::string error;
    auto text = files::read(jsonPath, kMaxJsonBytes, &error);
    if (!text) {
        err << "save write: " << error << "\n";
        return 1;
    }
    auto record = playerDataFromJson(*text, &error);
    if (!record) {
        err << "save write: " << jsonPath << ": " << error << "\n";
        return 1;
    }
    auto bytes = nrbf::write(playerDataSchema(), *record, &error);
    if (!bytes) {
        err << "save write: " << jsonPath << ": " << error << "\n";
        return 1;
    }
    if (!files::writeAtomic(outPath, *bytes, &error)) {
        err << "save write: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int runSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 2 && args[0] == "dump") return dump(args[1], out, err);
    if (args.size() == 3 && args[0] == "write") return write(args[1], args[2], err);
    err << kUsage << "\n";
    return 1;
}

}  // namespace md
