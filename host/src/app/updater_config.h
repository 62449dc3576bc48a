// The updater's settings of this application: the endpoint and the public
// key fixed when it was built (CMake cache values TAVIMEK_UPDATER_ENDPOINT
// and TAVIMEK_UPDATER_PUBKEY, documented in host/CMakeLists.txt), the
// application's version, its user agent and the running executable.
#pragma once

#include "app/launch_options.h"
#include "updater/settings.h"

namespace tavimek {

// In automation mode the built-in endpoint is never asked: only the
// options' endpoint (if any), with the options' certificate file.
[[nodiscard]] updater::UpdaterSettings updater_settings(const LaunchOptions& options = {});

}  // namespace tavimek
