// The "updater" service: check, download, install, download_and_install.
//
// A thin adapter from the page's commands onto updater::Updater (see
// updater/updater.h for what each does and its messages). Every command
// answers later: the network and disk work runs on the updater's worker
// threads, and the bridge carries the answer and the download events (to
// the page channel named by `onEvent`) back to the main thread, in order.
// Settings read at start-up that the updater refuses make every command
// fail with that message. Argument faults answer "invalid_arguments".
#pragma once

#include "shell/service.h"
#include "updater/settings.h"

namespace tavimek {

[[nodiscard]] shell::Service updater_service(updater::UpdaterSettings settings);

}  // namespace tavimek
