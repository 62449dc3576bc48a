// Starting another program: the one way the host starts a child (the
// keychain tool, the elevation tool, the desktop's link handler).
//
// The program is started directly (posix_spawn: no shell; a name without a
// "/" is looked up in PATH) with `arguments` after it as argv[0], the
// environment of child_environment() (process.h: what the host was started
// with, without the variables it set for itself alone), an empty signal
// mask and default handling of the signals a GUI process may have changed.
// Standard input is the null device, or a pipe that already holds `input`
// and then ends. Standard output and error are captured in full (read
// together, so a program that fills one while the other waits cannot stall)
// or both go to the null device. No other descriptor of this process
// reaches the program, close-on-exec or not. Then the program is waited
// for, without a time-out; or, with `wait` false, spawn returns as soon as
// it has started (output is not captured then) and the child is reaped in
// the background.
//
// Errors: "program_not_started" (the program or its pipes could not be set
// up; detail: the system's reason) and "program_not_waited" (its end could
// not be collected). Thread-safe; every descriptor opened here is
// close-on-exec, so children that other threads start inherit none of them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace tavimek::platform {

// Input is written into the pipe before the program starts, so it must fit
// the smallest pipe buffer of the supported systems.
inline constexpr std::size_t kMaxProgramInput = 16 * 1024;

struct SpawnOptions {
  std::optional<std::string_view> input;  // nullopt: the null device
  bool capture_output = true;
  bool wait = true;
};

struct ProgramRun {
  int wait_status = 0;  // as waitpid() reports it; 0 when not waited for
  std::string out;
  std::string err;
};

[[nodiscard]] Result<ProgramRun> spawn(const std::string& program,
                                       const std::vector<std::string>& arguments,
                                       const SpawnOptions& options);

}  // namespace tavimek::platform
