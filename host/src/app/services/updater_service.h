// The "updater" service: check, download, install, download_and_install.
//
// A thin adapter from the page's commands onto updater::Updater (see
// updater/updater.h for what each does and its messages). Every command
// answers later: the network and disk work runs on the updater's worker
// threads, and the bridge carries the answer and the download events (to
// the page channel named by `onEvent`) back to the main thread, in order.
// A failed command answers with the updater's error as it is: the page
// receives "code: detail", whose code is one of those listed in
// updater/updater.h (the page goes by it; the detail is English for the
// logs). Settings read at start-up that the updater refuses make every
// command fail with that error. Argument faults answer
// "invalid_arguments: <command>: <detail>".
//
// Given the shell's lifecycle, quitting or restarting the application
// stops the updater's downloads, waits (within the quit's limit) for an
// installation that has begun and removes kept downloads (see
// Updater::shutdown).
#pragma once

#include "shell/lifecycle.h"
#include "shell/service.h"
#include "updater/settings.h"

namespace tavimek {

[[nodiscard]] shell::Service updater_service(updater::UpdaterSettings settings);
[[nodiscard]] shell::Service updater_service(updater::UpdaterSettings settings,
                                             shell::Lifecycle& lifecycle);

}  // namespace tavimek
