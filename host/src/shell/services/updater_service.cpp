/*
 * Registers four commands under one shared handler that does no work and answers with an error
 * carrying the called name.
 */
#include "shell/services/updater_service.h"

namespace tavimek::shell {

Service updater_service() {
  Service service{.name = "updater"};
  for (const char* name : {"check", "download", "install", "download_and_install"}) {
    service.commands.emplace(name, [](const CommandCall& call) -> CommandResult {
      return Error{"updater_unavailable", call.name};
    });
  }
  return service;
}

}  // namespace tavimek::shell
