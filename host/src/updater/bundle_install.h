// Installing a verified update archive over the running application bundle.
//
// find_bundle: the bundle is the directory that holds the executable's
// "Contents/MacOS" folder; else "bundle_not_found" (kBundleNotFound).
//
// install_archive, in order:
//  1. makes a folder for the new bundle and one for the old, beside the
//     bundle (so every move is a rename on one file system); when the
//     bundle's folder refuses that for lack of permission, the new bundle is
//     made in the system's temporary folder and the administrator route of
//     step 3 is taken; a folder that cannot be made fails with
//     "install_folder_failed";
//  2. unpacks the archive into the new folder (see archive_unpack.h),
//     reading it in blocks and leaving the file where it is; on failure
//     removes the new folder and fails: the installed bundle is untouched.
//     Given an ArchiveSource, asks its `approve` once every byte has been
//     read and unpacked; its error (a signature that does not hold for
//     the bytes read) fails the same way, before anything else is touched;
//  3. moves the running bundle into the old folder as "current_app". When
//     that is refused for lack of permission, the replacement runs through
//     the platform's elevation (see elevation.h); refusal or cancellation
//     fails with "install_move_refused" (kMoveRefused). Any other failure
//     removes the new folder and fails with "install_move_failed";
//  4. renames the new folder to the bundle's path. If that fails, the old
//     bundle is moved back before the failure ("install_move_failed") is
//     reported; it is never removed until the new one is in place. When it
//     cannot be moved back either, the failure is "install_restore_failed"
//     and the detail says where the old bundle is kept;
//  5. updates the bundle's modification time, so that the system notices the
//     change, and removes both folders with the old bundle.
//
// Removing a folder (the refused new bundle, the old one) first gives the
// owner write rights on each folder in it, since a bundle may hold
// read-only folders. A removal that still fails does not change the
// answer; it is reported in one line on standard error.
//
// The page receives each error's code; the detail (for logs) is one of the
// constants below, the unpacking's (see archive_unpack.h), or the system's
// message.
//
// `seams` lets tests stand in for the rename calls and for the elevation.
// Runs on a worker thread; touches nothing but the bundle and its sibling
// folders. Never throws.
#pragma once

#include <filesystem>
#include <functional>
#include <system_error>

#include "common/result.h"
#include "updater/archive_unpack.h"

namespace tavimek::updater {

inline constexpr const char* kBundleNotFound = "Failed to determine updater package extract path.";
inline constexpr const char* kMoveRefused = "Failed to move the new app into place";

struct InstallSeams {
  // Renames `from` to `to`; the default is std::filesystem::rename.
  std::function<std::error_code(const std::filesystem::path& from, const std::filesystem::path& to)>
      rename;
  // Replaces `bundle` by `new_bundle` as the administrator; fails with the
  // reason (see run_elevated_replace).
  std::function<Result<void>(const std::filesystem::path& bundle,
                             const std::filesystem::path& new_bundle)>
      elevate;
};

[[nodiscard]] Result<std::filesystem::path> find_bundle(const std::filesystem::path& executable);

[[nodiscard]] Result<void> install_archive(const std::filesystem::path& archive,
                                           const std::filesystem::path& bundle,
                                           const InstallSeams& seams = {});

// An archive read through `read`, which may be installed only when
// `approve` agrees after the last byte was read.
struct ArchiveSource {
  ArchiveReader read;
  std::function<Result<void>()> approve;
};

[[nodiscard]] Result<void> install_archive(const ArchiveSource& source,
                                           const std::filesystem::path& bundle,
                                           const InstallSeams& seams = {});

}  // namespace tavimek::updater
