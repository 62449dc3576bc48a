/*
 * Reads single arguments out of a call's JSON and turns a missing or wrong one into an
 * invalid_arguments error that names the command and the argument, ready for a handler to return.
 * It also adapts handlers that answer at once to the asynchronous form the dispatcher calls, and
 * passes channel messages on.
 */
#include "shell/command.h"

namespace tavimek::shell {

Result<std::string> string_argument(const CommandCall& call, const char* name) {
  if (!call.args.is_object()) {
    return bridge_error(contract::errors::kInvalidArguments,
                        call.name + ": arguments must be an object");
  }
  const auto it = call.args.find(name);
  if (it == call.args.end() || !it->is_string()) {
    return bridge_error(contract::errors::kInvalidArguments,
                        call.name + ": " + name + " must be a string");
  }
  return it->get<std::string>();
}

Result<ChannelId> channel_argument(const CommandCall& call, const char* name) {
  // 9007199254740991; a parsed 9007199254740992 is refused.
  constexpr std::uint64_t kMaxSafeInteger = (std::uint64_t{1} << 53) - 1;
  const auto invalid = [&] {
    return bridge_error(contract::errors::kInvalidArguments,
                        call.name + ": " + name + " must be a channel id");
  };
  if (!call.args.is_object()) return invalid();
  const auto it = call.args.find(name);
  if (it == call.args.end()) return invalid();
  if (it->is_number_unsigned()) {
    const auto id = it->get<std::uint64_t>();
    if (id <= kMaxSafeInteger) return ChannelId{id};
  } else if (it->is_number_integer()) {
    // An int stored from C++ is signed, so 5 can arrive here; so does a parsed -1, which is
    // refused.
    const auto id = it->get<std::int64_t>();
    if (id >= 0) return ChannelId(static_cast<std::uint64_t>(id));
  }
  return invalid();
}

AsyncCommandHandler answer_at_once(
    std::function<std::optional<CommandResult>(const CommandCall&)> answer) {
  // On nullopt the reply stays untouched, so Dispatcher::dispatch can answer unknown_command
  // itself.
  return [answer = std::move(answer)](const CommandCall& call, const Reply& reply) {
    std::optional<CommandResult> result = answer(call);
    if (!result) return false;
    reply(std::move(*result));
    return true;
  };
}

void send_to_channel(const CommandCall& call, ChannelId channel, const Json& message) {
  // Calling an empty std::function would throw.
  if (call.channels) call.channels(channel, message);
}

}  // namespace tavimek::shell
