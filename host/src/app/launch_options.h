// What the command line may ask of the app: nothing, in ordinary use. The
// one exception is automation mode, for the WebDriver suite: `--automation`
// lets a WebDriver session drive the main window (WebKit's inspector server,
// whose address WebKitWebDriver gives in WEBKIT_INSPECTOR_SERVER). In that
// mode nothing of the user's is touched: the page's storage is kept in
// memory (WebKit gives a view controlled by automation a session of its own
// that writes nothing to disk, whatever session the app passes), session
// secrets go to a keychain service of their own, and the updater asks only
// the manifest named by `--automation-updater-endpoint=URL` (none
// otherwise), trusting the certificates of `--automation-ca-file=PEM`
// instead of the system's when given, and installs only over the scratch
// bundle named by `--automation-install-bundle=DIR` (over nothing
// otherwise: never over the bundle the run was started from).
//
// Arguments that do not begin with "--automation" are ignored, as they
// always were (a launcher may add its own). The automation options are
// refused (automation_unavailable) by every executable but the automation
// build's (main.cpp decides: the app users run refuses them all), and
// refused when `--automation` itself is absent, so a stray option never
// half-enables the mode.
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "common/result.h"

namespace tavimek {

struct LaunchOptions {
  bool automation = false;
  std::string updater_endpoint;   // empty: no update manifest at all
  std::filesystem::path ca_file;  // empty: the system's certificate store
  // The bundle an automation run's update installs over; empty: none.
  std::filesystem::path install_bundle;
};

// Errors: unknown_option (an --automation… option this version does not
// know, or one without its "=value"), automation_required (an automation
// option without --automation), automation_unavailable (built without it),
// invalid_ca_file (not an absolute path to a readable file),
// invalid_updater_endpoint (not an https:// address), invalid_install_bundle
// (not an absolute path).
[[nodiscard]] Result<LaunchOptions> parse_launch_options(std::span<const char* const> arguments,
                                                         bool automation_built);

}  // namespace tavimek
