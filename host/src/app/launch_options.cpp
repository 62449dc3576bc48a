/*
 * Turns the command line into launch options, or into an error at the first argument it refuses.
 * Arguments that do not begin with the automation flag are passed over; those that do are refused
 * outright unless the build supports automation. Values are checked as they are met, while the
 * need for the bare flag is checked after the loop, so the flag may stand anywhere.
 */
#include "app/launch_options.h"

#include <string_view>
#include <system_error>

#include "app/app_errors.h"

namespace tavimek {
namespace {

// Also the prefix of the options below, so one starts_with test catches them all, misspelt ones
// included.
constexpr std::string_view kFlag = "--automation";
constexpr std::string_view kEndpoint = "--automation-updater-endpoint=";
constexpr std::string_view kCaFile = "--automation-ca-file=";
constexpr std::string_view kInstallBundle = "--automation-install-bundle=";

bool starts_with_https(std::string_view address) {
  constexpr std::string_view kHttps = "https://";
  if (address.size() <= kHttps.size()) return false;
  for (std::size_t i = 0; i < kHttps.size(); ++i) {
    const char c = address[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != kHttps[i]) return false;
  }
  return true;
}

// A relative path is refused without looking at the disk; the error code overload makes a failed
// lookup count as no file instead of throwing.
Result<std::filesystem::path> existing_file(std::string_view value) {
  const std::filesystem::path path(value);
  std::error_code ec;
  if (!path.is_absolute() || !std::filesystem::is_regular_file(path, ec)) {
    return Error{std::string(app_errors::kInvalidCaFile), std::string(value)};
  }
  return path;
}

}  // namespace

Result<LaunchOptions> parse_launch_options(std::span<const char* const> arguments,
                                           bool automation_built) {
  LaunchOptions options;
  bool any_option = false;
  for (const char* raw : arguments) {
    if (raw == nullptr) continue;
    const std::string_view argument(raw);
    if (!argument.starts_with(kFlag)) continue;
    if (!automation_built) {
      return Error{std::string(app_errors::kAutomationUnavailable),
                   "this executable takes no automation options (the automation build does)"};
    }
    if (argument == kFlag) {
      options.automation = true;
      continue;
    }
    any_option = true;
    if (argument.starts_with(kCaFile)) {
      auto file = existing_file(argument.substr(kCaFile.size()));
      if (!file.ok()) return file.error();
      options.ca_file = file.value();
    } else if (argument.starts_with(kEndpoint)) {
      const std::string_view endpoint = argument.substr(kEndpoint.size());
      if (!starts_with_https(endpoint)) {
        return Error{std::string(app_errors::kInvalidUpdaterEndpoint), std::string(endpoint)};
      }
      options.updater_endpoint = std::string(endpoint);
    } else if (argument.starts_with(kInstallBundle)) {
      const std::filesystem::path bundle(argument.substr(kInstallBundle.size()));
      // The second test refuses a bare "/", which is absolute but names nothing below the root.
      if (!bundle.is_absolute() || !bundle.has_relative_path()) {
        return Error{std::string(app_errors::kInvalidInstallBundle), bundle.string()};
      }
      // Purely textual: "/opt/x/../Bench.app" becomes "/opt/Bench.app" without touching the disk.
      options.install_bundle = bundle.lexically_normal();
    } else {
      return Error{std::string(app_errors::kUnknownOption), std::string(argument)};
    }
  }
  if (any_option && !options.automation) {
    return Error{std::string(app_errors::kAutomationRequired),
                 "automation options need --automation"};
  }
  return options;
}

}  // namespace tavimek
