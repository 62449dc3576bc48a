// A test shell that updates itself: the real window shell with the process
// and updater services, around a page that checks for an update, installs
// it with a progress channel and restarts (probe_page/update.js).
//
// usage: updater_probe <manifest address> <public key (Base64)> <CA file>
//
// The page's notes are printed to standard output as JSON lines. After the
// restart the new bundle's program runs in this process's place.
#include <cstdio>

#include "app/app_config.h"
#include "app/services/bundle.h"
#include "app/services/updater_service.h"
#include "platform/process.h"
#include "shell/app_builder.h"
#include "shell/services/process_control.h"

namespace tavimek::assets {
const AssetTable& updater_probe_assets();
}

using namespace tavimek;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: updater_probe <manifest address> <public key> <CA file>\n");
    return 2;
  }
  updater::UpdaterSettings settings;
  settings.endpoints = {argv[1]};
  settings.public_key = argv[2];
  settings.ca_file = argv[3];
  settings.current_version = std::string(kIdentity.version);
  settings.user_agent = "updater-probe";
  settings.executable = platform::current_executable();

  shell::AppBuilder builder;
  builder.add_service(shell::process_service(builder.lifecycle()));
  builder.set_relaunch_target(relaunch_target);
  builder.add_service(updater_service(settings));
  shell::Service probe{.name = "probe"};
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

  AppContext context = make_app_context();
  context.shell.assets = &assets::updater_probe_assets();
  auto grants = main_window_grants();
  grants[0].commands.push_back("plugin:probe|note");
  grants[0].commands.push_back("plugin:probe|quit");
  context.shell.permissions = shell::PermissionTable(grants);
  const Result<int> status = builder.run(context.shell);
  if (!status.ok()) {
    std::fprintf(stderr, "updater probe failed: %s\n", status.error().message().c_str());
    return 101;
  }
  return status.value();
}
