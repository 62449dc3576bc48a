// Archives written in memory with libarchive: the update archives of the
// updater's tests (hostile entries included) and benchmarks. No test
// framework here, so benchmarks include it too.
#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <string>
#include <vector>

namespace tavimek::updater::testing {

struct TarEntry {
  enum class Type { kFile, kDir, kSymlink, kHardlink, kFifo };
  std::string path;
  Type type = Type::kFile;
  std::string content;  // the file's bytes, or the link's target
  int mode = 0644;
};

// An archive of `entries` in `format` (an ARCHIVE_FORMAT_ code), through
// `filters` (ARCHIVE_FILTER_ codes, the innermost first).
inline std::string make_archive(const std::vector<TarEntry>& entries, int format,
                                const std::vector<int>& filters) {
  std::string out;
  archive* a = archive_write_new();
  archive_write_set_format(a, format);
  for (const int filter : filters) archive_write_add_filter(a, filter);
  archive_write_set_bytes_in_last_block(a, 1);  // no padding after a compressed stream
  archive_write_open(
      a, &out, nullptr,
      [](archive*, void* data, const void* buffer, size_t length) -> la_ssize_t {
        static_cast<std::string*>(data)->append(static_cast<const char*>(buffer), length);
        return static_cast<la_ssize_t>(length);
      },
      nullptr);
  for (const TarEntry& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.path.c_str());
    archive_entry_set_perm(entry, e.mode);
    archive_entry_set_mtime(entry, 1700000000, 0);
    switch (e.type) {
      case TarEntry::Type::kFile:
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_size(entry, static_cast<la_int64_t>(e.content.size()));
        break;
      case TarEntry::Type::kDir:
        archive_entry_set_filetype(entry, AE_IFDIR);
        break;
      case TarEntry::Type::kSymlink:
        archive_entry_set_filetype(entry, AE_IFLNK);
        archive_entry_set_symlink(entry, e.content.c_str());
        break;
      case TarEntry::Type::kHardlink:
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_hardlink(entry, e.content.c_str());
        break;
      case TarEntry::Type::kFifo:
        archive_entry_set_filetype(entry, AE_IFIFO);
        break;
    }
    archive_write_header(a, entry);
    if (e.type == TarEntry::Type::kFile && !e.content.empty()) {
      archive_write_data(a, e.content.data(), e.content.size());
    }
    archive_entry_free(entry);
  }
  archive_write_close(a);
  archive_write_free(a);
  return out;
}

inline std::string make_tar_gz(const std::vector<TarEntry>& entries) {
  return make_archive(entries, ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, {ARCHIVE_FILTER_GZIP});
}

}  // namespace tavimek::updater::testing
