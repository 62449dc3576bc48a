// The updater's options from the page's arguments of its commands, as the
// contract's readers give them (contract/bridge_commands.h, from
// contract/commands.json): what is absent takes the updater's default; a
// `timeout` is whole milliseconds (for the check the limit of the whole
// exchange, for the downloads the limit on a stall: see updater.h).
#pragma once

#include "contract/bridge_commands.h"
#include "updater/updater.h"

namespace tavimek::updater {

[[nodiscard]] CheckOptions check_options(const contract::UpdaterCheckArgs& args);
[[nodiscard]] DownloadOptions download_options(const contract::UpdaterDownloadArgs& args);
[[nodiscard]] DownloadOptions download_options(const contract::UpdaterDownloadAndInstallArgs& args);

}  // namespace tavimek::updater
