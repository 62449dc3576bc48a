// The application's own commands: the session secret store. Their names
// are contract/bridge.json's own commands:
//
//   getSessionSecret    { key }          -> string | null
//   setSessionSecret    { key, value }   -> null
//   deleteSessionSecret { key }          -> null
//
// Arguments are checked first ("invalid_arguments" from the window shell's
// extraction when `key` or `value` is missing or not a string); then the
// store applies its rules and answers its error codes (keychain/
// secret_store.h), which reach the page unchanged. Every other command name
// is not handled here (nullopt).
//
// Each command runs to its end on one thread and answers when the keychain
// has answered. Nothing is kept between calls.
#pragma once

#include <memory>
#include <optional>

#include "keychain/secret_store.h"
#include "shell/command.h"

namespace tavimek {

[[nodiscard]] std::optional<shell::CommandResult> handle_own_command(
    const shell::CommandCall& call, const keychain::SecretStore& store);

// The handler run() installs: the own commands over this OS's keychain, each
// run on a thread of its own so that the window never waits for the keychain
// (a Secret Service that D-Bus has to start, or one that stopped answering).
// Calls for different keys may finish in any order; for one key the last
// call to finish wins, as with separate processes.
[[nodiscard]] shell::AsyncCommandHandler own_command_handler();
// The same over a given keychain (tests); the backend must be safe from any thread.
[[nodiscard]] shell::AsyncCommandHandler own_command_handler(
    std::shared_ptr<keychain::KeychainBackend> backend);

}  // namespace tavimek
