#pragma once
// The offline stand-in for the account server behind both online services: it issues the server
// authorisation codes of the game services and redeems them at the cloud services' sign-in. Codes
// live in memory only.
#include <string>

namespace md::services {

class OfflineAccount {
  public:
    // A new random code; the previous one stops being valid.
    std::string issueCode();
    // The code still waiting to be redeemed, or empty.
    const std::string& pendingCode() const { return code_; }
    // True (once) for the pending code; the code is used up either way it matches.
    bool redeem(const std::string& code);

  private:
    std::string code_;
};

}  // namespace md::services
