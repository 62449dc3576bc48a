#include "updater/platform_identity.h"

#include <cstring>

namespace tavimek::updater {
namespace {

#if defined(__APPLE__)
constexpr const char* kOs = "darwin";
#elif defined(__linux__)
constexpr const char* kOs = "linux";
#elif defined(_WIN32)
constexpr const char* kOs = "windows";
#else
constexpr const char* kOs = "unknown";
#endif

#if defined(__aarch64__) || defined(_M_ARM64)
constexpr const char* kArch = "aarch64";
#elif defined(__x86_64__) || defined(_M_X64)
constexpr const char* kArch = "x86_64";
#elif defined(__i386__) || defined(_M_IX86)
constexpr const char* kArch = "i686";
#elif defined(__arm__)
constexpr const char* kArch = "armv7";
#else
constexpr const char* kArch = "unknown";
#endif

}  // namespace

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
  return {kOs, kArch, marked.empty() ? "app" : marked};
}

std::vector<std::string> platform_keys(const PlatformIdentity& identity) {
  const std::string base = identity.os + "-" + identity.arch;
  return {base + "-" + identity.bundle_type, base};
}

}  // namespace tavimek::updater
