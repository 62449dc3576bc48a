// Replacing a bundle the user may not write, with an administrator's
// consent.
//
// replace_command is the POSIX shell command that puts `new_bundle` where
// `bundle` is: it moves the old bundle aside into a fresh folder beside it,
// moves the new one into place and then removes the old one; if the new one
// cannot be moved into place, the old one is moved back and the command
// fails, so the installed application is never lost. Every path is quoted
// for the shell so that each of its characters is taken literally (spaces,
// quotes, "$", backticks and line breaks included).
//
// elevation_argv is the program and arguments that run that command as the
// administrator: pkexec with /bin/sh on Linux (polkit asks for the
// credentials), osascript with "do shell script ... with administrator
// privileges" on macOS (the system's authorization dialog).
// run_elevated_replace runs it and waits; it succeeds only when the command
// succeeded, and otherwise fails with install_move_refused and the reason
// (the user cancelled, the tool could not run, the move failed) in its
// detail for the log.
// Thread-safe; never throws.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace tavimek::updater {

// 'text' for a POSIX shell, with each ' written as '\''.
[[nodiscard]] std::string shell_quote(std::string_view text);

// "text" as an AppleScript string literal.
[[nodiscard]] std::string applescript_string(std::string_view text);

[[nodiscard]] std::string replace_command(const std::filesystem::path& bundle,
                                          const std::filesystem::path& new_bundle);

enum class ElevationTool { kPkexec, kAppleScript };

// The tool of the platform this is built for.
[[nodiscard]] ElevationTool native_elevation_tool();

[[nodiscard]] std::vector<std::string> elevation_argv(ElevationTool tool,
                                                      const std::filesystem::path& bundle,
                                                      const std::filesystem::path& new_bundle);

[[nodiscard]] Result<void> run_elevated_replace(const std::filesystem::path& bundle,
                                                const std::filesystem::path& new_bundle);

}  // namespace tavimek::updater
