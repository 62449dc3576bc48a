#include "shell/bridge_host.h"

#include <memory>
#include <string_view>
#include <utility>

#include "shell/bridge_protocol.h"
#include "shell/shell_config.h"

namespace tavimek::shell {
namespace {

bool shows_asset_origin(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  if (uri == nullptr) return false;
  const std::string_view text = uri;
  const std::string_view origin = kAssetOrigin;
  return text.starts_with(origin) && (text.size() == origin.size() || text[origin.size()] == '/');
}

// Runs `work` on the main thread: at once when called there (the main loop
// owns the default context), else queued in order behind earlier work.
void on_main_thread(std::function<void()> work) {
  auto* task = new std::function<void()>(std::move(work));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      task, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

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
  std::string key;
};

// Delivers channel messages while the view still shows the app's own page;
// a message for a page that went elsewhere is dropped.
ChannelSender channel_sender(std::shared_ptr<ViewHandle> handle) {
  return [handle = std::move(handle)](ChannelId channel, const Json& message) {
    on_main_thread([handle, script = channel_message_script(channel, message)] {
      WebKitWebView* view = handle->get();
      if (view == nullptr) return;
      if (shows_asset_origin(view)) {
        const std::string world(kBridgeWorld);
        webkit_web_view_evaluate_javascript(view, script.c_str(),
                                            static_cast<gssize>(script.size()), world.c_str(),
                                            nullptr, nullptr, nullptr, nullptr);
      }
      g_object_unref(view);
    });
  };
}

// Answers one relay message, possibly later and from another thread. The
// reply object and its script context are kept alive until then.
Reply reply_for(WebKitScriptMessageReply* reply, JSCContext* context) {
  webkit_script_message_reply_ref(reply);
  g_object_ref(context);
  struct Held {
    WebKitScriptMessageReply* reply;
    JSCContext* context;
    ~Held() {
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    }
  };
  auto held = std::make_shared<Held>(reply, context);
  return [held](CommandResult result) {
    on_main_thread([held, text = encode_reply(result)] {
      g_autoptr(JSCValue) value = jsc_value_new_string(held->context, text.c_str());
      webkit_script_message_reply_return_value(held->reply, value);
    });
  };
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer user_data) {
  const auto* state = static_cast<const BridgeState*>(user_data);
  Reply answer = reply_for(reply, jsc_value_get_context(message));
  WebKitWebView* view = state->view->get();
  const bool own_page = view != nullptr && shows_asset_origin(view);
  if (view != nullptr) g_object_unref(view);
  if (!own_page) {
    answer(Error{"origin_not_allowed", ""});
    return TRUE;
  }
  if (!jsc_value_is_string(message)) {
    answer(Error{"malformed_message", "not a string"});
    return TRUE;
  }
  g_autofree char* text = jsc_value_to_string(message);
  Result<CommandCall> call =
      parse_bridge_message(text != nullptr ? text : "", state->key, state->window_label);
  if (!call.ok()) {
    answer(call.error());
    return TRUE;
  }
  CommandCall command = std::move(call).value();
  command.channels = channel_sender(state->view);
  state->dispatcher->dispatch(command, std::move(answer));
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
  auto* state = new BridgeState{std::make_shared<ViewHandle>(view), &dispatcher,
                                std::move(window_label), make_bridge_key()};
  const std::string world(kBridgeWorld);
  const std::string handler(kBridgeHandler);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, handler.c_str(),
                                                                         world.c_str());
  const std::string signal = "script-message-with-reply-received::" + handler;
  g_signal_connect_data(
      content, signal.c_str(), G_CALLBACK(on_message), state,
      [](gpointer data, GClosure*) { delete static_cast<BridgeState*>(data); }, GConnectFlags{});

  add_isolated_script(content, relay_script(state->key, state->window_label));
  for (const std::string& script : dispatcher.init_scripts()) add_isolated_script(content, script);
}

}  // namespace tavimek::shell
