// The "updater" service: check, download, install, download_and_install.
//
// A thin adapter from the page's commands onto updater::Updater (see
// updater/updater.h for what each does and its messages). Every command
// answers later: the network and disk work runs on the updater's worker
// threads, and the bridge carries the answer and the download events (to
// the page channel named by `onEvent`) back to the main thread, in order.
// The updater's failures carry a code and the sentence the page shows (see
// updater/updater.h); the page is answered with the sentence alone, the
// text its update card has always shown. Settings read at start-up that
// the updater refuses make every command fail with that sentence. Argument
// faults answer "invalid_arguments: <command>: <detail>".
#pragma once

#include "shell/service.h"
#include "updater/settings.h"

namespace tavimek {

[[nodiscard]] shell::Service updater_service(updater::UpdaterSettings settings);

}  // namespace tavimek
