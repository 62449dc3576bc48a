// A test shell: the application's own composition (app/run.h) around the
// probe pages, with the application's grants plus a "probe" service. The page runs its checks,
// reports them through the bridge, and the report is printed to standard
// output as one JSON line before the shell quits.
//
// With the argument --restart the page only asks the host to restart (the
// test then sees what was started instead); with --start URI the window
// starts on that address instead of the probe page (the trust-boundary
// checks start on navigation.html, or on a page of another origin). The
// probe runs its keychain checks only inside a private keyring session.
//
// For the trust-boundary checks the probe service also moves the real
// pointer and presses keys through the X server (xdotool), lists what the
// shell refused (its log messages) and what it handed to the opener, and
// records every call of the application's own commands and of "record".
#include <glib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/run.h"
#include "contract/bridge_contract.h"
#include "shell/app_builder.h"

namespace tavimek::assets {
const AssetTable& probe_assets();
}

using namespace tavimek;

// The init script of the probe service runs in the bridge's isolated world,
// next to the relay. It posts what the page cannot: a message without the
// start key, and an oversized one, and reports the host's answers.
// Checks run in the relay's own script world, on the relay's message handler
// (its name from the contract, given to the script in a block of its own).
constexpr const char* kIsolatedChecks = R"JS(
document.addEventListener("probe:isolated", async () => {
  const post = (text) =>
    handler.postMessage(text).then((reply) => JSON.parse(reply));
  const results = {
    unkeyed: await post(JSON.stringify({ cmd: "plugin:probe|echo", args: {} })),
    wrongKey: await post(JSON.stringify({ key: "0".repeat(64), cmd: "plugin:probe|echo" })),
    notText: await handler.postMessage({ cmd: "x" })
      .then((reply) => JSON.parse(reply)),
    oversized: await post(JSON.stringify({ cmd: "x", args: { pad: "x".repeat(1 << 20) } })),
  };
  document.dispatchEvent(new CustomEvent("probe:isolated-results", { detail: JSON.stringify(results) }));
});

// The key this document's relay sends with, as seen on its way out.
const relayHandler = handler;
const relayPost = relayHandler.postMessage.bind(relayHandler);
let documentKey = null;
relayHandler.postMessage = (text) => {
  try {
    const key = JSON.parse(text).key;
    if (typeof key === "string") documentKey = key;
  } catch {}
  return relayPost(text);
};
document.addEventListener("probe:remember-key", () => sessionStorage.setItem("probe-old-key", documentKey));
document.addEventListener("probe:stale-key", async () => {
  const post = (key) =>
    relayPost(JSON.stringify({ key, cmd: "plugin:probe|echo", args: { from: "isolated" } })).then((r) =>
      JSON.parse(r),
    );
  const oldKey = sessionStorage.getItem("probe-old-key");
  const results = {
    keysDiffer: oldKey !== null && documentKey !== null && oldKey !== documentKey,
    oldKey: await post(oldKey),
    currentKey: await post(documentKey),
  };
  document.dispatchEvent(new CustomEvent("probe:stale-key-results", { detail: JSON.stringify(results) }));
});
)JS";

std::string isolated_checks() {
  const std::string name(contract::names::kMessageHandler);
  return "{\nconst handler = window.webkit.messageHandlers[" + shell::Json(name).dump() + "];\n" +
         kIsolatedChecks + "}\n";
}

// What the shell refused, from its log messages (also shown on standard error).
struct Refusals {
  std::mutex mutex;
  std::vector<std::string> lines;
};

void keep_refusal(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer data) {
  auto* refusals = static_cast<Refusals*>(data);
  {
    std::lock_guard lock(refusals->mutex);
    refusals->lines.emplace_back(message);
  }
  g_log_default_handler(domain, level, message, nullptr);
}

// Runs xdotool with `arguments`; false when it could not run or failed.
bool xdotool(const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>("xdotool")};
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  gint status = 0;
  g_autoptr(GError) error = nullptr;
  if (!g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                    nullptr, &status, &error)) {
    return false;
  }
  return g_spawn_check_wait_status(status, nullptr);
}

// Runs xdotool with `arguments` and returns the first line it printed.
std::string xdotool_line(const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>("xdotool")};
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  gchar* out = nullptr;
  gint status = 0;
  if (!g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out,
                    nullptr, &status, nullptr)) {
    return {};
  }
  std::string text = out != nullptr ? out : "";
  g_free(out);
  return text.substr(0, text.find('\n'));
}

// The probe's own visible window, as the X server knows it.
std::string own_window() {
  return xdotool_line({"search", "--onlyvisible", "--pid", std::to_string(getpid())});
}

