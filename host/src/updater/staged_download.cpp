#define G_LOG_DOMAIN "tavimek-updater"

#include "updater/staged_download.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "contract/bridge_contract.h"

namespace tavimek::updater {
namespace {

namespace fs = std::filesystem;

Error save_failed(int number) {
  return Error{std::string(contract::updater_errors::kDownloadSaveFailed),
               kSaveFailed + std::generic_category().message(number)};
}

constexpr const char* kTemporaryPrefix = "tavimek-download-";
constexpr const char* kFileName = "update.tar.gz";
// mkdtemp's six characters.
constexpr size_t kUniqueLength = 6;

std::string beside_prefix(std::string_view bundle_name) {
  std::string prefix = ".";
  prefix.append(bundle_name).append(".download-");
  return prefix;
}

// A fresh folder `folder`/`prefix`XXXXXX of mode 0700, or errno.
std::optional<fs::path> make_private_folder(const fs::path& folder, const std::string& prefix,
                                            int& number) {
  std::string pattern = (folder / (prefix + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    number = errno;
    return std::nullopt;
  }
  return fs::path(pattern);
}

}  // namespace

Result<std::unique_ptr<StagedDownload>> StagedDownload::create(
    const std::optional<fs::path>& beside, std::string_view bundle_name) {
  int number = 0;
  std::optional<fs::path> folder;
  if (beside) folder = make_private_folder(*beside, beside_prefix(bundle_name), number);
  if (!folder && (!beside || number == EACCES || number == EPERM)) {
    std::error_code ec;
    const fs::path temporary = fs::temp_directory_path(ec);
    if (ec) return save_failed(ec.value());
    folder = make_private_folder(temporary, kTemporaryPrefix, number);
  }
  if (!folder) return save_failed(number);

  const fs::path file = *folder / kFileName;
  // Read and write: the file is read back through this descriptor.
  const int fd =
      ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    number = errno;
    ::rmdir(folder->c_str());
    return save_failed(number);
  }
  // Held for the object's life (and gone with the process, however it
  // ends): the sweep of a later start leaves a locked file alone.
  ::flock(fd, LOCK_EX | LOCK_NB);
  return std::unique_ptr<StagedDownload>(new StagedDownload(*folder, file, fd));
}

StagedDownload::~StagedDownload() {
  if (fd_ >= 0) ::close(fd_);
  // The folder is private and holds this one file. A removal that fails
  // cannot change the outcome any more; it is told, or each update would
  // leave a whole archive behind unnoticed.
  if ((::unlink(file_.c_str()) != 0 && errno != ENOENT) ||
      (::rmdir(folder_.c_str()) != 0 && errno != ENOENT)) {
    const std::string reason = std::generic_category().message(errno);
    g_printerr("tavimek-updater: the downloaded update in %s could not be removed: %s\n",
               folder_.c_str(), reason.c_str());
  }
}

Result<void> StagedDownload::write(std::string_view piece) {
  if (fd_ < 0) return save_failed(EBADF);
  while (!piece.empty()) {
    const ssize_t written = ::write(fd_, piece.data(), piece.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return save_failed(errno);
    }
    piece.remove_prefix(static_cast<size_t>(written));
    size_ += static_cast<std::uint64_t>(written);
  }
  return {};
}

Result<void> StagedDownload::finish() {
  if (fd_ < 0 || finished_) return save_failed(EBADF);
  finished_ = true;
  // A write the system accepted can still fail when it reaches the disk
  // (a network file system reports it here).
  if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) return save_failed(errno);
  return {};
}

Result<size_t> StagedDownload::read_at(std::uint64_t offset, std::span<char> buffer) const {
  if (fd_ < 0) return save_failed(EBADF);
  while (true) {
    const ssize_t n = ::pread(fd_, buffer.data(), buffer.size(), static_cast<off_t>(offset));
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) {
      return Error{
          std::string(contract::updater_errors::kArchiveUnreadable),
          "the update archive could not be read: " + std::generic_category().message(errno)};
    }
  }
}

namespace {

bool has_unique_suffix(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix) || name.size() != prefix.size() + kUniqueLength) return false;
  for (char c : name.substr(prefix.size())) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!alnum) return false;
  }
  return true;
}

// Removes `parent`/`name` when it is a download folder that no live
// download holds: a directory of this user (not a link) holding nothing
// but an unlocked archive file, or nothing at all (a start cut off
// between making the folder and its file).
void remove_if_stale(int parent, const char* name) {
  const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return;
  struct stat info {};
  if (::fstat(folder, &info) != 0 || info.st_uid != ::geteuid()) {
    ::close(folder);
    return;
  }
  bool only_the_file = true;
  bool has_file = false;
  if (DIR* listing = ::fdopendir(::dup(folder))) {
    while (const dirent* entry = ::readdir(listing)) {
      const std::string_view entry_name = entry->d_name;
      if (entry_name == "." || entry_name == "..") continue;
      if (entry_name == kFileName) {
        has_file = true;
      } else {
        only_the_file = false;
      }
    }
    ::closedir(listing);
  } else {
    only_the_file = false;
  }
  if (only_the_file && has_file) {
    const int file = ::openat(folder, kFileName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat file_info {};
    // A live download holds its lock until it ends; taking the lock
    // proves it has.
    const bool stale = file >= 0 && ::fstat(file, &file_info) == 0 && S_ISREG(file_info.st_mode) &&
                       ::flock(file, LOCK_EX | LOCK_NB) == 0;
    if (stale) ::unlinkat(folder, kFileName, 0);
    if (file >= 0) ::close(file);
    has_file = !stale;
  }
  ::close(folder);
  if (only_the_file && !has_file) ::unlinkat(parent, name, AT_REMOVEDIR);
}

void sweep_folder(const fs::path& where, std::string_view prefix) {
  const int parent = ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) return;
  std::vector<std::string> candidates;
  if (DIR* listing = ::fdopendir(::dup(parent))) {
    while (const dirent* entry = ::readdir(listing)) {
      if (has_unique_suffix(entry->d_name, prefix)) candidates.emplace_back(entry->d_name);
    }
    ::closedir(listing);
  }
  for (const std::string& name : candidates) remove_if_stale(parent, name.c_str());
  ::close(parent);
}

}  // namespace

void sweep_stale_downloads(const std::optional<fs::path>& beside, std::string_view bundle_name) {
  if (beside) sweep_folder(*beside, beside_prefix(bundle_name));
  std::error_code ec;
  const fs::path temporary = fs::temp_directory_path(ec);
  if (!ec) sweep_folder(temporary, kTemporaryPrefix);
}

}  // namespace tavimek::updater
