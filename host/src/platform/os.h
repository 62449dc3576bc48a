// Which system and processor this build is for: the one place the host
// asks the compiler. Names as update manifests spell them.
#pragma once

#include <string_view>

namespace tavimek::platform {

enum class Os { kLinux, kMacos, kWindows, kUnknown };

inline constexpr Os kBuildOs =
#if defined(__APPLE__)
    Os::kMacos;
#elif defined(__linux__)
    Os::kLinux;
#elif defined(_WIN32)
    Os::kWindows;
#else
    Os::kUnknown;
#endif

inline constexpr std::string_view kOsName = kBuildOs == Os::kMacos     ? "darwin"
                                            : kBuildOs == Os::kLinux   ? "linux"
                                            : kBuildOs == Os::kWindows ? "windows"
                                                                       : "unknown";

inline constexpr std::string_view kArchName =
#if defined(__aarch64__) || defined(_M_ARM64)
    "aarch64";
#elif defined(__x86_64__) || defined(_M_X64)
    "x86_64";
#elif defined(__i386__) || defined(_M_IX86)
    "i686";
#elif defined(__arm__)
    "armv7";
#else
    "unknown";
#endif

}  // namespace tavimek::platform
