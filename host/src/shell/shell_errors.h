// The codes of the window shell's own failures (its start and its
// services' refusals); the bridge's codes are the contract's
// (contract::errors).
#pragma once

#include <string_view>

namespace tavimek::shell_errors {

inline constexpr std::string_view kNoAssets = "no_assets";
inline constexpr std::string_view kDisplayUnavailable = "display_unavailable";
inline constexpr std::string_view kApplicationFailed = "application_failed";
inline constexpr std::string_view kInstanceNotAnswering = "instance_not_answering";
inline constexpr std::string_view kEventLoopFailed = "event_loop_failed";
inline constexpr std::string_view kUrlNotAllowed = "url_not_allowed";

}  // namespace tavimek::shell_errors