// Drags `payload` (a file path or an address) from a drag source program
// onto window coordinates (x, y) as a user would: press on the source, move
// over the window in several steps (WebKitGTK dispatches dragover on motion
// only), hold, release. Blocks the calling thread for a few seconds.
bool drag_onto(const std::string& window, const std::string& kind, const std::string& payload,
               int x, int y) {
  const char* program = std::getenv("TAVIMEK_DRAG_SOURCE");
  if (program == nullptr) return false;
  const char* argv[] = {program, kind.c_str(), payload.c_str(), nullptr};
  GPid pid = 0;
  if (!g_spawn_async(nullptr, const_cast<char**>(argv), nullptr,
                     GSpawnFlags(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL), nullptr,
                     nullptr, &pid, nullptr)) {
    return false;
  }
  std::string source;
  for (int i = 0; i < 200 && source.empty(); ++i) {
    source = xdotool_line({"search", "--onlyvisible", "--name", "^drag-source$"});
    if (source.empty()) g_usleep(50'000);
  }
  bool ok = !source.empty();
  const auto step = [&](std::vector<std::string> arguments, int pause_ms) {
    ok = ok && xdotool(arguments);
    g_usleep(pause_ms * 1000);
  };
  const auto over = [&](int dx, int dy) {
    step({"mousemove", "--window", window, std::to_string(x + dx), std::to_string(y + dy)}, 200);
  };
  g_usleep(500'000);
  step({"mousemove", "--window", source, "60", "60"}, 300);
  step({"mousedown", "1"}, 300);
  for (const int d : {70, 90, 110})
    step({"mousemove", "--window", source, std::to_string(d), std::to_string(d)}, 200);
  // From just outside the source (both windows sit at the screen's top
  // left) towards the target, then a wiggle on it.
  for (const double f : {0.4, 0.8}) {
    over(static_cast<int>((130 - x) * (1 - f)), static_cast<int>((130 - y) * (1 - f)));
  }
  for (const auto& [dx, dy] : {std::pair{-5, -5}, {5, 5}, {0, 0}}) over(dx, dy);
  // A file drop reaches the page's navigation only after WebKit has asked
  // for the file; releasing at once sometimes loses the drop altogether.
  g_usleep(2'000'000);
  ok = xdotool({"mouseup", "1"}) && ok;
  g_usleep(500'000);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  g_spawn_close_pid(pid);
  return ok;
}

// One input step from the page: {"move": [x, y]} (window coordinates),
// {"click": button}, {"down": button}, {"up": button} or {"key": "alt+Left"}.
bool input_step(const std::string& window, const shell::Json& step) {
  if (step.contains("move")) {
    return xdotool({"mousemove", "--window", window, std::to_string(step["move"][0].get<int>()),
                    std::to_string(step["move"][1].get<int>())});
  }
  for (const char* action : {"click", "down", "up"}) {
    if (step.contains(action)) {
      const std::string command =
          std::string(action) == "click" ? "click" : std::string("mouse") + action;
      return xdotool({command, std::to_string(step[action].get<int>())});
    }
  }
  if (step.contains("key")) return xdotool({"key", step["key"].get<std::string>()});
  return false;
}

int main(int argc, char** argv) {
  const bool restart_mode = argc > 1 && std::strcmp(argv[1], "--restart") == 0;
  const char* start_uri = argc > 2 && std::strcmp(argv[1], "--start") == 0 ? argv[2] : nullptr;
  static Refusals refusals;
  g_log_set_handler("tavimek-shell", G_LOG_LEVEL_MESSAGE, keep_refusal, &refusals);
  const char* keyring_session = std::getenv("TAVIMEK_KEYRING_SESSION");
  const bool keyring = keyring_session != nullptr && std::strcmp(keyring_session, "1") == 0;
  auto opened = std::make_shared<shell::Json>(shell::Json::array());
  // Every call that reaches the application's own commands or "record".
  auto recorded = std::make_shared<shell::Json>(shell::Json::array());
  AppOverrides overrides;
  overrides.open_link = [opened](const std::string& url) -> Result<void> {
    opened->push_back(url);
    return {};
  };
  // No endpoint: the probe never reaches the network.
  overrides.updater = updater::UpdaterSettings{};
  overrides.wrap_own_commands = [recorded](shell::AsyncCommandHandler own) {
    return [recorded, own = std::move(own)](const shell::CommandCall& call,
                                            const shell::Reply& reply) {
      if (call.name.starts_with("tavimek_")) recorded->push_back(call.name);
      return own(call, reply);
    };
  };
  overrides.add_services = [&](shell::AppBuilder& builder) {
    shell::Service probe{.name = "probe", .init_script = isolated_checks()};
    probe.commands.emplace("record",
                           [recorded](const shell::CommandCall& call) -> shell::CommandResult {
                             recorded->push_back(call.name);
                             return shell::Json(nullptr);
                           });
    probe.commands.emplace(
        "records",
        [recorded](const shell::CommandCall&) -> shell::CommandResult { return *recorded; });
    probe.commands.emplace(
        "opened", [opened](const shell::CommandCall&) -> shell::CommandResult { return *opened; });
    probe.commands.emplace("refusals", [](const shell::CommandCall&) -> shell::CommandResult {
      std::lock_guard lock(refusals.mutex);
      return shell::Json(refusals.lines);
    });
    // {kind: "file" | "url", payload, to: [x, y]}: answers once the drop is over.
    probe.async_commands.emplace("drag", [](const shell::CommandCall& call, shell::Reply reply) {
      const std::string window = own_window();
      const shell::Json& args = call.args;
      if (window.empty() || !args.contains("to")) return reply(Error{"invalid_arguments", "drag"});
      std::thread([window, kind = args.value("kind", ""), payload = args.value("payload", ""),
                   x = args["to"][0].get<int>(), y = args["to"][1].get<int>(),
                   reply = std::move(reply)] {
        if (!drag_onto(window, kind, payload, x, y)) return reply(Error{"probe_drag_failed", kind});
        reply(shell::Json(nullptr));
      }).detach();
    });
    // The probe's visible X windows: its main window, and a menu while one is open.
    probe.commands.emplace("windows", [](const shell::CommandCall&) -> shell::CommandResult {
      gchar* out = nullptr;
      const std::string pid = std::to_string(getpid());
      const char* argv[] = {"xdotool", "search", "--onlyvisible", "--pid", pid.c_str(), nullptr};
      if (!g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr,
                        nullptr, &out, nullptr, nullptr, nullptr)) {
        return Error{"probe_no_window", ""};
      }
      int count = 0;
      for (const char* c = out; c != nullptr && *c != '\0'; ++c) count += *c == '\n';
      g_free(out);
      return shell::Json(count);
    });
    probe.commands.emplace("input", [](const shell::CommandCall& call) -> shell::CommandResult {
      const std::string window = own_window();
      if (window.empty()) return Error{"probe_no_window", ""};
      if (!call.args.contains("steps") || !call.args["steps"].is_array()) {
        return Error{"invalid_arguments", "steps"};
      }
      for (const auto& step : call.args["steps"]) {
        if (!input_step(window, step)) return Error{"probe_input_failed", step.dump()};
      }
      return shell::Json(nullptr);
    });
    probe.commands.emplace(
        "echo", [](const shell::CommandCall& call) -> shell::CommandResult { return call.args; });
    probe.commands.emplace("mode", [=](const shell::CommandCall&) -> shell::CommandResult {
      return shell::Json{{"restart", restart_mode}, {"keyring", keyring}};
    });
    // Sends `count` numbered messages to the page's channel from a worker
    // thread, then answers from there: the shell must carry both to the main thread, in order.
    // With delayMs the messages leave that much later, and "events sent" is
    // recorded (on the main thread, behind them) once they have.
    probe.async_commands.emplace("events", [recorded](const shell::CommandCall& call,
                                                      shell::Reply reply) {
      const Result<shell::ChannelId> channel = shell::channel_argument(call, "onEvent");
      if (!channel.ok()) return reply(channel.error());
      const int count = call.args.value("count", 0);
      const int delay_ms = call.args.value("delayMs", 0);
      std::thread([call, channel = channel.value(), count, delay_ms, recorded,
                   reply = std::move(reply)] {
        g_usleep(static_cast<gulong>(delay_ms) * 1000);
        for (int i = 0; i < count; ++i) {
          shell::send_to_channel(call, channel, shell::Json{{"event", "Progress"}, {"data", i}});
        }
        if (delay_ms > 0) {
          auto* keep = new std::shared_ptr<shell::Json>(recorded);
          g_main_context_invoke(
              nullptr,
              [](gpointer data) -> gboolean {
                auto* held = static_cast<std::shared_ptr<shell::Json>*>(data);
                (*held)->push_back("events sent");
                delete held;
                return G_SOURCE_REMOVE;
              },
              keep);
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
  };
  overrides.assets = &assets::probe_assets();
  for (const char* command : {"echo", "report", "mode", "events", "record", "records", "opened",
                              "refusals", "input", "drag", "windows"}) {
    overrides.extra_grants.push_back(std::string("plugin:probe|") + command);
  }
  if (start_uri != nullptr) overrides.start_uri = start_uri;
  return run_with(StartupHooks{}, LaunchOptions{}, overrides);
}
