#include "updater/archive_unpack.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "contract/bridge_contract.h"

namespace tavimek::updater {
namespace {

namespace fs = std::filesystem;

struct ReadCleanup {
  void operator()(archive* a) const { archive_read_free(a); }
};
struct WriteCleanup {
  void operator()(archive* a) const { archive_write_free(a); }
};

// Closes the archive file's descriptor; declared before the reader, so the
// reader is gone first.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  [[nodiscard]] int get() const { return fd_; }

 private:
  int fd_;
};

// How much of the archive file libarchive reads at a time.
constexpr size_t kReadBlock = 64 * 1024;

Error unreadable(archive* a) {
  const char* reason = archive_error_string(a);
  return Error{std::string(contract::updater_errors::kArchiveUnreadable),
               std::string("the update archive could not be read: ") +
                   (reason != nullptr ? reason : "unknown error")};
}

Error unwritable(archive* a) {
  const char* text = archive_error_string(a);
  std::string reason = text != nullptr ? text : "unknown error";
  // libarchive's own words for a failed write() are only "Write failed";
  // why it failed (a full disk, a file-size limit) is the system's errno.
  if (const int number = archive_errno(a); number > 0) {
    const std::string system = std::generic_category().message(number);
    if (reason.find(system) == std::string::npos) reason += ": " + system;
  }
  return Error{std::string(contract::updater_errors::kArchiveUnpackFailed),
               "the update archive could not be unpacked: " + reason};
}

Error not_a_gzip_tar() {
  return Error{std::string(contract::updater_errors::kArchiveNotGzipTar),
               "the update archive could not be read: it is not a gzip-compressed tar"};
}

// The first two bytes of every gzip member (RFC 1952, section 2.3.1).
constexpr std::string_view kGzipMagic = "\x1f\x8b";

Error unsafe(std::string_view path) {
  return Error{std::string(contract::updater_errors::kArchiveUnsafeEntry),
               "the update archive holds an unsafe entry: " + std::string(path)};
}

std::vector<std::string> components(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = path.find('/', start);
    const std::string_view part =
        path.substr(start, end == std::string_view::npos ? end : end - start);
    if (!part.empty()) parts.emplace_back(part);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

// The entry path with its first component dropped, or nullopt when the
// path is unsafe (absolute, or with a ".." component anywhere).
std::optional<std::string> strip_first_component(std::string_view path) {
  if (path.empty() || path.front() == '/') return std::nullopt;
  const auto parts = components(path);
  std::string rest;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i] == "..") return std::nullopt;
    if (i == 0) continue;
    if (parts[i] == ".") continue;
    if (!rest.empty()) rest += '/';
    rest += parts[i];
  }
  return rest;
}

// Whether a folder on the way to `rest` (below `root`) is a symbolic link.
bool passes_through_link(const std::string& root, const std::string& rest) {
  std::string here = root;
  const auto parts = components(rest);
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    here += "/" + parts[i];
    struct stat info;
    if (::lstat(here.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return true;
  }
  return false;
}

Result<void> check_links(const fs::path& root) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (!it->is_symlink(ec)) continue;
    // Lexically: fs::relative would follow the very link being judged.
    const fs::path link = it->path().lexically_relative(root);
    if (!link_stays_inside(root, link)) return unsafe(link.string());
  }
  if (ec) {
    return Error{std::string(contract::updater_errors::kArchiveUnpackFailed),
                 "the unpacked update could not be checked: " + ec.message()};
  }
  return {};
}

}  // namespace

