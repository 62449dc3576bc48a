// Starts a program for an integration test and collects what it printed.
// Standard output and error go to files in a private temporary directory;
// the child is killed when the object goes away.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The constructor does all the launching: it builds the child's environment from this process's
// own, points its streams at files and spawns it. Callers then poll with wait_for_exit, which
// stores the wait status in status_; the destructor reads that field to decide whether a child is
// still left to kill and reap. The output can be read at any time, though it is complete only
// after the exit.
extern char** environ;

namespace tavimek::testing {

class ChildProcess {
 public:
  // `unset` names environment variables the child must not see; `set` adds
  // or replaces "NAME=value" entries; `arguments` follow argv[0].
  explicit ChildProcess(const std::string& program, std::vector<std::string> unset = {},
                        const std::vector<std::string>& set = {},
                        const std::vector<std::string>& arguments = {}) {
    // A name being set is also dropped from the inherited entries, so it appears once: with
    // "LANG=C" in `set`, an inherited "LANG=de" is skipped and "LANG=C" is appended.
    for (const auto& entry : set) unset.push_back(entry.substr(0, entry.find('=')));
    char pattern[] = "/tmp/tavimek-child-XXXXXX";
    dir_ = mkdtemp(pattern);
    std::vector<std::string> env_storage;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('='));
      bool drop = false;
      for (const auto& u : unset) drop = drop || u == name;
      if (!drop) env_storage.push_back(entry);
    }
    env_storage.insert(env_storage.end(), set.begin(), set.end());
    std::vector<char*> envp;
    // These pointers refer into env_storage, which must not change or go away before the spawn.
    for (auto& e : env_storage) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (dir_ / "stdout").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (dir_ / "stderr").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> argv_storage{program};
    argv_storage.insert(argv_storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : argv_storage) argv.push_back(a.data());
    argv.push_back(nullptr);
    // No PATH search happens here, so `program` must be a path. After a failed spawn pid_ stays
    // -1, and waiting returns nullopt at once.
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
  }

  ~ChildProcess() {
    // Once status_ is set the child has been reaped and its pid may belong to another process, so
    // it must not be signalled.
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  [[nodiscard]] pid_t pid() const { return pid_; }

  // The wait status once the child has ended, or nullopt after `limit`.
  std::optional<int> wait_for_exit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!status_ && pid_ > 0) {
      int status = 0;
      // Polling comes before the deadline check, so even a zero limit notices a child that has
      // already ended.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        break;
      }
      if (std::chrono::steady_clock::now() > deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
  }

  [[nodiscard]] std::string output() const { return read("stdout"); }
  [[nodiscard]] std::string errors() const { return read("stderr"); }

 private:
  [[nodiscard]] std::string read(const char* name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::filesystem::path dir_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

}  // namespace tavimek::testing
