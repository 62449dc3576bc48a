// The session secret store: a small key-value store over the user's
// keychain for the values the page keeps across restarts.
//
// Each value is the password of one generic item with service
// kSessionSecretService and the key as account. Only the keys of
// kSessionSecretKeys are accepted, byte for byte; any other key fails with
// "session_secret_key_not_allowed" before the backend is called.
//
//   read   -> the value with every CR and LF at its end removed (other white
//             space stays), "" for an item holding nothing or only line
//             ends, nullopt when there is no item
//   write  -> a value that is empty after trimming Unicode white space at
//             both ends removes the item (as remove); any other value is
//             stored unchanged
//   remove -> succeeds whether or not an item existed
//
// Errors (Error::code, never a detail: the page receives the code as is):
//   session_secret_key_not_allowed        all three
//   session_secret_keychain_unavailable   all three: the keychain could not be reached
//   session_secret_keychain_read_failed   read: the keychain failed otherwise
//   session_secret_keychain_value_invalid read: the stored value is not UTF-8
//   session_secret_keychain_write_failed  write: the keychain refused the value
//   session_secret_keychain_delete_failed remove, and write of a blank value
//
// Nothing is retried, cached or logged. Each call blocks until the backend
// has answered; the store itself holds no state and takes no lock, so it is
// as thread-safe as its backend.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "contract/bridge_contract.h"
#include "keychain/keychain_backend.h"

namespace tavimek::keychain {

inline constexpr std::string_view kSessionSecretService = "com.tavimek.desktop.session";

// The keys the page may keep here (contract/bridge.json).
inline constexpr auto kSessionSecretKeys = contract::session_secrets::keys::kNames;

[[nodiscard]] bool is_session_secret_key(std::string_view key);

// True when `value` is empty after trimming Unicode white space at both
// ends. Bytes that are not UTF-8 are never white space.
[[nodiscard]] bool is_blank(std::string_view value);

class SecretStore {
 public:
  explicit SecretStore(KeychainBackend& backend) : backend_(backend) {}

  [[nodiscard]] Result<std::optional<std::string>> read(std::string_view key) const;
  [[nodiscard]] Result<void> write(std::string_view key, std::string_view value) const;
  [[nodiscard]] Result<void> remove(std::string_view key) const;

 private:
  KeychainBackend& backend_;
};

}  // namespace tavimek::keychain
