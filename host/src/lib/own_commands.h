// The application's own commands: the session secret store.
//
//   tavimek_get_session_secret    { key }          -> string | null
//   tavimek_set_session_secret    { key, value }   -> null
//   tavimek_delete_session_secret { key }          -> null
//
// Arguments are checked first ("invalid_arguments" from the window shell's
// extraction when `key` or `value` is missing or not a string); then the
// store applies its rules and answers its error codes (keychain/
// secret_store.h), which reach the page unchanged. Every other command name
// is not handled here (nullopt).
//
// The commands are synchronous: they return when the keychain has answered.
// Nothing is kept between calls.
#pragma once

#include <optional>

#include "keychain/secret_store.h"
#include "shell/command.h"

namespace tavimek {

[[nodiscard]] std::optional<shell::CommandResult> handle_own_command(
    const shell::CommandCall& call, const keychain::SecretStore& store);

// The handler run() installs: the own commands over this OS's keychain.
[[nodiscard]] shell::CommandHandler own_command_handler();

}  // namespace tavimek
