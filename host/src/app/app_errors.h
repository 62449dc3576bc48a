// The codes of the application's start-up failures (its options and its
// updater's configuration); scripts and tests branch on them.
#pragma once

#include <string_view>

namespace tavimek::app_errors {

inline constexpr std::string_view kUnknownOption = "unknown_option";
inline constexpr std::string_view kInvalidCaFile = "invalid_ca_file";
inline constexpr std::string_view kInvalidUpdaterEndpoint = "invalid_updater_endpoint";
inline constexpr std::string_view kInvalidInstallBundle = "invalid_install_bundle";
inline constexpr std::string_view kAutomationUnavailable = "automation_unavailable";
inline constexpr std::string_view kAutomationRequired = "automation_required";
inline constexpr std::string_view kInstallBundleInUse = "install_bundle_in_use";

}  // namespace tavimek::app_errors
