// Lets a WebKit automation session drive the application's existing view. allow_automation
// connects the start of a session to on_automation_started, which describes the application and
// connects the request for a view to on_create_web_view. Both handlers work on the caller's
// AutomationTarget by address, so it must outlive the context and its sessions.
#define G_LOG_DOMAIN "tavimek-shell"
#include "shell/automation.h"

#include <cstdio>

namespace tavimek::shell {
namespace {

// The session's new browsing contexts are the main window itself: the app
// has one window, and a test must drive exactly what a user sees.
WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer user_data) {
  auto* target = static_cast<AutomationTarget*>(user_data);
  if (target->view == nullptr) g_warning("automation: no main window to drive yet");
  return target->view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                           gpointer user_data) {
  auto* target = static_cast<AutomationTarget*>(user_data);
  g_autoptr(WebKitApplicationInfo) info = webkit_application_info_new();
  webkit_application_info_set_name(info, target->name.c_str());
  unsigned major = 0, minor = 0, micro = 0;
  // Parts that do not parse stay 0: "2.5" gives 2, 5, 0, and text without a leading number gives
  // 0, 0, 0.
  if (std::sscanf(target->version.c_str(), "%u.%u.%u", &major, &minor, &micro) < 1) major = 0;
  webkit_application_info_set_version(info, static_cast<guint64>(major),
                                      static_cast<guint64>(minor), static_cast<guint64>(micro));
  webkit_automation_session_set_application_info(session, info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), target);
  g_debug("automation session %s started", webkit_automation_session_get_id(session));
}

}  // namespace

void allow_automation(WebKitWebContext* context, AutomationTarget& target) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  // The target is read when a signal arrives, not here, so its view may be filled in after this
  // call.
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), &target);
}

}  // namespace tavimek::shell
