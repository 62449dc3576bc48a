// The one thing the session secret store needs from a keychain: find, store
// and remove the password of one generic item, named by the store's service
// and an account.
//
// A backend says what happened and nothing more; the store turns that into
// the product's rules and error strings. Backends keep no state between
// calls, never log, and never put a password in a file or an argument list.
// A call blocks until the keychain has answered (a backend may bound the
// wait and then report kUnreachable).
#pragma once

#include <string>
#include <string_view>

namespace tavimek::keychain {

enum class KeychainStatus {
  kDone,         // found (find), stored (store) or removed (remove)
  kNotFound,     // no item for the account (find, remove)
  kUnreachable,  // the keychain could not be reached at all
  kFailed,       // the keychain answered and refused, or failed otherwise
};

struct KeychainAnswer {
  KeychainStatus status;
  std::string password;  // the stored bytes, unchanged; only for find with kDone
};

class KeychainBackend {
 public:
  virtual ~KeychainBackend() = default;

  // The password stored for `account`: its bytes as stored, possibly with
  // line ends added at the end (a command-line tool prints one), which the
  // store removes anyway.
  [[nodiscard]] virtual KeychainAnswer find(std::string_view account) = 0;
  // Creates the item or replaces its password; never kNotFound.
  [[nodiscard]] virtual KeychainAnswer store(std::string_view account,
                                             std::string_view password) = 0;
  // Removes the item; kNotFound when there was none.
  [[nodiscard]] virtual KeychainAnswer remove(std::string_view account) = 0;
};

}  // namespace tavimek::keychain
