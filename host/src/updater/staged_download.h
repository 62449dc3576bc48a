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
// write appends a piece; close ends the writing and must succeed before
// the file is read. The file and its folder are removed when the object
// goes away, whatever happened: a download that failed, was cancelled or
// has been installed leaves nothing behind.
//
// Errors, by code:
//   download_save_failed  "the update could not be saved: <reason>": the
//                         folder or file could not be made or written (a
//                         full disk, a file-size limit); the reason is the
//                         system's message
// Runs on a worker thread; never throws.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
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
  [[nodiscard]] Result<void> close();

  [[nodiscard]] const std::filesystem::path& path() const { return file_; }
  [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }

 private:
  StagedDownload(std::filesystem::path folder, std::filesystem::path file, int fd)
      : folder_(std::move(folder)), file_(std::move(file)), fd_(fd) {}

  std::filesystem::path folder_;
  std::filesystem::path file_;
  int fd_ = -1;
};

}  // namespace tavimek::updater
