#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/mapped_file.h"

namespace tavimek::platform {
namespace {

Error map_failed(int number) {
  return Error{"file_map_failed", std::generic_category().message(number)};
}

}  // namespace

MappedFile::~MappedFile() {
  if (address_ != nullptr) ::munmap(address_, size_);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : address_(std::exchange(other.address_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    if (address_ != nullptr) ::munmap(address_, size_);
    address_ = std::exchange(other.address_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

Result<MappedFile> map_read_only(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return map_failed(errno);
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    const int number = errno;
    ::close(fd);
    return map_failed(number);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return map_failed(EINVAL);
  }
  // mmap refuses a length of zero; an empty file has nothing to map.
  if (info.st_size == 0) {
    ::close(fd);
    return MappedFile();
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  void* address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  const int number = errno;
  // The mapping keeps the file's pages; the descriptor is not needed.
  ::close(fd);
  if (address == MAP_FAILED) return map_failed(number);
  // Read front to back once: the system may read ahead and drop behind.
  ::madvise(address, size, MADV_SEQUENTIAL);
  return MappedFile(address, size);
}

}  // namespace tavimek::platform
