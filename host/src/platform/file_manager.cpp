#include "platform/file_manager.h"

#include <filesystem>

namespace tavimek::platform {

std::optional<Error> unrevealable_path(const std::string& path) {
  const std::filesystem::path item(path);
  if (path.empty() || !item.is_absolute()) return Error{"path_not_absolute", path};
  std::error_code error;
  // symlink_status: a dangling link is still an item the folder shows.
  if (!std::filesystem::exists(std::filesystem::symlink_status(item, error))) {
    return Error{"path_not_found", path};
  }
  return std::nullopt;
}

}  // namespace tavimek::platform
