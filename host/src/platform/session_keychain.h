// The keychain this OS keeps the session secrets in: the Secret Service
// through libsecret on Linux, the `security` tool on macOS. The one place
// that choice is made.
#pragma once

#include <memory>

#include "keychain/keychain_backend.h"

namespace tavimek::platform {

[[nodiscard]] std::unique_ptr<keychain::KeychainBackend> session_keychain();

}  // namespace tavimek::platform
