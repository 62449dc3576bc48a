/*
 * Assembles the application and runs it until its event loop ends. run() settles the options, then
 * run_with() registers services on the builder, builds the context, lays the overrides over it and
 * hands its shell part to the builder. Failures found on the way go to abandon_start(), which ends
 * the process, so the code after each check may assume success.
 */
#include "app/run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "app/own_commands.h"
#include "app/services/bundle.h"
#include "app/services/updater_service.h"
#include "app/session_keychain.h"
#include "app/updater_config.h"
#include "platform/process.h"
#include "platform/runtime.h"
#include "shell/services/opener.h"
#include "shell/services/process_control.h"

namespace tavimek {
namespace {

// Line breaks in the message become spaces, so "a\nb" is still one line, "a b". std::exit does not
// unwind the stack: the callers' locals, the builder among them, are not destroyed.
[[noreturn]] void abandon_start(const std::string& message) {
  std::string line = message;
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  std::exit(kStartFailureExitCode);
}

// Shared by the starting thread and the context thread without a lock: the first reads it only
// after the join. It lives on create_context()'s stack, which the join also makes sound.
struct ContextJob {
  const StartupHooks* hooks;
  std::optional<AppContext> context;
  std::string failure;
};

// No exception may leave a thread's start routine, so each is turned into text here. The context
// then stays empty, which is how create_context() learns of the failure.
void* build_context(void* arg) {
  auto* job = static_cast<ContextJob*>(arg);
  platform::name_current_thread("gen-context");
  try {
    job->context = job->hooks->make_context();
  } catch (const std::exception& e) {
    job->failure = e.what();
  } catch (...) {
    job->failure = "unknown error";
  }
  return nullptr;
}

// The context is built by one large routine; its own thread gives it an
// 8 MiB stack whatever the main thread's limit is.
AppContext create_context(const StartupHooks& hooks) {
  ContextJob job{&hooks, std::nullopt, {}};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kContextThreadStack);
  pthread_t thread{};
  const int started = hooks.start_thread(&thread, &attr, build_context, &job);
  pthread_attr_destroy(&attr);
  if (started != 0) {
    // pthread_create returns its error number instead of setting errno, hence strerror of the
    // result.
    abandon_start(std::string("unable to create thread with 8MiB stack: ") +
                  std::strerror(started));
  }
  pthread_join(thread, nullptr);
  // The missing context decides, not the failure text, which may be empty when an exception's
  // what() is.
  if (!job.context) {
    abandon_start("the generated context failed during its creation: " + job.failure);
  }
  return std::move(*job.context);
}

}  // namespace

void register_services(shell::AppBuilder& builder, const LaunchOptions& options,
                       const AppOverrides& overrides) {
  builder.add_opener({.open_links_from_page = true, .open = overrides.open_link, .reveal = {}});
  builder.add_service(shell::process_service(builder.lifecycle()));
  builder.set_relaunch_target(relaunch_target);
  // Updater settings given in the overrides replace the computed ones whole, so the options'
  // endpoint, certificates and install bundle play no part then.
  builder.add_service(updater_service(
      overrides.updater ? *overrides.updater : updater_settings(options), builder.lifecycle()));
  shell::AsyncCommandHandler own =
      options.automation ? own_command_handler(session_keychain(kAutomationSecretService))
                         : own_command_handler();
  builder.set_async_command_handler(
      overrides.wrap_own_commands ? overrides.wrap_own_commands(std::move(own)) : std::move(own));
  if (overrides.add_services) overrides.add_services(builder);
}

void register_context_services(shell::AppBuilder& builder, const AppContext& context) {
  builder.add_service(shell::app_info_service(std::string(context.identity.product_name),
                                              std::string(context.identity.version),
                                              std::string(context.identity.bundle_identifier)));
}

int run_with(const StartupHooks& hooks, const LaunchOptions& options,
             const AppOverrides& overrides) {
  shell::AppBuilder builder;
  register_services(builder, options, overrides);
  AppContext context = create_context(hooks);
  // Set after the context is built, since make_context() takes no options.
  context.shell.automation = {.enabled = options.automation};
  if (overrides.assets != nullptr) context.shell.assets = overrides.assets;
  if (overrides.start_uri) context.shell.start_uri = *overrides.start_uri;
  // The permission table is replaced, not extended: it is made anew from the main window's grants,
  // with the extra commands added to the first of them, which must therefore exist. Without extra
  // commands the context's own table stays.
  if (!overrides.extra_grants.empty()) {
    std::vector<shell::Grant> grants = main_window_grants();
    for (const std::string& command : overrides.extra_grants) {
      grants.front().commands.push_back(command);
    }
    context.shell.permissions = shell::PermissionTable(grants);
  }
  register_context_services(builder, context);
  Result<int> status = builder.run(context.shell);
  if (!status.ok()) {
    abandon_start("error while running " + std::string(context.identity.product_name) + ": " +
                  status.error().message());
  }
  return status.value();
}

int run(std::span<const char* const> arguments, AutomationBuild build) {
  Result<LaunchOptions> options =
      parse_launch_options(arguments, build == AutomationBuild::accepted);
  if (!options.ok()) abandon_start(options.error().message());
  // Comes before run_with(), so a refused install bundle ends the start before an updater exists.
  if (auto target = check_install_bundle(options.value(), platform::current_executable());
      !target.ok()) {
    abandon_start(target.error().message());
  }
  return run_with(StartupHooks{}, options.value());
}

}  // namespace tavimek
