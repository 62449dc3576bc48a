// The "updater" service: check, download, install, download_and_install.
// Until the updater is built in, each command answers "updater_unavailable"
// so the page's update flow can fall back to its other paths.
#pragma once

#include "shell/service.h"

namespace tavimek::shell {

[[nodiscard]] Service updater_service();

}  // namespace tavimek::shell
