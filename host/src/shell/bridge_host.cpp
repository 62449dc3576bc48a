#include "shell/bridge_host.h"

#include <string_view>

#include "shell/bridge_protocol.h"
#include "shell/shell_config.h"

namespace tavimek::shell {
namespace {

struct BridgeState {
  WebKitWebView* view;  // not owned: the bridge dies with the view
  const Dispatcher* dispatcher;
  std::string window_label;
  std::string key;
};

bool shows_asset_origin(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  if (uri == nullptr) return false;
  const std::string_view text = uri;
  const std::string_view origin = kAssetOrigin;
  return text.starts_with(origin) && (text.size() == origin.size() || text[origin.size()] == '/');
}

void reply_with(WebKitScriptMessageReply* reply, JSCContext* context, const CommandResult& result) {
  const std::string text = encode_reply(result);
  g_autoptr(JSCValue) value = jsc_value_new_string(context, text.c_str());
  webkit_script_message_reply_return_value(reply, value);
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer user_data) {
  const auto* state = static_cast<const BridgeState*>(user_data);
  JSCContext* context = jsc_value_get_context(message);
  if (!shows_asset_origin(state->view)) {
    reply_with(reply, context, Error{"origin_not_allowed", ""});
    return TRUE;
  }
  if (!jsc_value_is_string(message)) {
    reply_with(reply, context, Error{"malformed_message", "not a string"});
    return TRUE;
  }
  g_autofree char* text = jsc_value_to_string(message);
  Result<CommandCall> call =
      parse_bridge_message(text != nullptr ? text : "", state->key, state->window_label);
  if (!call.ok()) {
    reply_with(reply, context, call.error());
    return TRUE;
  }
  reply_with(reply, context, state->dispatcher->dispatch(call.value()));
  return TRUE;
}

void add_isolated_script(WebKitUserContentManager* content, const std::string& source) {
  g_autoptr(WebKitUserScript) script =
      webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                                       std::string(kBridgeWorld).c_str(), nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
}

}  // namespace

void install_bridge(WebKitWebView* view, WebKitUserContentManager* content,
                    const Dispatcher& dispatcher, std::string window_label) {
  auto* state = new BridgeState{view, &dispatcher, std::move(window_label), make_bridge_key()};
  const std::string world(kBridgeWorld);
  const std::string handler(kBridgeHandler);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, handler.c_str(),
                                                                         world.c_str());
  const std::string signal = "script-message-with-reply-received::" + handler;
  g_signal_connect_data(
      content, signal.c_str(), G_CALLBACK(on_message), state,
      [](gpointer data, GClosure*) { delete static_cast<BridgeState*>(data); }, GConnectFlags{});

  add_isolated_script(content, relay_script(state->key));
  for (const std::string& script : dispatcher.init_scripts()) add_isolated_script(content, script);
}

}  // namespace tavimek::shell
