// Commands from the page, as the window shell sees them.
//
// A call names a command ("tavimek_get_session_secret", or for a service
// "plugin:<service>|<command>") and carries a JSON object of named
// arguments. A command answers a JSON value or an Error whose code the page
// receives as its rejection string.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "common/result.h"

namespace tavimek::shell {

using Json = nlohmann::json;

struct CommandCall {
  std::string window_label;  // the window whose page sent the call
  std::string name;
  Json args = Json::object();
};

using CommandResult = Result<Json>;

// A command of a service: runs synchronously on the main thread.
using CommandFn = std::function<CommandResult(const CommandCall&)>;

// The application's own handler: answers the commands it knows and returns
// nullopt for every other name, which the shell then reports as unknown.
using CommandHandler = std::function<std::optional<CommandResult>(const CommandCall&)>;

// Reads a string argument; fails with "invalid_arguments" when it is
// missing or not a string. Never throws.
[[nodiscard]] Result<std::string> string_argument(const CommandCall& call, const char* name);

}  // namespace tavimek::shell
