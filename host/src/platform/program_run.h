// Runs another program to its end, the way the keychain tool is run.
//
// The program is started directly (posix_spawn: no shell, no PATH search)
// with `arguments` after its own path as argv[0], this process's
// environment, an empty signal mask and default handling of the signals a
// GUI process may have changed. Standard input is the null device, or a pipe
// that already holds `input` and then ends. Standard output and error are
// captured in full (read together, so a program that fills one while the
// other waits cannot stall) or both go to the null device. Then the program
// is waited for, without a time-out.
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

struct ProgramOptions {
  std::optional<std::string_view> input;  // nullopt: the null device
  bool capture_output = true;
};

struct ProgramRun {
  int wait_status = 0;  // as waitpid() reports it
  std::string out;
  std::string err;
};

[[nodiscard]] Result<ProgramRun> run_program(const std::string& program,
                                             const std::vector<std::string>& arguments,
                                             const ProgramOptions& options);

}  // namespace tavimek::platform
