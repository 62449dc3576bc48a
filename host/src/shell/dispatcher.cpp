/*
 * Routes a call by its name to a registered service's command or to the application's own handler,
 * and turns unknown names, refused permissions and exceptions into error replies. Commands that
 * may answer later get a reply wrapped in ReplyOnce, so that the page receives one answer whatever
 * the command does with its copies. Own commands are also counted in a shared in-flight record,
 * which wait_for_own_commands watches until it reaches zero or the time limit passes.
 */
#include "shell/dispatcher.h"

#include <atomic>
#include <exception>
#include <memory>
#include <string_view>

namespace tavimek::shell {
namespace {

constexpr std::string_view kPluginPrefix = "plugin:";

// An exception becomes a command_failed result here, so it cannot unwind into the code that called
// dispatch.
CommandResult run_guarded(const auto& fn, const CommandCall& call) {
  try {
    return fn(call);
  } catch (const std::exception& e) {
    return bridge_error(contract::errors::kCommandFailed, call.name + ": " + e.what());
  } catch (...) {
    return bridge_error(contract::errors::kCommandFailed, call.name);
  }
}

// Holds a call's Reply and makes sure it is answered exactly once: later
// answers are ignored, and a reply dropped unanswered (a command that lost
// it, a worker that died) answers "command_failed".
class ReplyOnce {
 public:
  ReplyOnce(Reply reply, std::string command)
      : reply_(std::move(reply)), command_(std::move(command)) {}
  ReplyOnce(const ReplyOnce&) = delete;
  ReplyOnce& operator=(const ReplyOnce&) = delete;
  // Runs on whichever thread drops the last copy; it has no effect once an answer was given.
  ~ReplyOnce() { answer(bridge_error(contract::errors::kCommandFailed, command_ + ": no answer")); }

  void answer(CommandResult result) {
    // The atomic exchange lets one caller through even when two threads answer at the same moment.
    if (answered_.exchange(true)) return;
    if (reply_) reply_(std::move(result));
  }

