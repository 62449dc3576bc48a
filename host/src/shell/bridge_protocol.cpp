#include "shell/bridge_protocol.h"

#include <array>
#include <cstdio>

#include "platform/runtime.h"

namespace tavimek::shell {
namespace {

constexpr std::string_view kRelayTemplate = R"JS((() => {
  const METADATA = @METADATA@;
  const handler = window.webkit.messageHandlers.@HANDLER@;
  // The host hands this document its key once the document has committed;
  // requests made before that wait for it.
  let key = null;
  let waiting = [];
  const post = (cmd, args) => handler.postMessage(JSON.stringify({ key, cmd, args: args ?? {} }));
  const invoke = (cmd, args) => {
    const sent =
      key !== null ? post(cmd, args) : new Promise((resolve) => waiting.push(() => resolve(post(cmd, args))));
    return sent.then((text) => {
      const reply = JSON.parse(text);
      return reply.ok ? reply.value : Promise.reject(reply.error);
    });
  };
  const attach = (documentKey) => {
    key = String(documentKey);
    const ready = waiting;
    waiting = [];
    for (const send of ready) send();
  };
  const emit = (documentKey, detail) => {
    if (documentKey !== key) return;
    document.dispatchEvent(new CustomEvent("tavimek:ipc-event", { detail: String(detail) }));
  };
  globalThis.__tavimekBridge = Object.freeze({ invoke, emit, attach });
  document.addEventListener("tavimek:ipc-hello", (event) => {
    event.preventDefault();
    document.dispatchEvent(new CustomEvent("tavimek:ipc-metadata", { detail: METADATA }));
  });
  document.addEventListener("tavimek:ipc-request", (event) => {
    if (typeof event.detail !== "string") return;
    let request;
    try {
      request = JSON.parse(event.detail);
    } catch {
      return;
    }
    if (!request || typeof request.id !== "number" || typeof request.cmd !== "string") return;
    event.preventDefault();
    const respond = (body) =>
      document.dispatchEvent(
        new CustomEvent("tavimek:ipc-response", {
          detail: JSON.stringify(Object.assign({ id: request.id }, body)),
        }),
      );
    invoke(request.cmd, request.args).then(
      (value) => respond({ ok: true, value: value ?? null }),
      (error) => respond({ ok: false, error: String(error && error.message ? error.message : error) }),
    );
  });
})();
)JS";

// A JS string literal holding `text`: JSON's string syntax is a subset of
// JavaScript's, and ASCII-only output keeps U+2028/U+2029 and invalid UTF-8
// from reaching the script source.
std::string js_string_literal(std::string_view text) {
  return Json(std::string(text))
      .dump(-1, ' ', /*ensure_ascii=*/true, Json::error_handler_t::replace);
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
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
  const Json metadata{{"window", window_label}, {"webview", window_label}};
  std::string script(kRelayTemplate);
  // The metadata first: its text is escaped and cannot hold the other markers.
  replace_all(script, "@METADATA@",
              js_string_literal(metadata.dump(-1, ' ', false, Json::error_handler_t::replace)));
  replace_all(script, "@HANDLER@", kBridgeHandler);
  return script;
}

std::string attach_script(std::string_view document_key) {
  return "globalThis.__tavimekBridge?.attach(" + js_string_literal(document_key) + ");";
}

std::string channel_message_script(std::string_view document_key, ChannelId channel,
                                   const Json& message) {
  const Json detail{{"channel", channel}, {"message", message}};
  return "globalThis.__tavimekBridge?.emit(" + js_string_literal(document_key) + ", " +
         js_string_literal(detail.dump(-1, ' ', false, Json::error_handler_t::replace)) + ");";
}

Result<CommandCall> parse_bridge_message(std::string_view text, std::string_view expected_key,
                                         std::string_view window_label) {
  if (text.size() > kMaxBridgeMessageBytes) {
    return Error{"message_too_large", std::to_string(text.size()) + " bytes"};
  }
  const Json message = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!message.is_object()) return Error{"malformed_message", "not a JSON object"};
  const auto key = message.find("key");
  if (key == message.end() || !key->is_string() || expected_key.empty() ||
      !same_bridge_key(key->get_ref<const std::string&>(), expected_key)) {
    return Error{"bridge_key_mismatch", ""};
  }
  const auto cmd = message.find("cmd");
  if (cmd == message.end() || !cmd->is_string() || cmd->get_ref<const std::string&>().empty()) {
    return Error{"malformed_message", "cmd must be a non-empty string"};
  }
  CommandCall call{std::string(window_label), cmd->get<std::string>(), Json::object()};
  if (const auto args = message.find("args"); args != message.end() && !args->is_null()) {
    if (!args->is_object()) return Error{"malformed_message", "args must be an object"};
    call.args = *args;
  }
  return call;
}

std::string encode_reply(const CommandResult& result) {
  Json reply = result.ok() ? Json{{"ok", true}, {"value", result.value()}}
                           : Json{{"ok", false}, {"error", result.error().message()}};
  // Invalid UTF-8 in a value must not abort the reply.
  return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace tavimek::shell
