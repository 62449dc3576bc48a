// The host's run operation: starts the application and returns its exit
// code when the event loop has ended.
//
// Start-up order: the command line's options (launch_options.h); the
// application builder; the link-opening service (with
// page links opened in the system browser), the process-control service and
// the updater service; the own command handler; the application context,
// built on a separate thread with an 8 MiB stack and joined; then the event
// loop on the calling (main) thread.
//
// A failed start never returns: it writes one line to standard error and
// exits with code 101 — when the command line asks for something refused,
// when the context thread cannot be started, when building the context
// fails, or when the window shell cannot run.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_config.h"
#include "app/launch_options.h"
#include "shell/app_builder.h"
#include "updater/settings.h"

namespace tavimek {

inline constexpr std::size_t kContextThreadStack = 8 * 1024 * 1024;
inline constexpr int kStartFailureExitCode = 101;

// Seams for tests: how the context thread is started and how the context is
// built. Defaults are the real ones.
struct StartupHooks {
  std::function<int(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)> start_thread =
      pthread_create;
  std::function<AppContext()> make_context = make_app_context;
};

// What a test shell swaps in the application's composition; each part left
// empty is the application's own. The app runs with none; the probe shells
// run this same composition with their page, their grants and recorders.
struct AppOverrides {
  // Where links the page opens go (the desktop's default handler).
  shell::LinkOpener open_link;
  // The updater's settings (the build's, updater_config.h).
  std::optional<updater::UpdaterSettings> updater;
  // Wraps the own command handler, e.g. to record the calls.
  std::function<shell::AsyncCommandHandler(shell::AsyncCommandHandler)> wrap_own_commands;
  // Services of a test shell; they may use the builder's lifecycle.
  std::function<void(shell::AppBuilder&)> add_services;
  // The page served (the embedded front end), where it starts, and the
  // commands it is granted besides the application's.
  const assets::AssetTable* assets = nullptr;
  std::optional<std::string> start_uri;
  std::vector<std::string> extra_grants;
};

// Whether the executable takes automation options: only the automation
// build's does (main.cpp, compiled once for each executable); the app
// users run refuses them all.
enum class AutomationBuild { refused, accepted };

// `arguments` are the command line's, program name excluded
// (launch_options.h); options it refuses end the start like any failure.
int run(std::span<const char* const> arguments = {},
        AutomationBuild build = AutomationBuild::refused);
int run_with(const StartupHooks& hooks, const LaunchOptions& options = {},
             const AppOverrides& overrides = {});

// Session secrets of automation runs are filed under this service, apart
// from the user's.
inline constexpr std::string_view kAutomationSecretService =
    "com.tavimek.desktop.session.automation";

// What run() registers before the context is built (the opener, process
// and updater services and the own command handler) and after it (the app
// information service, which reads the context's identity). Tests check
// the app's grants against what these register.
void register_services(shell::AppBuilder& builder, const LaunchOptions& options = {},
                       const AppOverrides& overrides = {});
void register_context_services(shell::AppBuilder& builder, const AppContext& context);

}  // namespace tavimek
