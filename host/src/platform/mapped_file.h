// A file's bytes mapped read-only into memory, for reading a large file
// whole without copying it onto the heap: the pages come from the file
// system's cache as they are read, and the system may drop them again.
//
// map_read_only opens `path` (never through a final symbolic link) and maps
// all of it; an empty file maps to an empty view. The mapping lives as long
// as the object; a file changed while mapped shows its new bytes, so map
// only files this process alone writes.
//
// Errors, by code; the detail is the system's message:
//   file_map_failed  the file could not be opened, measured or mapped
// Never throws.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "common/result.h"

namespace tavimek::platform {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  [[nodiscard]] std::string_view bytes() const {
    return {static_cast<const char*>(address_), size_};
  }

 private:
  friend Result<MappedFile> map_read_only(const std::filesystem::path& path);
  MappedFile(void* address, std::size_t size) : address_(address), size_(size) {}

  void* address_ = nullptr;
  std::size_t size_ = 0;
};

[[nodiscard]] Result<MappedFile> map_read_only(const std::filesystem::path& path);

}  // namespace tavimek::platform
