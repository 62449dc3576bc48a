#include "shell/dispatcher.h"

#include <exception>
#include <string_view>

namespace tavimek::shell {
namespace {

constexpr std::string_view kPluginPrefix = "plugin:";

CommandResult run_guarded(const auto& fn, const CommandCall& call) {
  try {
    return fn(call);
  } catch (const std::exception& e) {
    return Error{"command_failed", call.name + ": " + e.what()};
  } catch (...) {
    return Error{"command_failed", call.name};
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

CommandResult Dispatcher::dispatch(const CommandCall& call) const {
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
        if (command == service.commands.end()) break;
        if (!permissions_.allows(call.window_label, name)) {
          return Error{"command_not_allowed", call.name};
        }
        return run_guarded(command->second, call);
      }
    }
    return Error{"unknown_command", call.name};
  }
  if (handler_) {
    std::optional<CommandResult> answer;
    try {
      answer = handler_(call);
    } catch (...) {
      return Error{"command_failed", call.name};
    }
    if (answer) return std::move(*answer);
  }
  return Error{"unknown_command", call.name};
}

}  // namespace tavimek::shell
