// A test shell: the real window shell around the probe pages, with the
// application's grants plus a "probe" service. The page runs its checks,
// reports them through the bridge, and the report is printed to standard
// output as one JSON line before the shell quits.
//
// With the argument --restart the page only asks the host to restart (the
// test then sees what was started instead); the probe runs its keychain
// checks only inside a private keyring session.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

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

// The init script of the probe service runs in the bridge's isolated world,
// next to the relay. It posts what the page cannot: a message without the
// start key, and an oversized one, and reports the host's answers.
constexpr const char* kIsolatedChecks = R"JS(
document.addEventListener("probe:isolated", async () => {
  const post = (text) =>
    window.webkit.messageHandlers.tavimek_ipc.postMessage(text).then((reply) => JSON.parse(reply));
  const results = {
    unkeyed: await post(JSON.stringify({ cmd: "plugin:probe|echo", args: {} })),
    wrongKey: await post(JSON.stringify({ key: "0".repeat(64), cmd: "plugin:probe|echo" })),
    notText: await window.webkit.messageHandlers.tavimek_ipc.postMessage({ cmd: "x" })
      .then((reply) => JSON.parse(reply)),
    oversized: await post(JSON.stringify({ cmd: "x", args: { pad: "x".repeat(1 << 20) } })),
  };
  document.dispatchEvent(new CustomEvent("probe:isolated-results", { detail: JSON.stringify(results) }));
});
)JS";

int main(int argc, char** argv) {
  const bool restart_mode = argc > 1 && std::strcmp(argv[1], "--restart") == 0;
  const char* keyring_session = std::getenv("TAVIMEK_KEYRING_SESSION");
  const bool keyring = keyring_session != nullptr && std::strcmp(keyring_session, "1") == 0;
  shell::AppBuilder builder;
  auto opened = std::make_shared<shell::Json>(shell::Json::array());
  builder.add_opener(
      {.open_links_from_page = true, .open = [opened](const std::string& url) -> Result<bool> {
         opened->push_back(url);
         return true;
       }});
  builder.add_service(shell::process_service(builder.lifecycle()));
  // No endpoint: the probe never reaches the network.
  builder.add_service(shell::updater_service(updater::UpdaterSettings{}));
  builder.set_async_command_handler(own_command_handler());

  shell::Service probe{.name = "probe", .init_script = kIsolatedChecks};
  probe.commands.emplace(
      "echo", [](const shell::CommandCall& call) -> shell::CommandResult { return call.args; });
  probe.commands.emplace("mode", [=](const shell::CommandCall&) -> shell::CommandResult {
    return shell::Json{{"restart", restart_mode}, {"keyring", keyring}};
  });
  // Sends `count` numbered messages to the page's channel from a worker
  // thread, then answers from there too: the shell must carry both to the
  // main thread, in order.
  probe.async_commands.emplace("events", [](const shell::CommandCall& call, shell::Reply reply) {
    const Result<shell::ChannelId> channel = shell::channel_argument(call, "onEvent");
    if (!channel.ok()) return reply(channel.error());
    const int count = call.args.value("count", 0);
    std::thread([call, channel = channel.value(), count, reply = std::move(reply)] {
      for (int i = 0; i < count; ++i) {
        shell::send_to_channel(call, channel, shell::Json{{"event", "Progress"}, {"data", i}});
      }
      reply(shell::Json{{"sent", count}});
    }).detach();
  });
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
  grants[0].commands.push_back("plugin:probe|mode");
  grants[0].commands.push_back("plugin:probe|events");
  context.shell.permissions = shell::PermissionTable(grants);
  const Result<int> status = builder.run(context.shell);
  if (!status.ok()) {
    std::fprintf(stderr, "probe shell failed: %s\n", status.error().message().c_str());
    return 101;
  }
  return status.value();
}
