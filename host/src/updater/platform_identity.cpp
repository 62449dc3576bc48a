#include "updater/platform_identity.h"

#include <cstring>

#include "platform/os.h"

namespace tavimek::updater {

// Packaging tools that repackage the executable (deb, rpm, appimage, ...)
// overwrite the bytes after the prefix with their bundle type. As built the
// marker names none. `used` keeps the linker from dropping it.
[[gnu::used]] volatile char kBundleTypeMarker[32] = "TAVIMEK_BUNDLE_TYPE=";

PlatformIdentity this_platform() {
  constexpr size_t prefix = sizeof("TAVIMEK_BUNDLE_TYPE=") - 1;
  std::string marked;
  for (size_t i = prefix; i < sizeof(kBundleTypeMarker) && kBundleTypeMarker[i] != '\0'; ++i) {
    marked += kBundleTypeMarker[i];
  }
  return {std::string(platform::kOsName), std::string(platform::kArchName),
          marked.empty() ? "app" : marked};
}

std::vector<std::string> platform_keys(const PlatformIdentity& identity) {
  const std::string base = identity.os + "-" + identity.arch;
  return {base + "-" + identity.bundle_type, base};
}

bool managed_by_package(const PlatformIdentity& identity) {
  return identity.bundle_type == "deb" || identity.bundle_type == "rpm";
}

}  // namespace tavimek::updater
