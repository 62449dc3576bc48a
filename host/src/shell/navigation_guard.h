// Keeps the main window on its own page: the navigation policy of
// navigation_policy.h applied to a web view.
//
// install_navigation_guard() decides every navigation, new window and main
// frame response of the view: links the user follows out of the app go to
// `open_link` (the same opener the page's open_url reaches), everything
// else that would take the window away is refused and noted on standard
// error without the address's query. A failed load never shows WebKit's
// error page, and should a document that is not the app's own ever commit
// in the main frame, the window goes back to the app's start. The context
// menu loses every entry that navigates (context_menu.h). Drops follow the
// same rules: a file or link dropped where the page does not take it would
// be a navigation of the main frame, and is refused like one.
// Main thread only; the guard lives as long as the view.
#pragma once

#include <webkit/webkit.h>

#include <string>

#include "shell/shell_config.h"

namespace tavimek::shell {

struct NavigationGuardConfig {
  std::string own_origin;  // "scheme://host" of the app's documents
  std::string start_uri;   // the address the shell loads first
  LinkOpener open_link;    // may be empty: such links are then only refused
  bool developer_tools = false;
};

void install_navigation_guard(WebKitWebView* view, NavigationGuardConfig config);

}  // namespace tavimek::shell
