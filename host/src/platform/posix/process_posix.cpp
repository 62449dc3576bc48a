/*
 * Keeps the environment variables this process sets for itself away from the programs it starts.
 * set_own_environment adds each name it sets to one mutex-guarded list. child_environment then
 * copies the environment without the listed names, and replace_process gives that copy to execve.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

#include "platform/platform_errors.h"
#include "platform/posix/c_strings.h"
#include "platform/process.h"

extern char** environ;

namespace tavimek::platform {
namespace {

// Variables this process set for itself only.
struct OwnVariables {
  std::mutex mutex;
  std::vector<std::string> names;
};

OwnVariables& own_variables() {
  static OwnVariables own;
  return own;
}

}  // namespace

void set_own_environment(const char* name, const char* value) {
  // A value the user chose wins, and stays theirs for child programs too.
  if (std::getenv(name) != nullptr) return;
  ::setenv(name, value, 1);
  OwnVariables& own = own_variables();
  std::lock_guard lock(own.mutex);
  own.names.emplace_back(name);
}

std::vector<std::string> child_environment() {
  OwnVariables& own = own_variables();
  std::lock_guard lock(own.mutex);
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry = *e;
    // Only the part before "=" is compared: "A=1" gives "A", and an entry without "=" counts as a
    // name in full.
    const std::string_view name = entry.substr(0, entry.find('='));
    bool set_here = false;
    for (const auto& n : own.names) set_here = set_here || n == name;
    if (!set_here) entries.emplace_back(entry);
  }
  return entries;
}

Error replace_process(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  std::string argv0 = program.string();
  argv.push_back(argv0.data());
  // Starts at 1 because argv0 takes the place of arguments[0]: "/b" with {"/a", "-x"} gives {"/b",
  // "-x", null}, and an empty list gives {"/b", null}.
  for (size_t i = 1; i < arguments.size(); ++i)
    argv.push_back(const_cast<char*>(arguments[i].c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> environment = child_environment();
  // These pointers lead into the strings of environment, which must stay unchanged until execve
  // has read them.
  std::vector<char*> envp = c_string_array(environment);
  execve(program.c_str(), argv.data(), envp.data());
  return Error{std::string(platform_errors::kRelaunchFailed),
               program.string() + ": " + std::strerror(errno)};
}

}  // namespace tavimek::platform
