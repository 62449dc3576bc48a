#include <gio/gio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/process.h"

extern char** environ;

namespace tavimek::platform {
namespace {

// Variables this process set for itself only.
std::vector<std::string>& own_variables() {
  static std::vector<std::string> names;
  return names;
}

std::vector<char*> pointers_to(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

void set_own_environment(const char* name, const char* value) {
  // A value the user chose wins, and stays theirs for child programs too.
  if (g_getenv(name) != nullptr) return;
  g_setenv(name, value, TRUE);
  own_variables().emplace_back(name);
}

std::vector<std::string> child_environment() {
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry = *e;
    const std::string_view name = entry.substr(0, entry.find('='));
    bool own = false;
    for (const auto& n : own_variables()) own = own || n == name;
    if (!own) entries.emplace_back(entry);
  }
  return entries;
}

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

Result<bool> open_with_default_handler(const std::string& url) {
  // xdg-open picks the desktop's handler; the URL is one argument, never
  // seen by a shell. GLib reaps the child.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  std::vector<std::string> environment = child_environment();
  std::vector<char*> envp = pointers_to(environment);
  g_autoptr(GError) error = nullptr;
  const auto flags =
      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                               G_SPAWN_STDERR_TO_DEV_NULL | G_SPAWN_STDIN_FROM_DEV_NULL);
  if (!g_spawn_async(nullptr, const_cast<char**>(argv), envp.data(), flags, nullptr, nullptr,
                     nullptr, &error)) {
    return Error{"open_failed", error != nullptr ? error->message : "xdg-open"};
  }
  return true;
}

Error replace_process(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  std::string argv0 = program.string();
  argv.push_back(argv0.data());
  for (size_t i = 1; i < arguments.size(); ++i)
    argv.push_back(const_cast<char*>(arguments[i].c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> environment = child_environment();
  std::vector<char*> envp = pointers_to(environment);
  execve(program.c_str(), argv.data(), envp.data());
  return Error{"relaunch_failed", program.string() + ": " + std::strerror(errno)};
}

}  // namespace tavimek::platform
