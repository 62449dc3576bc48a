// The codes the platform layer's failures carry (see result.h); callers
// branch on them, so they are named once here.
#pragma once

#include <string_view>

namespace tavimek::platform_errors {

inline constexpr std::string_view kOpenFailed = "open_failed";
inline constexpr std::string_view kFileManagerUnavailable = "file_manager_unavailable";
inline constexpr std::string_view kPathNotAbsolute = "path_not_absolute";
inline constexpr std::string_view kPathNotFound = "path_not_found";
inline constexpr std::string_view kProgramNotStarted = "program_not_started";
inline constexpr std::string_view kProgramNotWaited = "program_not_waited";
inline constexpr std::string_view kRelaunchFailed = "relaunch_failed";

}  // namespace tavimek::platform_errors
