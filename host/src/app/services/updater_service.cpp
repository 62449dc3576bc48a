#include "app/services/updater_service.h"

#include <memory>
#include <optional>
#include <utility>

#include "contract/bridge_commands.h"
#include "updater/command_args.h"
#include "updater/updater.h"

namespace tavimek {
namespace {

using shell::command_part;
using shell::CommandCall;
using shell::Json;
using shell::Reply;
using shell::Service;
using shell::service_part;
using updater::Updater;

// An argument fault, with the command's name in front of its detail as the
// bridge's own argument errors have it.
Error argument_error(const CommandCall& call, const Error& error) {
  return Error{error.code, call.name + ": " + error.detail};
}

// Where the download events of a call go: the page channel the call named
// (a copy of the call's sender, which outlives the call), or nowhere.
Updater::EventSink event_sink(const CommandCall& call, std::optional<shell::ChannelId> channel) {
  if (!channel) return {};
  return [channels = call.channels, id = *channel](const Json& event) {
    if (channels) channels(id, event);
  };
}

Service service_over(const std::shared_ptr<Updater>& engine) {
  namespace granted = contract::commands::granted;
  Service service{.name = service_part(granted::kUpdaterCheck)};

  service.async_commands.emplace(
      command_part(granted::kUpdaterCheck), [engine](const CommandCall& call, Reply reply) {
        auto args = contract::read_updater_check_args(call.args);
        if (!args.ok()) return reply(argument_error(call, args.error()));
        engine->check(updater::check_options(args.value()), std::move(reply));
      });

  service.async_commands.emplace(
      command_part(granted::kUpdaterDownload), [engine](const CommandCall& call, Reply reply) {
        auto args = contract::read_updater_download_args(call.args);
        if (!args.ok()) return reply(argument_error(call, args.error()));
        engine->download(args.value().rid, updater::download_options(args.value()),
                         event_sink(call, args.value().on_event), std::move(reply));
      });

  service.async_commands.emplace(
      command_part(granted::kUpdaterDownloadAndInstall),
      [engine](const CommandCall& call, Reply reply) {
        auto args = contract::read_updater_download_and_install_args(call.args);
        if (!args.ok()) return reply(argument_error(call, args.error()));
        engine->download_and_install(args.value().rid, updater::download_options(args.value()),
                                     event_sink(call, args.value().on_event), std::move(reply));
      });

  service.async_commands.emplace(command_part(granted::kUpdaterInstall),
                                 [engine](const CommandCall& call, Reply reply) {
                                   auto args = contract::read_updater_install_args(call.args);
                                   if (!args.ok()) return reply(argument_error(call, args.error()));
                                   engine->install(args.value().rid, std::move(reply));
                                 });
  return service;
}

}  // namespace

// Replies and channel messages may be sent from any thread (the bridge
// carries them to the main thread in order), so the updater delivers them
// straight from its workers.
Service updater_service(updater::UpdaterSettings settings) {
  return service_over(std::make_shared<Updater>(std::move(settings)));
}

Service updater_service(updater::UpdaterSettings settings, shell::Lifecycle& lifecycle) {
  auto engine = std::make_shared<Updater>(std::move(settings));
  // Quitting or restarting stops downloads, waits for an installation that
  // has begun, and removes kept downloads before a restart replaces the
  // process.
  lifecycle.add_work_to_finish([engine](std::chrono::steady_clock::time_point deadline) {
    return engine->shutdown(deadline);
  });
  return service_over(engine);
}

}  // namespace tavimek
