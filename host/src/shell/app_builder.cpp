#include "shell/app_builder.h"

#include <cstdio>

#include "contract/bridge_contract.h"
#include "platform/process.h"
#include "shell/window_shell.h"

namespace tavimek::shell {

AppBuilder& AppBuilder::add_service(Service service) {
  dispatcher_.add_service(std::move(service));
  return *this;
}

AppBuilder& AppBuilder::add_opener(OpenerOptions options) {
  if (!options.open) options.open = platform::open_with_default_handler;
  open_link_ = options.open;
  dispatcher_.add_service(opener_service(std::move(options)));
  return *this;
}

AppBuilder& AppBuilder::set_relaunch_target(RelaunchTarget target) {
  relaunch_target_ = std::move(target);
  return *this;
}

AppBuilder& AppBuilder::set_async_command_handler(AsyncCommandHandler handler) {
  dispatcher_.set_async_handler(std::move(handler));
  return *this;
}

Result<int> AppBuilder::run(const ShellConfig& config) {
  // Pins the path the program started from before an update can move the
  // running bundle aside; the relaunch must start what then lies there.
  (void)platform::current_executable();
  dispatcher_.set_permissions(config.permissions);
  Result<int> status = run_window_shell(config, dispatcher_, open_link_, lifecycle_);
  const auto deadline = std::chrono::steady_clock::now() + kQuitGrace;
  if (!dispatcher_.wait_for_own_commands(kQuitGrace)) {
    std::fprintf(stderr, "quitting with own commands still running after %lld ms\n",
                 static_cast<long long>(kQuitGrace.count()));
  }
  const bool work_finished = lifecycle_.finish_work(deadline);
  if (!status.ok() || !lifecycle_.relaunch_requested()) return status;
  if (!work_finished) {
    // Replacing the process now would cut that work off midway (an update
    // between moving the old bundle aside and putting the new one in
    // place); the services finish it as they are destroyed instead.
    std::fprintf(stderr, "relaunch skipped: work still running after %lld ms\n",
                 static_cast<long long>(kQuitGrace.count()));
    return 0;
  }

  const std::filesystem::path started_from = platform::current_executable();
  const Error failure =
      platform::replace_process(relaunch_target_ ? relaunch_target_(started_from) : started_from,
                                platform::current_arguments());
  std::fprintf(stderr, "relaunch failed: %s\n", failure.message().c_str());
  return 0;
}

Service app_info_service(std::string name, std::string version, std::string identifier) {
  namespace granted = contract::commands::granted;
  Service service{.name = service_part(granted::kAppName)};
  const auto answer = [](std::string value) {
    return [value = std::move(value)](const CommandCall&) -> CommandResult { return Json(value); };
  };
  service.commands.emplace(command_part(granted::kAppName), answer(std::move(name)));
  service.commands.emplace(command_part(granted::kAppVersion), answer(std::move(version)));
  service.commands.emplace(command_part(granted::kAppIdentifier), answer(std::move(identifier)));
  return service;
}

}  // namespace tavimek::shell
