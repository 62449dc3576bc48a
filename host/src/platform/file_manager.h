// Showing a file in the desktop's file manager, selected in its folder.
//
// reveal_in_file_manager(path, done) checks the path, asks the file manager
// and calls `done` exactly once with true or an error:
//   path_not_absolute         the path is empty or relative (it would be
//                             judged against this process's folder, which
//                             means nothing to the page)
//   path_not_found            nothing exists at the path
//   file_manager_unavailable  no file manager answered (detail: why)
// Linux: org.freedesktop.FileManager1.ShowItems on the session bus with the
// file's URI (a file manager that D-Bus can start is started). macOS:
// `open -R <path>`, the path a single argument, never seen by a shell.
// Call from the main thread; `done` runs on it, possibly before the call
// returns (a path refused at once).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "common/result.h"

namespace tavimek::platform {

using RevealDone = std::function<void(Result<void>)>;

void reveal_in_file_manager(const std::string& path, RevealDone done);

// The check both platforms make before asking their file manager:
// path_not_absolute or path_not_found, or nullopt for a path to show.
[[nodiscard]] std::optional<Error> unrevealable_path(const std::string& path);

}  // namespace tavimek::platform
