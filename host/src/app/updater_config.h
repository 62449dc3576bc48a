// The updater's settings of this application: the endpoint and the public
// key fixed when it was built (CMake cache values TAVIMEK_UPDATER_ENDPOINT
// and TAVIMEK_UPDATER_PUBKEY, documented in host/CMakeLists.txt), the
// application's version, its user agent and the running executable.
#pragma once

#include <filesystem>

#include "app/launch_options.h"
#include "common/result.h"
#include "platform/process.h"
#include "updater/settings.h"

namespace tavimek {

// In automation mode the built-in endpoint is never asked: only the
// options' endpoint (if any), with the options' certificate file; and the
// bundle an installation replaces is the options' install bundle, or none
// (the installation then fails as for a copy outside any bundle), never
// the one of `running`, the executable the run was started from.
[[nodiscard]] updater::UpdaterSettings updater_settings(
    const LaunchOptions& options = {},
    const std::filesystem::path& running = platform::current_executable());

// Refuses (install_bundle_in_use) an automation run whose install bundle is
// the folder `running` lies in, or inside it, or holds it: an update there
// would replace the program under test, or the user's.
[[nodiscard]] Result<void> check_install_bundle(const LaunchOptions& options,
                                                const std::filesystem::path& running);

}  // namespace tavimek
