/*
 * Turns two page commands into requests on a shared Lifecycle: one asks for a relaunch, the other
 * for an exit with a checked code.
 */
#include "shell/services/process_control.h"

#include <limits>

#include "contract/bridge_contract.h"

namespace tavimek::shell {

// The handlers keep a reference to `lifecycle`, so it must outlive the returned service.
Service process_service(Lifecycle& lifecycle) {
  using contract::commands::granted::kProcessRestart;
  using contract::commands::ungranted::kProcessExit;
  Service service{.name = service_part(kProcessRestart)};
  service.commands.emplace(command_part(kProcessRestart),
                           [&lifecycle](const CommandCall&) -> CommandResult {
                             lifecycle.request_relaunch();
                             return Json(nullptr);
                           });
  service.commands.emplace(
      command_part(kProcessExit), [&lifecycle](const CommandCall& call) -> CommandResult {
        // Arguments that are not an object yield end(), the same as a missing "code". That test
        // comes first below, so the iterator is never dereferenced at end; 3.0 is refused too,
        // being a float.
        const auto code = call.args.is_object() ? call.args.find("code") : call.args.end();
        if (code == call.args.end() || !code->is_number_integer() ||
            code->get<long long>() < std::numeric_limits<int>::min() ||
            code->get<long long>() > std::numeric_limits<int>::max()) {
          return bridge_error(contract::errors::kInvalidArguments,
                              call.name + ": code must be an integer");
        }
        lifecycle.request_exit(static_cast<int>(code->get<long long>()));
        return Json(nullptr);
      });
  return service;
}

}  // namespace tavimek::shell
