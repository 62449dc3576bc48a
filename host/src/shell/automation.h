// Lets a WebDriver session drive the main window (automation mode only, see
// AutomationConfig): allows automation on the web context and answers every
// browsing context the session asks for with the one main web view. The
// driver reaches WebKit through the inspector server address that
// WebKitWebDriver puts in WEBKIT_INSPECTOR_SERVER when it starts the app.
#pragma once

#include <webkit/webkit.h>

#include <string>

namespace tavimek::shell {

struct AutomationTarget {
  WebKitWebView* view = nullptr;  // the main window's web view, set once it exists
  std::string name;               // the application's name and version, as
  std::string version;            // the session reports them to the driver
};

// `target` must outlive the context.
void allow_automation(WebKitWebContext* context, AutomationTarget& target);

}  // namespace tavimek::shell
