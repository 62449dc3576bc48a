#include <gio/gio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/process.h"

namespace tavimek::platform {

std::filesystem::path current_executable() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : path;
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

Result<bool> open_with_default_handler(const std::string& url) {
  // xdg-open picks the desktop's handler; the URL is one argument, never
  // seen by a shell. GLib reaps the child.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  g_autoptr(GError) error = nullptr;
  const auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                                              G_SPAWN_STDERR_TO_DEV_NULL | G_SPAWN_STDIN_FROM_DEV_NULL);
  if (!g_spawn_async(nullptr, const_cast<char**>(argv), nullptr, flags, nullptr, nullptr, nullptr,
                     &error)) {
    return Error{"open_failed", error != nullptr ? error->message : "xdg-open"};
  }
  return true;
}

Error replace_process(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  std::string argv0 = program.string();
  argv.push_back(argv0.data());
  for (size_t i = 1; i < arguments.size(); ++i) argv.push_back(const_cast<char*>(arguments[i].c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  return Error{"relaunch_failed", program.string() + ": " + std::strerror(errno)};
}

}  // namespace tavimek::platform
