// The application builder of the window shell.
//
// Services and the application's own command handler are registered first,
// then run() opens the main window of the configuration and runs the event
// loop. Once the loop has ended (the window closed, SIGTERM or SIGINT, an
// exit or relaunch asked for), run() gives own commands still running (a
// keychain write the page started just before) and the lifecycle's work to
// finish (an update being installed, see lifecycle.h) up to kQuitGrace in
// all; their answers go nowhere, but what they write is kept. When a
// service asked for a relaunch, run() then starts the new program in place
// of this process, unless that work is still running (the relaunch is then
// skipped and noted, and the work finishes as the services go away); if
// starting fails it notes the failure on standard error and returns 0.
// Main thread only.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>

#include "shell/dispatcher.h"
#include "shell/lifecycle.h"
#include "shell/services/opener.h"
#include "shell/shell_config.h"

namespace tavimek::shell {

inline constexpr std::chrono::milliseconds kQuitGrace{2000};

class AppBuilder {
 public:
  AppBuilder& add_service(Service service);
  // The opener service; links the user follows out of the app go to the
  // same opener (the desktop's default handler unless the options name one).
  AppBuilder& add_opener(OpenerOptions options);
  // Which program a relaunch starts, given the one this process was started
  // from (unset: that same program).
  using RelaunchTarget = std::function<std::filesystem::path(const std::filesystem::path&)>;
  AppBuilder& set_relaunch_target(RelaunchTarget target);
  AppBuilder& set_async_command_handler(AsyncCommandHandler handler);
  [[nodiscard]] Lifecycle& lifecycle() { return lifecycle_; }
  // What the page's calls are routed through, as registered so far.
  [[nodiscard]] const Dispatcher& dispatcher() const { return dispatcher_; }

  // The exit code of the application, or the error that kept it from running.
  [[nodiscard]] Result<int> run(const ShellConfig& config);

 private:
  Dispatcher dispatcher_;
  Lifecycle lifecycle_;
  LinkOpener open_link_;
  RelaunchTarget relaunch_target_;
};

// The shell's own "app" service: name, version and identifier of the application.
[[nodiscard]] Service app_info_service(std::string name, std::string version,
                                       std::string identifier);

}  // namespace tavimek::shell
