#include "shell/bridge_host.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "shell/bridge_protocol.h"
#include "shell/document_binding.h"
#include "shell/main_thread.h"
#include "shell/navigation_policy.h"

namespace tavimek::shell {
namespace {

// A web view that may be gone by the time a late answer or channel message
// is ready; shared by every reply and sender of the bridge.
class ViewHandle {
 public:
  explicit ViewHandle(WebKitWebView* view) { g_weak_ref_init(&ref_, view); }
  ~ViewHandle() { g_weak_ref_clear(&ref_); }
  ViewHandle(const ViewHandle&) = delete;
  ViewHandle& operator=(const ViewHandle&) = delete;

  // A new reference to the view, or null when it has been destroyed.
  [[nodiscard]] WebKitWebView* get() { return static_cast<WebKitWebView*>(g_weak_ref_get(&ref_)); }

 private:
  GWeakRef ref_;
};

struct BridgeState {
  std::shared_ptr<ViewHandle> view;
  const Dispatcher* dispatcher;
  std::string window_label;
  std::string own_origin;
  // Shared with the channel senders of calls that may outlive a document.
  std::shared_ptr<DocumentBinding> binding = std::make_shared<DocumentBinding>();
};

void evaluate_in_bridge_world(WebKitWebView* view, const std::string& script) {
  const std::string world(kBridgeWorld);
  webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()),
                                      world.c_str(), nullptr, nullptr, nullptr, nullptr);
}

// Delivers channel messages to the document that made the call, as long as
// it is still the one shown; a message for a document that is gone is
// dropped (and the relay of a newer document would drop it too).
ChannelSender channel_sender(std::shared_ptr<ViewHandle> handle,
                             std::shared_ptr<const DocumentBinding> binding,
                             std::string document_key) {
  return [handle = std::move(handle), binding = std::move(binding),
          document_key = std::move(document_key)](ChannelId channel, const Json& message) {
    post_to_main_thread([handle, binding, document_key,
                         script = channel_message_script(document_key, channel, message)] {
      if (binding->key() != document_key) return;
      WebKitWebView* view = handle->get();
      if (view == nullptr) return;
      evaluate_in_bridge_world(view, script);
      g_object_unref(view);
    });
  };
}

// Answers one relay message, possibly later and from another thread. The
// reply object and its script context are kept alive until then.
Reply reply_for(WebKitScriptMessageReply* reply, JSCContext* context) {
  webkit_script_message_reply_ref(reply);
  g_object_ref(context);
  // A constructor of its own: make_shared of an aggregate needs
  // parenthesised aggregate initialisation, which clang only has from 16
  // (the fuzz build uses Debian's clang 14).
  struct Held {
    Held(WebKitScriptMessageReply* r, JSCContext* c) : reply(r), context(c) {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    WebKitScriptMessageReply* reply;
    JSCContext* context;
    ~Held() {
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    }
  };
  auto held = std::make_shared<Held>(reply, context);
  return [held](CommandResult result) {
    post_to_main_thread([held, text = encode_reply(result)] {
      g_autoptr(JSCValue) value = jsc_value_new_string(held->context, text.c_str());
      webkit_script_message_reply_return_value(held->reply, value);
    });
  };
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer user_data) {
  const auto& state = **static_cast<const std::shared_ptr<BridgeState>*>(user_data);
  Reply answer = reply_for(reply, jsc_value_get_context(message));
  // Judged by the document committed now, never by where the view is
  // heading: a document that is being replaced still runs until the next
  // one commits.
  const std::string& document_key = state.binding->key();
  if (document_key.empty()) {
    answer(bridge_error(contract::errors::kOriginNotAllowed));
    return TRUE;
  }
  if (!jsc_value_is_string(message)) {
    answer(bridge_error(contract::errors::kMalformedMessage, "not a string"));
    return TRUE;
  }
  g_autofree char* text = jsc_value_to_string(message);
  Result<CommandCall> call =
      parse_bridge_message(text != nullptr ? text : "", document_key, state.window_label);
  if (!call.ok()) {
    answer(call.error());
    return TRUE;
  }
  CommandCall command = std::move(call).value();
  command.channels = channel_sender(state.view, state.binding, document_key);
  state.dispatcher->dispatch(command, std::move(answer));
  return TRUE;
}

// A new document in the main frame: the one before it loses its key, and an
// own document gets a fresh one in its relay.
void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer user_data) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  const auto& state = **static_cast<const std::shared_ptr<BridgeState>*>(user_data);
  const char* uri = webkit_web_view_get_uri(view);
  const std::optional<std::string> key =
      state.binding->commit(uri != nullptr && is_own_origin(uri, state.own_origin));
  if (key) evaluate_in_bridge_world(view, attach_script(*key));
}

// The scripts run in the top frame of the own origin's documents only: a
// document of any other origin never holds the relay or a service script.
void add_isolated_script(WebKitUserContentManager* content, const std::string& source,
                         const std::string& own_origin) {
  const std::string pattern = own_origin + "/*";
  const char* const allow[] = {pattern.c_str(), nullptr};
  g_autoptr(WebKitUserScript) script =
      webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                                       std::string(kBridgeWorld).c_str(), allow, nullptr);
  webkit_user_content_manager_add_script(content, script);
}

// Each signal connection owns a reference to the shared state.
gpointer hold(const std::shared_ptr<BridgeState>& state) {
  return new std::shared_ptr<BridgeState>(state);
}
void release(gpointer data, GClosure*) { delete static_cast<std::shared_ptr<BridgeState>*>(data); }

}  // namespace

void install_bridge(WebKitWebView* view, WebKitUserContentManager* content,
                    const Dispatcher& dispatcher, std::string window_label,
                    std::string own_origin) {
  auto state =
      std::make_shared<BridgeState>(BridgeState{std::make_shared<ViewHandle>(view), &dispatcher,
                                                std::move(window_label), std::move(own_origin)});
  const std::string world(kBridgeWorld);
  const std::string handler(kBridgeHandler);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, handler.c_str(),
                                                                         world.c_str());
  const std::string signal = "script-message-with-reply-received::" + handler;
  g_signal_connect_data(content, signal.c_str(), G_CALLBACK(on_message), hold(state), release,
                        GConnectFlags{});
  g_signal_connect_data(view, "load-changed", G_CALLBACK(on_load_changed), hold(state), release,
                        GConnectFlags{});

  add_isolated_script(content, relay_script(state->window_label), state->own_origin);
  for (const std::string& script : dispatcher.init_scripts()) {
    add_isolated_script(content, script, state->own_origin);
  }
}

}  // namespace tavimek::shell
