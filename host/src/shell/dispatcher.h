// Routes a command call to the service or handler that answers it.
//
// Order: "plugin:<service>|<command>" goes to that service's command, and
// only when the permission table grants it to the calling window (else
// "command_not_allowed"); any other name goes to the application's own
// handler. A name nobody answers yields "unknown_command". Never throws: a
// command that throws is answered with "command_failed". Every call is
// answered exactly once through its Reply.
//
// Own commands taken by the asynchronous handler are counted from dispatch
// until answered, so that quitting can let a keychain write finish
// (wait_for_own_commands) instead of cutting it off.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "shell/command.h"
#include "shell/permissions.h"
#include "shell/service.h"

namespace tavimek::shell {

class Dispatcher {
 public:
  void add_service(Service service);
  // The application's own commands (see answer_at_once for one that answers at once).
  void set_async_handler(AsyncCommandHandler handler) { async_handler_ = std::move(handler); }
  void set_permissions(PermissionTable permissions) { permissions_ = std::move(permissions); }

  void dispatch(const CommandCall& call, Reply reply) const;

  // True when `name` is "plugin:<service>|<command>" of a registered service.
  [[nodiscard]] bool has_service_command(std::string_view name) const;

  // Every "plugin:<service>|<command>" the registered services answer.
  [[nodiscard]] std::vector<std::string> service_commands() const;

  // Blocks until every own command taken by the asynchronous handler has
  // answered, or `limit` has passed; true when none is left. Any thread.
  bool wait_for_own_commands(std::chrono::milliseconds limit) const;

  // Init scripts of the registered services, in registration order.
  [[nodiscard]] std::vector<std::string> init_scripts() const;

 private:
  std::vector<Service> services_;
  AsyncCommandHandler async_handler_;
  PermissionTable permissions_;

  // Own commands still running; shared with their replies, which may
  // outlive the dispatcher.
  struct InFlight {
    std::mutex mutex;
    std::condition_variable idle;
    int count = 0;
  };
  // One counted call: counts from construction until settle() or destruction.
  class PendingOwnCommand {
   public:
    explicit PendingOwnCommand(std::shared_ptr<InFlight> in_flight);
    PendingOwnCommand(const PendingOwnCommand&) = delete;
    PendingOwnCommand& operator=(const PendingOwnCommand&) = delete;
    ~PendingOwnCommand() { settle(); }
    void settle();

   private:
    std::shared_ptr<InFlight> in_flight_;
    bool settled_ = false;  // under in_flight_->mutex
  };
  std::shared_ptr<InFlight> in_flight_ = std::make_shared<InFlight>();
};

}  // namespace tavimek::shell
