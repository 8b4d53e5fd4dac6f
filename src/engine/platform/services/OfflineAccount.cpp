#include "engine/platform/services/OfflineAccount.h"

#include <random>

namespace md::services {

std::string OfflineAccount::issueCode() {
    // random_device reads the system's entropy source, so codes cannot be predicted from earlier
    // ones the way a seeded engine's could.
    std::random_device device;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string code = "4/";
    for (int i = 0; i < 8; ++i) {
        unsigned word = device();
        for (int j = 0; j < 8; ++j) {
            code += kDigits[word & 0xF];
            word >>= 4;
        }
    }
    code_ = code;
    return code;
}

bool OfflineAccount::redeem(const std::string& code) {
    if (code_.empty() || code != code_) return false;
    code_.clear();
    return true;
}

}  // namespace md::services
