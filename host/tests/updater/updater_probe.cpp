// A test shell that updates itself: the application's own composition
// (app/run.h) with its updater settings, around a page that checks for an
// update, installs it with a progress channel and restarts
// (probe_page/update.js).
//
// usage: updater_probe <manifest address> <public key (Base64)> <CA file>
//                      [scenario]
//
// The scenario "download-then-restart" only downloads the update (kept for
// a later install) before restarting; the restarted probe notes that it
// runs again and quits. The page's notes are printed to standard output as
// JSON lines. After an installing restart the new bundle's program runs in
// this process's place.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app_config.h"
#include "app/run.h"
#include "platform/process.h"
#include "shell/app_builder.h"

namespace tavimek::assets {
const AssetTable& updater_probe_assets();
}

using namespace tavimek;

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr,
                 "usage: updater_probe <manifest address> <public key> <CA file> [scenario]\n");
    return 2;
  }
  const std::string scenario = argc == 5 ? argv[4] : "install";
  // The restart keeps the environment: the next process knows it is one.
  const bool restarted = std::getenv("UPDATER_PROBE_RESTARTED") != nullptr;
  ::setenv("UPDATER_PROBE_RESTARTED", "1", 1);
  updater::UpdaterSettings settings;
  settings.endpoints = {argv[1]};
  settings.public_key = argv[2];
  settings.ca_file = argv[3];
  settings.current_version = std::string(kIdentity.version);
  settings.user_agent = "updater-probe";
  settings.executable = platform::current_executable();

  AppOverrides overrides;
  overrides.updater = settings;
  overrides.add_services = [scenario, restarted](shell::AppBuilder& builder) {
    shell::Service probe{.name = "probe"};
    probe.commands.emplace(
        "scenario", [scenario, restarted](const shell::CommandCall&) -> shell::CommandResult {
          return shell::Json{{"scenario", scenario}, {"restarted", restarted}};
        });
    probe.commands.emplace("note", [](const shell::CommandCall& call) -> shell::CommandResult {
      std::printf("%s\n",
                  call.args.dump(-1, ' ', false, shell::Json::error_handler_t::replace).c_str());
      std::fflush(stdout);
      return shell::Json(nullptr);
    });
    probe.commands.emplace("quit", [&builder](const shell::CommandCall&) -> shell::CommandResult {
      builder.lifecycle().request_exit(1);
      return shell::Json(nullptr);
    });
    builder.add_service(std::move(probe));
  };
  overrides.assets = &assets::updater_probe_assets();
  overrides.extra_grants = {"plugin:probe|note", "plugin:probe|quit", "plugin:probe|scenario"};
  return run_with(StartupHooks{}, LaunchOptions{}, overrides);
}
