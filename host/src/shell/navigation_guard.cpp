#define G_LOG_DOMAIN "tavimek-shell"
#include "shell/navigation_guard.h"

#include <utility>

#include "shell/context_menu.h"
#include "shell/navigation_policy.h"

namespace tavimek::shell {
namespace {

NavigationTrigger trigger_of(WebKitNavigationAction* action) {
  switch (webkit_navigation_action_get_navigation_type(action)) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
      return NavigationTrigger::kLinkClick;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED:
      return NavigationTrigger::kFormSubmit;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
      return NavigationTrigger::kBackForward;
    case WEBKIT_NAVIGATION_TYPE_RELOAD:
      return NavigationTrigger::kReload;
    default:
      return NavigationTrigger::kOther;
  }
}

void note_refused(const char* what, const char* uri) {
  g_message("refused %s: %s", what, loggable_address(uri != nullptr ? uri : "").c_str());
}

// Judges a navigation or new window; true when the web view may go on.
// Links for the system's opener are handed to it here.
bool allows_action(const NavigationGuardConfig& config, WebKitNavigationAction* action,
                   bool new_window) {
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string address = uri != nullptr ? uri : "";
  const NavigationRequest request{
      .uri = address,
      .trigger = trigger_of(action),
      .user_gesture = webkit_navigation_action_is_user_gesture(action) != FALSE,
      .new_window = new_window,
  };
  switch (decide_navigation(request, config.own_origin)) {
    case NavigationVerdict::kAllow:
      return true;
    case NavigationVerdict::kOpenExternally:
      if (config.open_link) {
        const Result<void> opened = config.open_link(address);
        if (!opened.ok()) note_refused("link the system could not open", uri);
      }
      return false;
    case NavigationVerdict::kRefuse:
      note_refused(new_window ? "new window" : "navigation", uri);
      return false;
  }
  return false;
}

void decide_action(const NavigationGuardConfig& config, WebKitPolicyDecision* decision,
                   bool new_window) {
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  if (allows_action(config, action, new_window)) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
}

// window.open reaches the shell here rather than as a policy decision. The
// app has one window: no web view is ever created.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer user_data) {
  const auto& config = *static_cast<const NavigationGuardConfig*>(user_data);
  (void)allows_action(config, action, /*new_window=*/true);
  return nullptr;
}

// The main frame's document, once its response is in: only the app's own
// may be shown. Subresources and subframes pass.
void decide_response(const NavigationGuardConfig& config, WebKitPolicyDecision* decision) {
  auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
  if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) {
    webkit_policy_decision_use(decision);
    return;
  }
  const char* uri =
      webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
  if (uri != nullptr && is_allowed_main_document(uri, config.own_origin, config.start_uri)) {
    webkit_policy_decision_use(decision);
    return;
  }
  webkit_policy_decision_ignore(decision);
  note_refused("main frame document", uri);
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer user_data) {
  const auto& config = *static_cast<const NavigationGuardConfig*>(user_data);
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
      decide_action(config, decision, /*new_window=*/false);
      break;
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      decide_action(config, decision, /*new_window=*/true);
      break;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
      decide_response(config, decision);
      break;
    default:
      webkit_policy_decision_ignore(decision);
      break;
  }
  return TRUE;
}

// WebKit's default shows an error page in the window for a failed load (for
// one the guard refused too); the app's window never shows one.
gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, char* uri, GError* error, gpointer) {
  if (!g_error_matches(error, WEBKIT_POLICY_ERROR,
                       WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) &&
      !g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
    note_refused("failed load", uri);
  }
  return TRUE;
}

// The last line: whatever reached the main frame without being asked about
// (about:blank, say) is replaced by the app's start at once.
void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer user_data) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  const auto& config = *static_cast<const NavigationGuardConfig*>(user_data);
  const char* uri = webkit_web_view_get_uri(view);
  if (uri != nullptr && is_allowed_main_document(uri, config.own_origin, config.start_uri)) return;
  note_refused("committed document", uri);
  webkit_web_view_load_uri(view, (config.own_origin + "/").c_str());
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, WebKitHitTestResult*,
                         gpointer user_data) {
  const auto& config = *static_cast<const NavigationGuardConfig*>(user_data);
  // TRUE shows no menu at all: nothing was left in it.
  return trim_context_menu(menu, config.developer_tools) ? FALSE : TRUE;
}

}  // namespace

void install_navigation_guard(WebKitWebView* view, NavigationGuardConfig config) {
  auto* held = new NavigationGuardConfig(std::move(config));
  // The view owns the config: it goes when the view is finalized, after
  // its handlers.
  g_object_set_data_full(G_OBJECT(view), "tavimek-navigation-guard", held,
                         [](gpointer data) { delete static_cast<NavigationGuardConfig*>(data); });
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), held);
  g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), held);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), held);
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), held);
  g_signal_connect(view, "create", G_CALLBACK(on_create), held);
}

}  // namespace tavimek::shell
