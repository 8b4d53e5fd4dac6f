/*
 * Turns a file into a JSON object or a status to branch on, and moves damaged files out of the
 * way. load() runs read() and, on damage alone, reject(), which tries keepAside() and logs the
 * outcome. No state is kept between calls.
 */
#include "engine/platform/JsonFile.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace md::jsonfile {

Result read(const std::string& path, std::size_t maxBytes) {
    Result result;
    // A missing file keeps the initial Missing status with no error, so a first run is not treated
    // as damage.
    if (!files::exists(path)) return result;
    std::string error;
    auto text = files::read(path, maxBytes, &error);
    if (!text) {
        result.status = Status::Damaged;
        result.error = error;
        return result;
    }
    try {
        result.value = nlohmann::json::parse(*text);
        if (result.value.is_object()) {
            result.status = Status::Loaded;
        } else {
            result.status = Status::Damaged;
            result.error = "not a JSON object";
            // Drops the parsed array or scalar, leaving value null just as a parse error does.
            result.value = nullptr;
        }
    } catch (const nlohmann::json::parse_error& e) {
        result.status = Status::Damaged;
        result.error = e.what();
    }
    return result;
}

bool keepAside(const std::string& path, std::string* error) {
    return files::move(path, path + ".bad", error);
}

bool reject(const std::string& path, const std::string& what, const std::string& reason) {
    std::string moveError;
    if (keepAside(path, &moveError)) {
        Log::error(what + " " + path + " is damaged (" + reason +
                   "); using defaults, the file is kept as " + path + ".bad");
        return true;
    }
    Log::error(what + " " + path + " is damaged (" + reason +
               "); using defaults, and it cannot be" + " set aside (" + moveError +
               "), so it will not be overwritten");
    return false;
}

Result load(const std::string& path, std::size_t maxBytes, const std::string& what,
            bool* keptAside) {
    Result result = read(path, maxBytes);
    bool moved = false;
    if (result.status == Status::Damaged) moved = reject(path, what, result.error);
    // False means either that nothing was damaged or that the move failed; the status tells them
    // apart.
    if (keptAside) *keptAside = moved;
    return result;
}

}  // namespace md::jsonfile
