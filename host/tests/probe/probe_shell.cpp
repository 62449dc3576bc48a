// A test shell: the real window shell around the probe pages, with the
// application's grants plus a "probe" service. The page runs its checks,
// reports them through the bridge, and the report is printed to standard
// output as one JSON line before the shell quits.
#include <cstdio>

#include "lib/app_config.h"
#include "lib/own_commands.h"
#include "shell/app_builder.h"
#include "shell/services/opener.h"
#include "shell/services/process_control.h"
#include "shell/services/updater_service.h"

namespace tavimek::assets {
const AssetTable& probe_assets();
}

using namespace tavimek;

int main() {
  shell::AppBuilder builder;
  auto opened = std::make_shared<shell::Json>(shell::Json::array());
  builder.add_service(shell::opener_service(
      {.open_links_from_page = true, .open = [opened](const std::string& url) -> Result<bool> {
         opened->push_back(url);
         return true;
       }}));
  builder.add_service(shell::process_service(builder.lifecycle()));
  builder.add_service(shell::updater_service());
  builder.set_command_handler(own_command_handler());

  shell::Service probe{"probe", {}, ""};
  probe.commands.emplace(
      "echo", [](const shell::CommandCall& call) -> shell::CommandResult { return call.args; });
  probe.commands.emplace(
      "report", [&builder, opened](const shell::CommandCall& call) -> shell::CommandResult {
        shell::Json report = call.args;
        report["opened"] = *opened;
        std::printf("%s\n",
                    report.dump(-1, ' ', false, shell::Json::error_handler_t::replace).c_str());
        std::fflush(stdout);
        builder.lifecycle().request_exit(0);
        return shell::Json(nullptr);
      });
  builder.add_service(std::move(probe));

  AppContext context = make_app_context();
  context.shell.assets = &assets::probe_assets();
  auto grants = main_window_grants();
  grants[0].commands.push_back("plugin:probe|echo");
  grants[0].commands.push_back("plugin:probe|report");
  context.shell.permissions = shell::PermissionTable(grants);
  const Result<int> status = builder.run(context.shell);
  if (!status.ok()) {
    std::fprintf(stderr, "probe shell failed: %s\n", status.error().message().c_str());
    return 101;
  }
  return status.value();
}
