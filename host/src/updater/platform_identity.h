// Which build this is, in the terms of the update manifest.
//
// The identity names the operating system ("darwin", "linux"), the CPU
// architecture ("aarch64", "x86_64") and the bundle type. The executable
// carries a marker through which packaging tools may name another bundle
// type (see kBundleTypeMarker); as built it names none, which means "app",
// the bundle directory layout every build of this application uses.
//
// platform_keys() gives the manifest keys this build answers to, most
// specific first: "<os>-<arch>-<bundle type>", then "<os>-<arch>".
#pragma once

#include <string>
#include <vector>

namespace tavimek::updater {

struct PlatformIdentity {
  std::string os;
  std::string arch;
  std::string bundle_type;
};

// The identity of the running build (fixed when it is compiled).
[[nodiscard]] PlatformIdentity this_platform();

[[nodiscard]] std::vector<std::string> platform_keys(const PlatformIdentity& identity);

// Whether the bundle type is a system package's (deb, rpm): such a copy's
// files belong to the package manager, which alone replaces them.
[[nodiscard]] bool managed_by_package(const PlatformIdentity& identity);

}  // namespace tavimek::updater
