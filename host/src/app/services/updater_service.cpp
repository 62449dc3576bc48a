#include "app/services/updater_service.h"

#include <memory>
#include <utility>

#include "contract/bridge_contract.h"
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

// The answer the page gets: the updater's error as it is, which the
// bridge sends as "code: detail"; the page goes by the code.
Updater::Done answer_page(Reply reply) {
  return [reply = std::move(reply)](Result<Json> result) { reply(std::move(result)); };
}

// Where the download events of a call go: the page channel its `onEvent`
// names (a copy of the call's sender, which outlives the call), or nowhere
// when `required` is false and no channel was named.
Result<Updater::EventSink> event_sink(const CommandCall& call, bool required) {
  const bool named =
      call.args.is_object() && call.args.contains("onEvent") && !call.args["onEvent"].is_null();
  if (!named && !required) return Updater::EventSink{};
  auto channel = shell::channel_argument(call, "onEvent");
  if (!channel.ok()) return channel.error();
  return Updater::EventSink([channels = call.channels, id = channel.value()](const Json& event) {
    if (channels) channels(id, event);
  });
}

}  // namespace

namespace {

Service service_over(const std::shared_ptr<Updater>& engine) {
  namespace granted = contract::commands::granted;
  Service service{.name = service_part(granted::kUpdaterCheck)};

  service.async_commands.emplace(
      command_part(granted::kUpdaterCheck), [engine](const CommandCall& call, Reply reply) {
        auto options = updater::check_options_from(call.args);
        if (!options.ok()) return reply(argument_error(call, options.error()));
        engine->check(std::move(options).value(), answer_page(std::move(reply)));
      });

  const auto downloading = [engine](bool install, bool events_required) {
    return [engine, install, events_required](const CommandCall& call, Reply reply) {
      auto rid = updater::rid_from(call.args);
      if (!rid.ok()) return reply(argument_error(call, rid.error()));
      auto options = updater::download_options_from(call.args);
      if (!options.ok()) return reply(argument_error(call, options.error()));
      auto sink = event_sink(call, events_required);
      if (!sink.ok()) return reply(sink.error());
      if (install) {
        engine->download_and_install(rid.value(), std::move(options).value(),
                                     std::move(sink).value(), answer_page(std::move(reply)));
      } else {
        engine->download(rid.value(), std::move(options).value(), std::move(sink).value(),
                         answer_page(std::move(reply)));
      }
    };
  };
  service.async_commands.emplace(command_part(granted::kUpdaterDownloadAndInstall),
                                 downloading(true, true));
  service.async_commands.emplace(command_part(granted::kUpdaterDownload),
                                 downloading(false, false));

  service.async_commands.emplace(command_part(granted::kUpdaterInstall),
                                 [engine](const CommandCall& call, Reply reply) {
                                   auto rid = updater::rid_from(call.args);
                                   if (!rid.ok()) return reply(argument_error(call, rid.error()));
                                   engine->install(rid.value(), answer_page(std::move(reply)));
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
