#include <gio/gio.h>

#include "platform/file_manager.h"

namespace tavimek::platform {

// The Finder has no bus; `open -R` selects the item in a Finder window.
// Started without waiting (GLib reaps it): its exit status says nothing
// the page could act on once the path has been checked here.
void reveal_in_file_manager(const std::string& path, RevealDone done) {
  if (std::optional<Error> refused = unrevealable_path(path)) return done(*refused);
  // The path is absolute, so it never reads as one of open's options.
  const char* argv[] = {"/usr/bin/open", "-R", path.c_str(), nullptr};
  g_autoptr(GError) spawn_error = nullptr;
  const auto flags = static_cast<GSpawnFlags>(
      G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL | G_SPAWN_STDIN_FROM_DEV_NULL);
  if (!g_spawn_async(nullptr, const_cast<char**>(argv), nullptr, flags, nullptr, nullptr, nullptr,
                     &spawn_error)) {
    return done(Error{"file_manager_unavailable", spawn_error->message});
  }
  done(true);
}

}  // namespace tavimek::platform
