/*
 * Runs the administrator's replacement of a bundle as one shell command under a platform tool. The
 * paths pass through two layers of quoting on macOS, first for the shell and then for AppleScript,
 * and through the shell's alone with pkexec. run_elevated_replace picks the tool, builds its
 * arguments, waits for it to end and turns whatever is not exit status 0 into
 * install_move_refused.
 */
#include "updater/elevation.h"

#include <sys/wait.h>

#include "contract/bridge_contract.h"
#include "platform/os.h"
#include "platform/spawn.h"

namespace tavimek::updater {

std::string shell_quote(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added
      // and a new one opened: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// Escapes the backslashes that shell_quote produced too, so AppleScript hands the shell the
// command unchanged: '\'' is written '\\'' in the literal.
std::string applescript_string(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

std::string replace_command(const std::filesystem::path& bundle,
                            const std::filesystem::path& new_bundle) {
  const std::string b = shell_quote(bundle.string());
  const std::string n = shell_quote(new_bundle.string());
  const std::string backup = shell_quote((bundle.parent_path() / ".update-backup.XXXXXX").string());
  // The else branch first clears what a failed move may have left at the bundle's path, since mv
  // would otherwise put the old bundle inside that folder. rmdir removes empty folders only, so an
  // old bundle that could not be moved back stays in $t.
  return "t=$(mktemp -d " + backup + ") || exit 1; " + "mv -f -- " + b +
         " \"$t/current_app\" || { rmdir -- \"$t\"; exit 1; }; " + "if mv -f -- " + n + " " + b +
         "; then rm -rf -- \"$t\"; " + "else rm -rf -- " + b + "; mv -f -- \"$t/current_app\" " +
         b + "; rmdir -- \"$t\"; exit 1; fi";
}

ElevationTool native_elevation_tool() {
  return platform::kBuildOs == platform::Os::kMacos ? ElevationTool::kAppleScript
                                                    : ElevationTool::kPkexec;
}

std::vector<std::string> elevation_argv(ElevationTool tool, const std::filesystem::path& bundle,
                                        const std::filesystem::path& new_bundle) {
  const std::string command = replace_command(bundle, new_bundle);
  switch (tool) {
    case ElevationTool::kPkexec:
      return {"/usr/bin/pkexec", "/bin/sh", "-c", command};
    case ElevationTool::kAppleScript:
      return {"/usr/bin/osascript", "-e",
              "do shell script " + applescript_string(command) + " with administrator privileges"};
  }
  return {};
}

Result<void> run_elevated_replace(const std::filesystem::path& bundle,
                                  const std::filesystem::path& new_bundle) {
  const auto refused = [](std::string reason) {
    return Error{std::string(contract::updater_errors::kInstallMoveRefused), std::move(reason)};
  };
  const std::vector<std::string> argv = elevation_argv(native_elevation_tool(), bundle, new_bundle);
  // Must come before argv.front(), which is undefined on an empty vector.
  if (argv.empty()) return refused("no tool asks for an administrator here");
  const Result<platform::ProgramRun> run =
      platform::spawn(argv.front(), {argv.begin() + 1, argv.end()},
                      {.input = std::nullopt, .capture_output = false, .wait = true});
  if (!run.ok()) return refused(run.error().message());
  const int status = run.value().wait_status;
  // The wait status is encoded: WEXITSTATUS has a meaning only once WIFEXITED holds.
  if (!WIFEXITED(status))
    return refused(argv.front() + " ended by signal " + std::to_string(WTERMSIG(status)));
  // pkexec answers 126 when the user dismissed the prompt, 127 when it was not authorized.
  if (WEXITSTATUS(status) != 0) {
    return refused(argv.front() + " exited with status " + std::to_string(WEXITSTATUS(status)));
  }
  return {};
}

}  // namespace tavimek::updater
