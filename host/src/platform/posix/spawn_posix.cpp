#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <thread>

#include "platform/platform_errors.h"
#include "platform/posix/c_strings.h"
#include "platform/process.h"
#include "platform/spawn.h"

namespace tavimek::platform {
namespace {

// A descriptor closed when it goes out of scope.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~Fd() { reset(); }

  [[nodiscard]] int get() const { return fd_; }
  [[nodiscard]] bool valid() const { return fd_ >= 0; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read;
  Fd write;
};

Error not_started(const char* what, int error) {
  return Error{std::string(platform_errors::kProgramNotStarted),
               std::string(what) + ": " + std::strerror(error)};
}

// A pipe whose ends are close-on-exec from the start where the system
// allows it (pipe2), so no child started meanwhile inherits them.
Result<Pipe> make_pipe() {
  int fds[2];
#if defined(__linux__)
  if (::pipe2(fds, O_CLOEXEC) != 0) return not_started("pipe", errno);
#else
  if (::pipe(fds) != 0) return not_started("pipe", errno);
  ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
#endif
  return Pipe{Fd(fds[0]), Fd(fds[1])};
}

// Standard input that already holds `input`: written while this process
// still holds the read end, so the write can neither block nor raise
// SIGPIPE.
Result<Fd> preloaded_input(std::string_view input) {
  Result<Pipe> made = make_pipe();
  if (!made.ok()) return made.error();
  Pipe pipe = std::move(made).value();
  if (input.size() > kMaxProgramInput) return not_started("input", EMSGSIZE);
  ::fcntl(pipe.write.get(), F_SETFL, O_NONBLOCK);
  while (!input.empty()) {
    const ssize_t n = ::write(pipe.write.get(), input.data(), input.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return not_started("input", n < 0 ? errno : EIO);
    input.remove_prefix(static_cast<size_t>(n));
  }
  return std::move(pipe.read);
}

class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
};

// Reads both pipes until both end. Output is kept whole: the tool's output
// is small, and the caller decides what it means.
void drain(Fd& out, Fd& err, ProgramRun& run) {
  std::array<char, 16384> buffer;
  while (out.valid() || err.valid()) {
    std::array<pollfd, 2> polled{};
    nfds_t count = 0;
    if (out.valid()) polled[count++] = pollfd{out.get(), POLLIN, 0};
    if (err.valid()) polled[count++] = pollfd{err.get(), POLLIN, 0};
    if (::poll(polled.data(), count, -1) < 0) {
      if (errno == EINTR) continue;
      break;  // the program still ends and is waited for; output so far stays
    }
    for (nfds_t i = 0; i < count; ++i) {
      if (polled[i].revents == 0) continue;
      Fd& fd = polled[i].fd == out.get() ? out : err;
      std::string& sink = &fd == &out ? run.out : run.err;
      const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
      if (n > 0) {
        sink.append(buffer.data(), static_cast<size_t>(n));
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        fd.reset();
      }
    }
  }
  out.reset();
  err.reset();
}

// Collects a child's end so it never lingers as a zombie.
int wait_for(pid_t pid) {
  int status = 0;
  pid_t waited;
  do {
    waited = ::waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  return waited == pid ? status : -1;
}

}  // namespace

Result<ProgramRun> spawn(const std::string& program, const std::vector<std::string>& arguments,
                         const SpawnOptions& options) {
  const bool capture = options.capture_output && options.wait;
  SpawnSetup setup;

  Fd input;
  if (options.input) {
    Result<Fd> preloaded = preloaded_input(*options.input);
    if (!preloaded.ok()) return preloaded.error();
    input = std::move(preloaded).value();
    posix_spawn_file_actions_adddup2(&setup.actions, input.get(), STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }

  Pipe out, err;
  if (capture) {
    Result<Pipe> made_out = make_pipe();
    if (!made_out.ok()) return made_out.error();
    Result<Pipe> made_err = make_pipe();
    if (!made_err.ok()) return made_err.error();
    out = std::move(made_out).value();
    err = std::move(made_err).value();
    posix_spawn_file_actions_adddup2(&setup.actions, out.write.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&setup.actions, err.write.get(), STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }

  // GTK and GLib may block or ignore signals in this process; the tool
  // starts as it would from a terminal.
  sigset_t empty, defaults;
  sigemptyset(&empty);
  sigemptyset(&defaults);
  for (const int signal :
       {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD, SIGALRM, SIGUSR1, SIGUSR2}) {
    sigaddset(&defaults, signal);
  }
  posix_spawnattr_setsigmask(&setup.attributes, &empty);
  posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
  // Only the three descriptors above reach the program, whatever this
  // process holds open without close-on-exec (a TLS connection of the
  // updater, curl's socket pair, a descriptor some library opened on
  // another thread): a desktop handler or an elevation helper that outlives
  // the app must not keep them alive, nor read from them.
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#if defined(__APPLE__)
  flags |= POSIX_SPAWN_CLOEXEC_DEFAULT;
#elif defined(__GLIBC__)
#if !__GLIBC_PREREQ(2, 34)
#error "glibc 2.34 or later is needed to keep this process's descriptors from its children"
#endif
  // Runs after the dup2s above, in the child only: the pipes' original
  // descriptors go too.
  posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);
#else
#error "no way to keep this process's descriptors from the programs it starts"
#endif
  posix_spawnattr_setflags(&setup.attributes, flags);

  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  std::vector<std::string> environment = child_environment();
  std::vector<char*> envp = c_string_array(environment);
  // A bare name is the desktop's program wherever PATH finds it (the link
  // handler); a path is taken as it stands.
  const bool search_path = program.find('/') == std::string::npos;
  pid_t pid = -1;
  const int spawned = search_path ? posix_spawnp(&pid, program.c_str(), &setup.actions,
                                                 &setup.attributes, argv.data(), envp.data())
                                  : posix_spawn(&pid, program.c_str(), &setup.actions,
                                                &setup.attributes, argv.data(), envp.data());
  input.reset();
  out.write.reset();
  err.write.reset();
  if (spawned != 0) return not_started(program.c_str(), spawned);

  ProgramRun run;
  if (!options.wait) {
    std::thread([pid] { (void)wait_for(pid); }).detach();
    return run;
  }
  if (capture) drain(out.read, err.read, run);

  const int status = wait_for(pid);
  if (status < 0)
    return Error{std::string(platform_errors::kProgramNotWaited),
                 program + ": " + std::strerror(errno)};
  run.wait_status = status;
  return run;
}

}  // namespace tavimek::platform
