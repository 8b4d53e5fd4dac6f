// Feeds arbitrary bytes to the save-file reader. Besides crashes, leaks and undefined behaviour
// (the sanitizers), it stops on a broken promise:
// - a refusal always comes with a one-line reason;
// - whatever is accepted can be written, and the written stream reads back to the same record;
// - writing that record again gives the same bytes;
// - the JSON form of an accepted record reads back to the same values.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/platform/nrbf/Nrbf.h"
#include "progression/PlayerDataFormat.h"

namespace {

[[noreturn]] void broken(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "nrbf_read_fuzz: %s %s\n", what, detail.c_str());
    std::abort();
}

bool sameDouble(double a, double b, bool nanAsOne) {
    if (nanAsOne && std::isnan(a) && std::isnan(b)) return true;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Values equal with doubles compared bit for bit (NaN payloads included unless nanAsOne).
bool sameValues(const md::nrbf::Record& a, const md::nrbf::Record& b, bool nanAsOne) {
    if (a.values.size() != b.values.size()) return false;
    for (std::size_t i = 0; i < a.values.size(); ++i) {
        const auto* da = std::get_if<double>(&a.values[i]);
        const auto* db = std::get_if<double>(&b.values[i]);
        if (da && db) {
            if (!sameDouble(*da, *db, nanAsOne)) return false;
        } else if (!(a.values[i] == b.values[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const md::nrbf::Schema& schema = md::playerDataSchema();
    std::string error;
    auto record = md::nrbf::read(schema, {reinterpret_cast<const char*>(data), size}, &error);
    if (!record) {
        if (error.empty() || error.find('\n') != std::string::npos) broken("bad refusal:", error);
        return 0;
    }
    auto bytes = md::nrbf::write(schema, *record, &error);
    if (!bytes) broken("accepted record cannot be written:", error);
    auto back = md::nrbf::read(schema, *bytes, &error);
    if (!back) broken("written record does not read back:", error);
    if (!sameValues(*back, *record, false) || back->sameAs != record->sameAs) {
        broken("written record reads back different");
    }
    if (md::nrbf::write(schema, *back) != bytes) broken("writing is not stable");

    auto json = md::playerDataFromJson(md::playerDataToJson(*record), &error);
    if (!json) broken("JSON of an accepted record is refused:", error);
    if (!sameValues(*json, *record, true)) broken("JSON changes the record");
    return 0;
}
