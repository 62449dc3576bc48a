#include "platform/file_manager.h"

#include <filesystem>

#include "platform/platform_errors.h"

namespace tavimek::platform {

std::optional<Error> unrevealable_path(const std::string& path) {
  const std::filesystem::path item(path);
  if (path.empty() || !item.is_absolute())
    return Error{std::string(platform_errors::kPathNotAbsolute), path};
  std::error_code error;
  // symlink_status: a dangling link is still an item the folder shows.
  if (!std::filesystem::exists(std::filesystem::symlink_status(item, error))) {
    return Error{std::string(platform_errors::kPathNotFound), path};
  }
  return std::nullopt;
}

}  // namespace tavimek::platform
