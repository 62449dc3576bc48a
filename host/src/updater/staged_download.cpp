#define G_LOG_DOMAIN "tavimek-updater"

#include "updater/staged_download.h"

#include <fcntl.h>
#include <glib.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace tavimek::updater {
namespace {

namespace fs = std::filesystem;

Error save_failed(int number) {
  return Error{"download_save_failed", kSaveFailed + std::generic_category().message(number)};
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
  if (beside) {
    std::string prefix = ".";
    prefix.append(bundle_name).append(".download-");
    folder = make_private_folder(*beside, prefix, number);
  }
  if (!folder && (!beside || number == EACCES || number == EPERM)) {
    std::error_code ec;
    const fs::path temporary = fs::temp_directory_path(ec);
    if (ec) return save_failed(ec.value());
    folder = make_private_folder(temporary, "tavimek-download-", number);
  }
  if (!folder) return save_failed(number);

  const fs::path file = *folder / "update.tar.gz";
  const int fd =
      ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    number = errno;
    ::rmdir(folder->c_str());
    return save_failed(number);
  }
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
  }
  return {};
}

Result<void> StagedDownload::close() {
  if (fd_ < 0) return save_failed(EBADF);
  const int fd = fd_;
  fd_ = -1;
  // A write the system accepted can still fail when it reaches the disk
  // (a network file system reports it here).
  if (::close(fd) != 0 && errno != EINTR) return save_failed(errno);
  return {};
}

}  // namespace tavimek::updater
