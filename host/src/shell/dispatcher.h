// Routes a command call to the service or handler that answers it.
//
// Order: "plugin:<service>|<command>" goes to that service's command, and
// only when the permission table grants it to the calling window (else
// "command_not_allowed"); any other name goes to the application's own
// handler. A name nobody answers yields "unknown_command". Never throws: a
// command that throws is answered with "command_failed". Every call is
// answered exactly once through its Reply.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "shell/command.h"
#include "shell/permissions.h"
#include "shell/service.h"

namespace tavimek::shell {

class Dispatcher {
 public:
  void add_service(Service service);
  void set_handler(CommandHandler handler) { handler_ = std::move(handler); }
  // Asked before the synchronous handler.
  void set_async_handler(AsyncCommandHandler handler) { async_handler_ = std::move(handler); }
  void set_permissions(PermissionTable permissions) { permissions_ = std::move(permissions); }

  void dispatch(const CommandCall& call, Reply reply) const;

  // Init scripts of the registered services, in registration order.
  [[nodiscard]] std::vector<std::string> init_scripts() const;

 private:
  std::vector<Service> services_;
  CommandHandler handler_;
  AsyncCommandHandler async_handler_;
  PermissionTable permissions_;
};

}  // namespace tavimek::shell
