// Connects a web view's page to the dispatcher.
//
// install_bridge() adds the relay script and every service script to an
// isolated script world of the top frame, and answers the relay's messages:
// only while the view shows a page of the asset origin, only with this
// start's key, each through Dispatcher::dispatch for the window's label.
// Malformed or foreign messages get an error reply, never a crash.
// Main thread only; the bridge lives as long as the web view.
#pragma once

#include <webkit/webkit.h>

#include <string>

#include "shell/dispatcher.h"

namespace tavimek::shell {

void install_bridge(WebKitWebView* view, WebKitUserContentManager* content,
                    const Dispatcher& dispatcher, std::string window_label);

}  // namespace tavimek::shell
