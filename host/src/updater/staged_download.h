// An update archive written to disk as it is downloaded, so that its size
// never has to fit in memory.
//
// create makes a private folder (mode 0700, a fresh name that no one else
// can have made first) beside the bundle, in `beside`, so that later moves
// stay renames on one file system, and in it the archive file (mode 0600,
// created exclusively, never through a link). When `beside` refuses that
// for lack of permission, or there is no bundle to put it beside, the
// folder is made in the system's temporary folder instead: the same place
// install_archive falls back to (see bundle_install.h).
//
// write appends a piece; finish ends the writing and must succeed before
// the file is read. read_at reads the file back through the descriptor
// held since it was made, never by its name: whoever replaces the file
// under that name (or its folder) does not change what is read. The file
// and its folder are removed when the object goes away, whatever happened:
// a download that failed, was cancelled or has been installed leaves
// nothing behind.
//
// A crash, a kill or a restart (which replaces the process without
// running destructors) leaves the folder behind instead. While its object
// lives, the file is locked (flock); sweep_stale_downloads removes, in the
// two places create uses, every folder with this module's names whose file
// no one holds locked: the folders of downloads that ended without their
// owner. It touches nothing else: only folders named as create names them,
// owned by this user, not links, holding nothing but the archive file.
//
// Errors, by code:
//   download_save_failed  "the update could not be saved: <reason>": the
//                         folder or file could not be made or written (a
//                         full disk, a file-size limit); the reason is the
//                         system's message
//   archive_unreadable    "the update archive could not be read: <reason>":
//                         read_at failed (the system's message)
// Runs on a worker thread; never throws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "common/result.h"

namespace tavimek::updater {

inline constexpr const char* kSaveFailed = "the update could not be saved: ";

class StagedDownload {
 public:
  [[nodiscard]] static Result<std::unique_ptr<StagedDownload>> create(
      const std::optional<std::filesystem::path>& beside, std::string_view bundle_name);
  ~StagedDownload();
  StagedDownload(const StagedDownload&) = delete;
  StagedDownload& operator=(const StagedDownload&) = delete;

  [[nodiscard]] Result<void> write(std::string_view piece);
  [[nodiscard]] Result<void> finish();
  // Up to buffer.size() bytes from `offset`; 0 at the end of the file.
  [[nodiscard]] Result<size_t> read_at(std::uint64_t offset, std::span<char> buffer) const;
  [[nodiscard]] std::uint64_t size() const { return size_; }

  [[nodiscard]] const std::filesystem::path& path() const { return file_; }
  [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }

 private:
  StagedDownload(std::filesystem::path folder, std::filesystem::path file, int fd)
      : folder_(std::move(folder)), file_(std::move(file)), fd_(fd) {}

  std::filesystem::path folder_;
  std::filesystem::path file_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
  bool finished_ = false;
};

// See above; `beside` and `bundle_name` as for StagedDownload::create.
void sweep_stale_downloads(const std::optional<std::filesystem::path>& beside,
                           std::string_view bundle_name);

}  // namespace tavimek::updater
