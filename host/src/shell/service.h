// A service of the window shell: a named group of commands the page reaches
// as "plugin:<name>|<command>", plus an optional script that runs in the
// bridge's isolated world of the main frame before the page's own scripts
// (where it may call the relay's `invoke(name, args)`, on the global the
// contract names).
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "shell/command.h"

namespace tavimek::shell {

// The service part and the command part of a service's command name from
// contract/bridge.json ("plugin:<service>|<command>"), to register under.
[[nodiscard]] inline std::string service_part(std::string_view name) {
  return std::string(split_service_command(name).service);
}
[[nodiscard]] inline std::string command_part(std::string_view name) {
  return std::string(split_service_command(name).command);
}

struct Service {
  std::string name;
  std::map<std::string, CommandFn, std::less<>> commands;
  std::map<std::string, AsyncCommandFn, std::less<>> async_commands;
  std::string init_script;
};

}  // namespace tavimek::shell
