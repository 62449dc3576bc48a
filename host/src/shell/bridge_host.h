// Connects a web view's page to the dispatcher.
//
// install_bridge() adds the relay script and every service script to an
// isolated script world of the top frame of the own origin's documents, and
// answers the relay's messages: only with the key of the own document that
// is committed in the main frame now (DocumentBinding), each through
// Dispatcher::dispatch for the window's label. Malformed or foreign
// messages get an error reply, never a crash.
// Main thread only; the bridge lives as long as the web view.
#pragma once

#include <webkit/webkit.h>

#include <string>

#include "shell/dispatcher.h"

namespace tavimek::shell {

void install_bridge(WebKitWebView* view, WebKitUserContentManager* content,
                    const Dispatcher& dispatcher, std::string window_label, std::string own_origin);

}  // namespace tavimek::shell
