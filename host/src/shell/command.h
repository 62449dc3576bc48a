// Commands from the page, as the window shell sees them.
//
// A call names a command (one of the application's own, or for a service
// "plugin:<service>|<command>") and carries a JSON object of named
// arguments. A command answers a JSON value or an Error whose code the page
// receives as its rejection string.
//
// A long-running command answers later through a Reply, and may meanwhile
// send messages to a channel the page opened and passed as an argument (a
// number, read with channel_argument). Both may be used from any thread:
// the window shell carries them over to the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "contract/bridge_contract.h"

namespace tavimek::shell {

using Json = nlohmann::json;

using ChannelId = std::uint64_t;

// Delivers one message to a page channel. Messages to one channel arrive in
// the order sent; a message for a page that is gone is dropped.
using ChannelSender = std::function<void(ChannelId, const Json&)>;

struct CommandCall {
  std::string window_label;  // the window whose page sent the call
  std::string name;
  Json args = Json::object();
  ChannelSender channels;  // empty when the caller has no page (tests, tools)
};

using CommandResult = Result<Json>;

// The parts of a service's command name, "plugin:<service>|<command>"; both
// empty for any other name. Services register under these parts of the
// names in contract/bridge.json.
struct ServiceCommandName {
  std::string_view service;
  std::string_view command;
};
[[nodiscard]] constexpr ServiceCommandName split_service_command(std::string_view name) {
  constexpr std::string_view kPrefix = "plugin:";
  if (!name.starts_with(kPrefix)) return {};
  const std::string_view rest = name.substr(kPrefix.size());
  const size_t bar = rest.find('|');
  if (bar == std::string_view::npos) return {};
  return {rest.substr(0, bar), rest.substr(bar + 1)};
}

// A command of a service that answers at once, on the main thread.
using CommandFn = std::function<CommandResult(const CommandCall&)>;

// Answers a call. Call it exactly once, from any thread; a Reply dropped
// without an answer answers "command_failed" so the page never waits forever.
using Reply = std::function<void(CommandResult)>;

// The application's own handler when its commands may answer later: it
// takes a call it knows (keeping a copy of `reply` to answer it, from any
// thread) and returns true, or returns false for every other name.
using AsyncCommandHandler = std::function<bool(const CommandCall&, const Reply&)>;

// A command of a service that may answer later. It starts on the main
// thread; the call it receives is valid only during that first invocation,
// so it copies what it needs.
using AsyncCommandFn = std::function<void(const CommandCall&, Reply)>;

// The application's own handler for commands that answer at once, made into
// the one own handler: `answer` answers the names it knows and returns
// nullopt for every other, which the shell then reports as unknown.
[[nodiscard]] AsyncCommandHandler answer_at_once(
    std::function<std::optional<CommandResult>(const CommandCall&)> answer);

// Reads a string argument; fails with "invalid_arguments" when it is
// missing or not a string. Never throws.
[[nodiscard]] Result<std::string> string_argument(const CommandCall& call, const char* name);

// Reads a channel argument: a whole number from 0 to 2^53 - 1 (the page's
// channel ids). Fails with "invalid_arguments" otherwise. Never throws.
[[nodiscard]] Result<ChannelId> channel_argument(const CommandCall& call, const char* name);

// An error with one of the bridge's codes (contract::errors, from
// contract/bridge.json).
[[nodiscard]] inline Error bridge_error(std::string_view code, std::string detail = {}) {
  return Error{std::string(code), std::move(detail)};
}

// Sends a message to a channel of the calling page; does nothing when the
// call has no page.
void send_to_channel(const CommandCall& call, ChannelId channel, const Json& message);

}  // namespace tavimek::shell
