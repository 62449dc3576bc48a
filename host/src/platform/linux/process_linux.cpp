#include <fstream>
#include <iterator>

#include "platform/platform_errors.h"
#include "platform/process.h"
#include "platform/spawn.h"

namespace tavimek::platform {

std::filesystem::path current_executable() {
  // Read once, at the first call during start-up: /proc/self/exe follows the
  // file, so after an update has moved the running bundle aside (and
  // removed it) it names that old, deleted file, while a relaunch must start
  // whatever now lies at the path the program was started from.
  static const std::filesystem::path started_from = [] {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : path;
  }();
  return started_from;
}

std::vector<std::string> current_arguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::string> arguments;
  size_t start = 0;
  while (start < all.size()) {
    const size_t end = all.find('\0', start);
    arguments.push_back(all.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return arguments;
}

Result<void> open_with_default_handler(const std::string& url) {
  // xdg-open picks the desktop's handler; the URL is one argument, never
  // seen by a shell. Not waited for: the handler may stay open.
  Result<ProgramRun> started =
      spawn("xdg-open", {url}, {.input = std::nullopt, .capture_output = false, .wait = false});
  if (!started.ok())
    return Error{std::string(platform_errors::kOpenFailed), started.error().detail};
  return {};
}

}  // namespace tavimek::platform
