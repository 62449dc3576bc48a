// What differs per OS about this process and starting others.
//
// current_executable / current_arguments: the running program and its
// argument vector (argv[0] included). current_executable is the path the
// program was started from, read at its first call (make that during
// start-up): an update may move the running file away later.
// open_with_default_handler hands a URL to the desktop's default handler
// without a shell and without waiting.
// replace_process execs the program in place of this one; it returns only
// on failure. set_own_environment sets a variable for this process alone:
// programs it starts (links opened, a relaunch) get the environment it was
// started with.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"

namespace tavimek::platform {

[[nodiscard]] std::filesystem::path current_executable();
[[nodiscard]] std::vector<std::string> current_arguments();
[[nodiscard]] Result<void> open_with_default_handler(const std::string& url);
void set_own_environment(const char* name, const char* value);
[[nodiscard]] std::vector<std::string> child_environment();

[[nodiscard]] Error replace_process(const std::filesystem::path& program,
                                    const std::vector<std::string>& arguments);

}  // namespace tavimek::platform