 private:
  Reply reply_;
  std::string command_;
  std::atomic<bool> answered_{false};
};

// The handler's copies of the lambda share one ReplyOnce, which lives until the last copy is gone.
// If the handler answers and then throws, the first answer stands and the error is ignored.
void run_async_guarded(const AsyncCommandFn& fn, const CommandCall& call, Reply reply) {
  auto once = std::make_shared<ReplyOnce>(std::move(reply), call.name);
  try {
    fn(call, [once](CommandResult result) { once->answer(std::move(result)); });
  } catch (const std::exception& e) {
    once->answer(bridge_error(contract::errors::kCommandFailed, call.name + ": " + e.what()));
  } catch (...) {
    once->answer(bridge_error(contract::errors::kCommandFailed, call.name));
  }
}

}  // namespace

void Dispatcher::add_service(Service service) { services_.push_back(std::move(service)); }

std::vector<std::string> Dispatcher::init_scripts() const {
  std::vector<std::string> scripts;
  for (const Service& service : services_) {
    if (!service.init_script.empty()) scripts.push_back(service.init_script);
  }
  return scripts;
}

// Shares ownership of the counter, so a reply kept by a worker can still settle after the
// dispatcher is gone.
Dispatcher::PendingOwnCommand::PendingOwnCommand(std::shared_ptr<InFlight> in_flight)
    : in_flight_(std::move(in_flight)) {
  std::lock_guard lock(in_flight_->mutex);
  ++in_flight_->count;
}

// May be called repeatedly and from several threads. Without settled_, two answers to one call
// would take the count from 2 to 0 while another call is still running.
void Dispatcher::PendingOwnCommand::settle() {
  std::lock_guard lock(in_flight_->mutex);
  if (settled_) return;
  settled_ = true;
  if (--in_flight_->count == 0) in_flight_->idle.notify_all();
}

bool Dispatcher::has_service_command(std::string_view name) const {
  if (!name.starts_with(kPluginPrefix)) return false;
  // "plugin:store|get" leaves "store|get": the bar is at 5, the service is "store" and the command
  // "get". Only the first bar splits, so "a|b|c" gives the command "b|c".
  const std::string_view rest = name.substr(kPluginPrefix.size());
  const size_t bar = rest.find('|');
  if (bar == std::string_view::npos) return false;
  const std::string_view service_name = rest.substr(0, bar);
  const std::string_view command_name = rest.substr(bar + 1);
  for (const Service& service : services_) {
    if (service.name != service_name) continue;
    if (service.commands.contains(command_name) || service.async_commands.contains(command_name)) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> Dispatcher::service_commands() const {
  std::vector<std::string> names;
  for (const Service& service : services_) {
    for (const auto& [command, fn] : service.commands) {
      names.push_back(std::string(kPluginPrefix) + service.name + "|" + command);
    }
    for (const auto& [command, fn] : service.async_commands) {
      names.push_back(std::string(kPluginPrefix) + service.name + "|" + command);
    }
  }
  return names;
}

// Returns true at once when nothing is in flight, and false when the limit passes first. The count
// is read again under the lock after each wake-up; calls dispatched later are not held back.
bool Dispatcher::wait_for_own_commands(std::chrono::milliseconds limit) const {
  std::unique_lock lock(in_flight_->mutex);
  return in_flight_->idle.wait_for(lock, limit, [&] { return in_flight_->count == 0; });
}

void Dispatcher::dispatch(const CommandCall& call, Reply reply) const {
  const auto answer = [&](CommandResult result) {
    if (reply) reply(std::move(result));
  };
  const std::string_view name = call.name;
  if (name.starts_with(kPluginPrefix)) {
    const std::string_view rest = name.substr(kPluginPrefix.size());
    const size_t bar = rest.find('|');
    if (bar != std::string_view::npos) {
      const std::string_view service_name = rest.substr(0, bar);
      const std::string_view command_name = rest.substr(bar + 1);
      for (const Service& service : services_) {
        if (service.name != service_name) continue;
        const auto command = service.commands.find(command_name);
        const auto async_command = service.async_commands.find(command_name);
        const bool known =
            command != service.commands.end() || async_command != service.async_commands.end();
        // Leaves the loop for the unknown_command answer below, so permissions are consulted only
        // for commands that exist.
        if (!known) break;
        if (!permissions_.allows(call.window_label, name)) {
          return answer(bridge_error(contract::errors::kCommandNotAllowed, call.name));
        }
        // A name registered in both maps runs as the immediate command.
        if (command != service.commands.end()) return answer(run_guarded(command->second, call));
        return run_async_guarded(async_command->second, call, std::move(reply));
      }
    }
    return answer(bridge_error(contract::errors::kUnknownCommand, call.name));
  }
  if (async_handler_) {
    // The reply is moved from here on, so answers in this branch must go through once, not through
    // the answer lambda above.
    auto once = std::make_shared<ReplyOnce>(std::move(reply), call.name);
    // Counted until the first answer, or until every copy of the reply is
    // dropped (a worker that died answers nothing).
    auto pending = std::make_shared<PendingOwnCommand>(in_flight_);
    bool taken = false;
    try {
      taken = async_handler_(call, [once, pending](CommandResult result) {
        // Answer before settling: when the count reaches zero, the result has already been handed
        // to the reply.
        once->answer(std::move(result));
        pending->settle();
      });
    } catch (...) {
      // Settled explicitly, since the handler may have stored a copy of the reply that would keep
      // the call counted.
      pending->settle();
      return once->answer(bridge_error(contract::errors::kCommandFailed, call.name));
    }
    if (taken) return;
    // A refused call is no longer waited for, even if the handler kept its reply.
    pending->settle();
    return once->answer(bridge_error(contract::errors::kUnknownCommand, call.name));
  }
  answer(bridge_error(contract::errors::kUnknownCommand, call.name));
}

}  // namespace tavimek::shell
