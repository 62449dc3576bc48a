#include "platform/file_manager.h"
#include "platform/platform_errors.h"
#include "platform/spawn.h"

namespace tavimek::platform {

// The Finder has no bus; `open -R` selects the item in a Finder window.
// Started without waiting: its exit status says nothing the page could act
// on once the path has been checked here.
void reveal_in_file_manager(const std::string& path, RevealDone done) {
  if (std::optional<Error> refused = unrevealable_path(path)) return done(*refused);
  // The path is absolute, so it never reads as one of open's options.
  Result<ProgramRun> started =
      spawn("/usr/bin/open", {"-R", path},
            {.input = std::nullopt, .capture_output = false, .wait = false});
  if (!started.ok())
    return done(
        Error{std::string(platform_errors::kFileManagerUnavailable), started.error().detail});
  done({});
}

}  // namespace tavimek::platform