bool link_stays_inside(const fs::path& root, const fs::path& link) {
  // `stack` is the place reached so far, as components below `root`; it
  // starts at the link's own folder. Unpacking never wrote through a link,
  // so that folder is a real directory inside `root`.
  std::vector<std::string> stack = components(link.parent_path().string());
  std::error_code ec;
  const fs::path first = fs::read_symlink(root / link, ec);
  if (ec) return false;
  std::deque<std::string> pending;
  const auto push_target = [&](const fs::path& target) {
    if (target.is_absolute()) return false;
    const auto parts = components(target.string());
    pending.insert(pending.begin(), parts.begin(), parts.end());
    return true;
  };
  if (!push_target(first)) return false;
  int links_left = 40;  // the usual limit of the systems' own path resolution
  while (!pending.empty()) {
    const std::string part = pending.front();
    pending.pop_front();
    if (part == ".") continue;
    if (part == "..") {
      if (stack.empty()) return false;
      stack.pop_back();
      continue;
    }
    stack.push_back(part);
    fs::path here = root;
    for (const auto& s : stack) here /= s;
    const auto status = fs::symlink_status(here, ec);
    if (ec || !fs::is_symlink(status)) continue;  // missing or not a link: lexical from here
    if (--links_left == 0) return false;
    const fs::path target = fs::read_symlink(here, ec);
    if (ec) return false;
    stack.pop_back();
    if (!push_target(target)) return false;
  }
  return true;
}

namespace {

Error unreadable_file(int number) {
  return Error{std::string(contract::updater_errors::kArchiveUnreadable),
               "the update archive could not be read: " + std::generic_category().message(number)};
}

// Hands the caller's bytes to libarchive: the block read first (for the
// gzip magic) and then block after block; remembers the caller's error.
struct Source {
  const ArchiveReader* read;
  std::vector<char> block = std::vector<char>(kReadBlock);
  size_t first_length = 0;  // the first block, not yet handed out
  bool first_pending = false;
  bool ended = false;
  std::optional<Error> error;

  // The next bytes into `block`; -1 on failure.
  ssize_t next() {
    if (ended) return 0;
    auto n = (*read)(std::span<char>(block));
    if (!n.ok()) {
      error = n.error();
      return -1;
    }
    if (n.value() == 0) ended = true;
    return static_cast<ssize_t>(n.value());
  }
};

la_ssize_t read_block(archive* a, void* user, const void** buffer) {
  auto* source = static_cast<Source*>(user);
  *buffer = source->block.data();
  if (source->first_pending) {
    source->first_pending = false;
    return static_cast<la_ssize_t>(source->first_length);
  }
  const ssize_t n = source->next();
  if (n < 0) archive_set_error(a, EIO, "%s", source->error->detail.c_str());
  return n;
}

Result<void> unpack_from(Source& source, const fs::path& destination);

}  // namespace

