// Runs part of a test in a forked child process, for what the test cannot
// undo in its own process: dropping root's rights (so that folder
// permissions apply), or a limit on the size of the files it writes.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace tavimek::testing {

// Drops root's rights in the calling process for those of "nobody" (tests
// run as root in CI); true when the process is then an ordinary user.
inline bool become_ordinary_user() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

// The text `body` returns in a forked child, sent back through a pipe (which
// a limit on file sizes does not touch); "the child did not finish" when it
// ended without answering.
inline std::string answer_from_child(const std::function<std::string()>& body) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    const std::string text = "answer:" + body();
    (void)!::write(pipe_ends[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(pipe_ends[0]);
  ::waitpid(child, nullptr, 0);
  if (!text.starts_with("answer:")) return "the child did not finish";
  return text.substr(7);
}

// `body` in a child process that runs as an ordinary user.
inline std::string as_ordinary_user(const std::function<std::string()>& body) {
  return answer_from_child([&]() -> std::string {
    if (!become_ordinary_user()) return "could not become an ordinary user";
    return body();
  });
}

}  // namespace tavimek::testing
