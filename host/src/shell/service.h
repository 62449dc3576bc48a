// A service of the window shell: a named group of commands the page reaches
// as "plugin:<name>|<command>", plus an optional script that runs in the
// bridge's isolated world of the main frame before the page's own scripts
// (where it may call `__tavimekBridge.invoke(name, args)`).
#pragma once

#include <map>
#include <string>

#include "shell/command.h"

namespace tavimek::shell {

struct Service {
  std::string name;
  std::map<std::string, CommandFn, std::less<>> commands;
  std::map<std::string, AsyncCommandFn, std::less<>> async_commands;
  std::string init_script;
};

}  // namespace tavimek::shell
