#include "app/app_config.h"

#include "app/default_icon.h"
#include "contract/bridge_contract.h"

namespace tavimek {

std::vector<shell::Grant> main_window_grants() {
  // Exactly the contract's granted commands (contract/bridge.json); the
  // process's exit is deliberately among the ungranted ones: the page may
  // restart, never end, the process.
  const auto& granted = contract::commands::granted::kAll;
  return {{"main", std::vector<std::string>(granted.begin(), granted.end())}};
}

AppContext make_app_context() {
  AppContext context;
  shell::ShellConfig& shell = context.shell;
  shell.product_name = kIdentity.product_name;
  shell.version = kIdentity.version;
  shell.application_id = kIdentity.bundle_identifier;
  shell.program_name = kIdentity.executable;
  shell.window = {
      .label = "main",
      .title = "Tavimek",
      .width = 1440,
      .height = 940,
      .min_width = 1180,
      .min_height = 780,
      .resizable = true,
      .decorated = true,
      .icon_rgba = default_window_icon(),
      .icon_side = kDefaultIconSide,
  };
  shell.assets = &assets::embedded_assets();
  shell.permissions = shell::PermissionTable(main_window_grants());
#ifdef TAVIMEK_DEVELOPER_TOOLS
  shell.developer_tools = true;
#endif
  return context;
}

}  // namespace tavimek
