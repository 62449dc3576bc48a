#include "shell/bridge_protocol.h"

#include <array>
#include <cstdio>

#include "platform/runtime.h"
#include "shell/scripts/host_scripts.h"

namespace tavimek::shell {
namespace {

// A JS string literal holding `text`: JSON's string syntax is a subset of
// JavaScript's, and ASCII-only output keeps U+2028/U+2029 and invalid UTF-8
// from reaching the script source.
std::string js_string_literal(std::string_view text) {
  return Json(std::string(text))
      .dump(-1, ' ', /*ensure_ascii=*/true, Json::error_handler_t::replace);
}

// A call of the relay's `method`; nothing happens where no relay runs.
std::string relay_call(std::string_view method, const std::string& arguments) {
  return "globalThis[" + js_string_literal(contract::names::kRelayGlobal) + "]?." +
         std::string(method) + "(" + arguments + ");";
}

}  // namespace

bool same_bridge_key(std::string_view a, std::string_view b) {
  // Constant time in the key's length: nothing can time its guesses.
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

std::string make_bridge_key() {
  std::array<unsigned char, 32> bytes{};
  platform::fill_random(bytes);
  std::string key;
  for (const unsigned char b : bytes) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", b);
    key += hex;
  }
  return key;
}

std::string relay_script(std::string_view window_label) {
  namespace events = contract::events;
  const Json metadata{{"window", window_label}, {"webview", window_label}};
  const Json config{
      // Text, as the page receives it: objects do not cross script worlds.
      {"metadata", metadata.dump(-1, ' ', false, Json::error_handler_t::replace)},
      {"handler", kBridgeHandler},
      {"relayGlobal", contract::names::kRelayGlobal},
      {"events",
       {{"request", events::kRequest},
        {"response", events::kResponse},
        {"channel", events::kChannel},
        {"hello", events::kHello},
        {"metadata", events::kMetadata}}},
      // What the relay answers when the host's reply never comes back.
      {"commandFailed", contract::errors::kCommandFailed},
  };
  return scripts::with_config(scripts::relay(), config);
}

std::string attach_script(std::string_view document_key) {
  return relay_call("attach", js_string_literal(document_key));
}

std::string channel_message_script(std::string_view document_key, ChannelId channel,
                                   const Json& message) {
  const Json detail{{"channel", channel}, {"message", message}};
  return relay_call(
      "emit", js_string_literal(document_key) + ", " +
                  js_string_literal(detail.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

Result<CommandCall> parse_bridge_message(std::string_view text, std::string_view expected_key,
                                         std::string_view window_label) {
  if (text.size() > kMaxBridgeMessageBytes) {
    return Error{std::string(contract::errors::kMessageTooLarge),
                 std::to_string(text.size()) + " bytes"};
  }
  const Json message = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!message.is_object())
    return Error{std::string(contract::errors::kMalformedMessage), "not a JSON object"};
  const auto key = message.find("key");
  if (key == message.end() || !key->is_string() || expected_key.empty() ||
      !same_bridge_key(key->get_ref<const std::string&>(), expected_key)) {
    return Error{std::string(contract::errors::kBridgeKeyMismatch), ""};
  }
  const auto cmd = message.find("cmd");
  if (cmd == message.end() || !cmd->is_string() || cmd->get_ref<const std::string&>().empty()) {
    return Error{std::string(contract::errors::kMalformedMessage),
                 "cmd must be a non-empty string"};
  }
  CommandCall call{std::string(window_label), cmd->get<std::string>(), Json::object()};
  if (const auto args = message.find("args"); args != message.end() && !args->is_null()) {
    if (!args->is_object())
      return Error{std::string(contract::errors::kMalformedMessage), "args must be an object"};
    call.args = *args;
  }
  return call;
}

std::string encode_reply(const CommandResult& result) {
  if (result.ok()) {
    // Invalid UTF-8 in a value must not abort the reply.
    return Json{{"ok", true}, {"value", result.value()}}.dump(-1, ' ', false,
                                                              Json::error_handler_t::replace);
  }
  // The code for the page to branch on, the detail (when there is one) for its log.
  Json error{{"code", result.error().code}};
  if (!result.error().detail.empty()) error["detail"] = result.error().detail;
  const Json reply{{"ok", false}, {"error", std::move(error)}};
  // Invalid UTF-8 in a value must not abort the reply.
  return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace tavimek::shell
