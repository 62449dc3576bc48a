// Unpacking an update archive into a directory (the only file that sees
// libarchive).
//
// The archive is a gzip-compressed tar whose single top-level directory is
// the application bundle. unpack_bundle_archive reads it a block at a time
// (so its size does not count in memory), from the file at `archive` or
// from `read`, and writes every entry under `destination` (an existing
// directory) with the entry path's first component dropped, creating
// missing parent directories; the top-level directory's own permissions go
// to `destination`. After the last entry it reads on to the end of the
// bytes (a tar ends with padding that libarchive need not read), so that a
// `read` that hashes what it hands out has seen every byte: a caller that
// checks a signature that way checks exactly the bytes that were unpacked.
// A failure of `read` fails the unpacking with its own error.
//
// An archive is refused, with an error naming the entry, when an entry path
// (or a hard link's target) is absolute or has a ".." component, when an
// entry would be written through a symbolic link, when a symbolic link's
// target is absolute or leads out of `destination` (followed through the
// links already unpacked), or when an entry is not a file, directory or
// link. These checks keep a hostile archive from writing or pointing
// anywhere but into the new bundle. On any failure the caller removes
// `destination`; nothing outside it has been written.
//
// An archive with no entry below the bundle directory is refused too, and
// so is anything but a gzip-compressed tar (a plain tar, bzip2, xz, zip, a
// gzip inside a gzip) before a byte is unpacked. Any warning of the disk
// writer is a failure: a failed write (a full disk, a file-size limit)
// fails the unpacking with the system's reason instead of leaving a
// truncated file in the new bundle.
//
// Errors, by code (which the page receives and goes by); the detail is
// an English sentence for logs:
//   archive_not_gzip_tar   "the update archive could not be read: it is not a
//                          gzip-compressed tar"
//   archive_unreadable     "the update archive could not be read: <reason>"
//                          (libarchive's words, or the system's message when
//                          the file itself cannot be opened or read)
//   archive_unsafe_entry   "the update archive holds an unsafe entry: <path>"
//   archive_empty          "the update archive holds no files"
//   archive_unpack_failed  "the update archive could not be unpacked:
//                          <reason>" (libarchive's words and the system's
//                          message, as in "Write failed: No space left on
//                          device"), or "the unpacked update could not be
//                          checked: <reason>"
// Thread-safe; never throws.
#pragma once

#include <filesystem>
#include <functional>
#include <span>

#include "common/result.h"

namespace tavimek::updater {

// Fills `buffer` with the archive's next bytes and answers how many; 0 at
// the end.
using ArchiveReader = std::function<Result<size_t>(std::span<char> buffer)>;

[[nodiscard]] Result<void> unpack_bundle_archive(const ArchiveReader& read,
                                                 const std::filesystem::path& destination);
[[nodiscard]] Result<void> unpack_bundle_archive(const std::filesystem::path& archive,
                                                 const std::filesystem::path& destination);

// Whether the symbolic link at `link` (relative to `root`) resolves, link
// by link, to a place inside `root`. Links that dangle resolve lexically
// from the first missing component on.
[[nodiscard]] bool link_stays_inside(const std::filesystem::path& root,
                                     const std::filesystem::path& link);

}  // namespace tavimek::updater
