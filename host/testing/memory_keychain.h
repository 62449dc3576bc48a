// A keychain in memory for tests and fuzzing: items by account, every call
// recorded, and a status that can be forced for the next calls.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keychain/keychain_backend.h"

namespace tavimek::testing {

class MemoryKeychain final : public keychain::KeychainBackend {
 public:
  using Status = keychain::KeychainStatus;

  keychain::KeychainAnswer find(std::string_view account) override {
    calls.push_back("find " + std::string(account));
    if (forced) return {*forced, {}};
    const auto it = items.find(std::string(account));
    if (it == items.end()) return {Status::kNotFound, {}};
    return {Status::kDone, it->second};
  }

  keychain::KeychainAnswer store(std::string_view account, std::string_view password) override {
    calls.push_back("store " + std::string(account));
    if (forced) return {*forced, {}};
    items[std::string(account)] = std::string(password);
    return {Status::kDone, {}};
  }

  keychain::KeychainAnswer remove(std::string_view account) override {
    calls.push_back("remove " + std::string(account));
    if (forced) return {*forced, {}};
    return {items.erase(std::string(account)) > 0 ? Status::kDone : Status::kNotFound, {}};
  }

  std::map<std::string, std::string> items;
  std::vector<std::string> calls;  // "find authToken", "store ...", "remove ..."
  std::optional<Status> forced;    // every call answers this, touching nothing
};

}  // namespace tavimek::testing
