// The keychain this OS keeps the session secrets in: the Secret Service
// through libsecret on Linux, the `security` tool on macOS. The one place
// that choice is made.
#pragma once

#include <memory>
#include <string_view>

#include "keychain/keychain_backend.h"
#include "keychain/secret_store.h"

namespace tavimek {

// Items are filed under `service`: the app's own (kSessionSecretService),
// or another name that keeps a test's items apart from the user's.
[[nodiscard]] std::unique_ptr<keychain::KeychainBackend> session_keychain(
    std::string_view service = keychain::kSessionSecretService);

}  // namespace tavimek