Result<void> unpack_bundle_archive(const fs::path& archive_file, const fs::path& destination) {
  const FileDescriptor file(::open(archive_file.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return unreadable_file(errno);
  const ArchiveReader read = [&file](std::span<char> buffer) -> Result<size_t> {
    while (true) {
      const ssize_t n = ::read(file.get(), buffer.data(), buffer.size());
      if (n >= 0) return static_cast<size_t>(n);
      if (errno != EINTR) return unreadable_file(errno);
    }
  };
  return unpack_bundle_archive(read, destination);
}

Result<void> unpack_bundle_archive(const ArchiveReader& read, const fs::path& destination) {
  Source source{&read};
  // The first block, filled up to the magic's length at least (a reader
  // may hand out fewer bytes than asked for).
  while (source.first_length < kGzipMagic.size() && !source.ended) {
    auto n = read(std::span<char>(source.block).subspan(source.first_length));
    if (!n.ok()) return n.error();
    if (n.value() == 0) source.ended = true;
    source.first_length += n.value();
  }
  source.first_pending = true;
  // The release format is a gzip-compressed tar and nothing else. A plain
  // tar would pass the tar reader alone, so the compression is checked
  // too, up front by its magic for a clear refusal of other formats, and
  // after libarchive has stacked its filters (gzip exactly once).
  if (std::string_view(source.block.data(), std::min(source.first_length, kGzipMagic.size())) !=
      kGzipMagic) {
    return not_a_gzip_tar();
  }
  return unpack_from(source, destination);
}

namespace {

Result<void> unpack_from(Source& source, const fs::path& destination) {
  std::unique_ptr<archive, ReadCleanup> reader(archive_read_new());
  std::unique_ptr<archive, WriteCleanup> writer(archive_write_disk_new());
  if (!reader || !writer) {
    return Error{std::string(contract::updater_errors::kArchiveUnreadable),
                 "the update archive could not be read: out of memory"};
  }
  // The caller's own error, when its reading is what failed.
  const auto unreadable_source = [&](archive* a) {
    return source.error ? *source.error : unreadable(a);
  };
  archive_read_support_filter_gzip(reader.get());
  archive_read_support_format_tar(reader.get());
  // Never through a link, never up a "..": libarchive enforces both again
  // on what it writes. Owners are not restored; permissions are, without
  // set-user or set-group bits.
  archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM |
                                                   ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                   ARCHIVE_EXTRACT_SECURE_NODOTDOT);
  if (archive_read_open(reader.get(), &source, nullptr, read_block, nullptr) != ARCHIVE_OK) {
    return unreadable_source(reader.get());
  }
  // Two filters: gzip over libarchive's pass-through of the raw bytes.
  if (archive_filter_count(reader.get()) != 2 ||
      archive_filter_code(reader.get(), 0) != ARCHIVE_FILTER_GZIP) {
    return not_a_gzip_tar();
  }

  const std::string root = destination.string();
  // A bundle is readable by everyone unless its top-level entry says else.
  ::chmod(destination.c_str(), 0755);
  archive_entry* entry = nullptr;
  size_t unpacked = 0;
  while (true) {
    const int status = archive_read_next_header(reader.get(), &entry);
    if (status == ARCHIVE_EOF) break;
    if (status < ARCHIVE_WARN) return unreadable_source(reader.get());

    const char* raw_path = archive_entry_pathname(entry);
    const std::string path = raw_path != nullptr ? raw_path : "";
    const auto rest = strip_first_component(path);
    if (!rest) return unsafe(path);

    const char* hardlink = archive_entry_hardlink(entry);
    // A hard link's entry may carry no file type of its own.
    const mode_t type = hardlink != nullptr ? AE_IFREG : archive_entry_filetype(entry);
    if (type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK) return unsafe(path);
    if (rest->empty()) {
      // The bundle directory itself: only its permissions carry over.
      if (type != AE_IFDIR) return unsafe(path);
      ::chmod(destination.c_str(), archive_entry_perm(entry) & 0777);
      continue;
    }

    if (passes_through_link(root, *rest)) return unsafe(path);
    if (hardlink != nullptr) {
      const auto target = strip_first_component(hardlink);
      if (!target || target->empty() || passes_through_link(root, *target)) return unsafe(path);
      archive_entry_set_hardlink(entry, (root + "/" + *target).c_str());
    }
    if (type == AE_IFLNK) {
      const char* target = archive_entry_symlink(entry);
      if (target == nullptr || target[0] == '\0' || target[0] == '/') return unsafe(path);
    }
    archive_entry_set_pathname(entry, (root + "/" + *rest).c_str());
    archive_entry_set_mode(entry, archive_entry_mode(entry) & ~mode_t{S_ISUID | S_ISGID});

    // Every warning of the disk writer counts as a failure: it means the
    // disk does not hold what the archive says. A failed write() (a full
    // disk) is only a warning to libarchive, and would leave a truncated
    // program in a bundle that is then installed.
    if (archive_write_header(writer.get(), entry) != ARCHIVE_OK) return unwritable(writer.get());
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    while (true) {
      const int r = archive_read_data_block(reader.get(), &block, &size, &offset);
      if (r == ARCHIVE_EOF) break;
      if (r < ARCHIVE_WARN) return unreadable_source(reader.get());
      if (archive_write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK) {
        return unwritable(writer.get());
      }
    }
    if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK) return unwritable(writer.get());
    ++unpacked;
  }
  // An archive with nothing in it would replace the application by an
  // empty folder.
  if (unpacked == 0)
    return Error{std::string(contract::updater_errors::kArchiveEmpty),
                 "the update archive holds no files"};
  // Closing applies the permissions and times of directories, which
  // libarchive defers until their contents are written.
  if (archive_write_close(writer.get()) != ARCHIVE_OK) return unwritable(writer.get());
  // The rest of the bytes, which the caller may be counting or hashing.
  while (source.next() > 0) {
  }
  if (source.error) return *source.error;
  return check_links(destination);
}

}  // namespace

}  // namespace tavimek::updater
