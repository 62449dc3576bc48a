#include <crt_externs.h>
#include <mach-o/dyld.h>

#include "platform/platform_errors.h"
#include "platform/process.h"
#include "platform/spawn.h"

namespace tavimek::platform {

std::filesystem::path current_executable() {
  // Read once, at the first call during start-up: an update may move the
  // running bundle aside later, and a relaunch must start whatever then lies
  // at the path the program was started from.
  static const std::filesystem::path started_from = [] {
    uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    std::string path(size, '\0');
    if (_NSGetExecutablePath(path.data(), &size) != 0) return std::filesystem::path{};
    path.resize(path.find('\0'));
    return std::filesystem::path(path);
  }();
  return started_from;
}

std::vector<std::string> current_arguments() {
  const int count = *_NSGetArgc();
  char** values = *_NSGetArgv();
  return std::vector<std::string>(values, values + count);
}

Result<void> open_with_default_handler(const std::string& url) {
  // open(1) hands the URL to the handler Launch Services picks; the URL is
  // one argument, never seen by a shell.
  Result<ProgramRun> started = spawn(
      "/usr/bin/open", {url}, {.input = std::nullopt, .capture_output = false, .wait = false});
  if (!started.ok())
    return Error{std::string(platform_errors::kOpenFailed), started.error().detail};
  return {};
}

}  // namespace tavimek::platform
