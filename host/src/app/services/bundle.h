// Which executable a relaunch starts.
//
// When `executable` lies in the "Contents/MacOS" folder of an application
// bundle, the bundle's Info.plist names the program (CFBundleExecutable) in
// that folder, so a bundle replaced by an update starts its own new program.
// Otherwise, or when the plist cannot be read or names something that is not
// a plain file name, it is the executable itself. Never throws.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavimek {

[[nodiscard]] std::filesystem::path relaunch_target(const std::filesystem::path& executable);

// The string value of `key` in an XML property list's top dictionary.
[[nodiscard]] std::optional<std::string> plist_string(std::string_view plist, std::string_view key);

}  // namespace tavimek
