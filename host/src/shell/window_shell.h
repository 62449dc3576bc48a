// The window shell over GTK 4 and WebKitGTK 6.0.
//
// run() opens the main window of the configuration, serves the asset table
// under tavimek://localhost through a custom scheme (nothing is read from
// disk), keeps the window on that origin (navigation_guard.h: links the
// user follows out of it go to `open_link`), injects the bridge relay and
// the services' scripts into an isolated world of the top frame of its own
// documents, answers relay messages through the dispatcher, and runs the
// GTK main loop on the calling (main) thread until
// the application quits. Returns the exit code, or an Error when the display,
// the window or the loop cannot be brought up.
// One instance per session (not in automation mode): when the application
// already runs, the start asks that instance to bring its window forward
// and returns 0 without a window of its own (window_shell.cpp says how a
// start meeting a dying instance, and a relaunch, still end with one).
// Not thread-safe: call once, from the main thread.
#pragma once

#include "common/result.h"
#include "shell/dispatcher.h"
#include "shell/lifecycle.h"
#include "shell/shell_config.h"

namespace tavimek::shell {

[[nodiscard]] Result<int> run_window_shell(const ShellConfig& config, const Dispatcher& dispatcher,
                                           const LinkOpener& open_link, Lifecycle& lifecycle);

}  // namespace tavimek::shell
