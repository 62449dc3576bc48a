// The application's own commands: the session secret store.
//
//   tavimek_get_session_secret    { key }          -> string | null
//   tavimek_set_session_secret    { key, value }   -> null
//   tavimek_delete_session_secret { key }          -> null
//
// Only eight keys are accepted, compared byte for byte; any other key fails
// with "session_secret_key_not_allowed" before the keychain is touched.
// Every other command name is not handled here (nullopt).
#pragma once

#include <optional>
#include <string_view>

#include "shell/command.h"

namespace tavimek {

[[nodiscard]] bool is_session_secret_key(std::string_view key);

[[nodiscard]] std::optional<shell::CommandResult> handle_own_command(
    const shell::CommandCall& call);

}  // namespace tavimek
