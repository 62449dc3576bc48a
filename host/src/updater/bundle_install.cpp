#define G_LOG_DOMAIN "tavimek-updater"

#include "updater/bundle_install.h"

#include <fcntl.h>
#include <glib.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>

#include "contract/bridge_contract.h"
#include "updater/archive_unpack.h"
#include "updater/elevation.h"

namespace tavimek::updater {
namespace {

namespace fs = std::filesystem;

bool lacks_permission(const std::error_code& ec) {
  return ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted;
}

// A fresh directory `folder`/`prefix`XXXXXX, or the system's error.
Result<fs::path> make_temp_dir(const fs::path& folder, const std::string& prefix,
                               std::error_code& ec) {
  std::string pattern = (folder / (prefix + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    ec = std::error_code(errno, std::generic_category());
    return Error{std::string(contract::updater_errors::kInstallFolderFailed), ec.message()};
  }
  ec.clear();
  return fs::path(pattern);
}

// Gives the owner every right on each folder of the tree at `path` (links
// are not followed), each before the walk enters it. Removing an entry
// needs write permission on its folder, and a bundle may hold read-only
// folders: an archive's, restored by unpacking, or an old bundle's.
// Folders the process does not own keep their modes; removal then fails
// on them and says so.
void open_up(const fs::path& path) {
  const auto open_folder = [](const fs::path& folder) {
    struct stat info;
    if (::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
        (info.st_mode & S_IRWXU) != S_IRWXU) {
      ::chmod(folder.c_str(), (info.st_mode & 07777) | S_IRWXU);
    }
  };
  open_folder(path);
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(
           path, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::end(it); it.increment(ec)) {
    open_folder(it->path());
  }
}

// The path as one line of text, whatever bytes its names hold.
std::string one_line(const fs::path& path) {
  std::string text = path.string();
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return text;
}

// Removes the tree at `path`, if there is one. A removal that still fails
// cannot change the outcome of the installation any more (it has already
// succeeded or failed for its own reason), so it is told on standard error
// in one line: otherwise each later update would leave another whole copy
// of the application beside it unnoticed.
void remove_tree(const fs::path& path, const char* what) {
  std::error_code ec;
  if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return;
  open_up(path);
  fs::remove_all(path, ec);
  if (ec) {
    g_printerr("tavimek-updater: %s at %s could not be removed: %s\n", what, one_line(path).c_str(),
               ec.message().c_str());
  }
}

// Removes a directory tree when it goes out of scope, unless kept.
class RemoveOnExit {
 public:
  explicit RemoveOnExit(fs::path path) : path_(std::move(path)) {}
  RemoveOnExit(const RemoveOnExit&) = delete;
  RemoveOnExit& operator=(const RemoveOnExit&) = delete;
  ~RemoveOnExit() {
    if (!path_.empty()) remove_tree(path_, "the unpacked update");
  }
  void keep() { path_.clear(); }

 private:
  fs::path path_;
};

void touch(const fs::path& path) {
  // What `touch` does to an existing path; a failure changes nothing that
  // matters, so it is ignored.
  ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
}

}  // namespace

Result<fs::path> find_bundle(const fs::path& executable) {
  for (fs::path p = executable.parent_path(); p.has_relative_path(); p = p.parent_path()) {
    if (p.filename() == "MacOS" && p.parent_path().filename() == "Contents") {
      const fs::path bundle = p.parent_path().parent_path();
      if (!bundle.has_relative_path()) break;
      std::error_code ec;
      const fs::path canonical = fs::weakly_canonical(bundle, ec);
      return ec ? bundle : canonical;
    }
    if (p == p.parent_path()) break;
  }
  return Error{std::string(contract::updater_errors::kBundleNotFound), kBundleNotFound};
}

namespace {

using Unpack = std::function<Result<void>(const fs::path& new_bundle)>;

Result<void> install_unpacked(const Unpack& unpack, const fs::path& bundle,
                              const InstallSeams& seams) {
  const auto rename = [&](const fs::path& from, const fs::path& to) {
    if (seams.rename) return seams.rename(from, to);
    std::error_code ec;
    fs::rename(from, to, ec);
    return ec;
  };
  const auto elevate = [&](const fs::path& b, const fs::path& n) {
    return seams.elevate ? seams.elevate(b, n) : run_elevated_replace(b, n);
  };

  const fs::path parent = bundle.parent_path();
  const std::string name = bundle.filename().string();
  bool needs_admin = false;
  std::error_code ec;

  // 1. The new bundle's folder, beside the bundle when its folder allows.
  Result<fs::path> made = make_temp_dir(parent, "." + name + ".new-", ec);
  if (!made.ok() && lacks_permission(ec)) {
    needs_admin = true;
    made = make_temp_dir(fs::temp_directory_path(ec), "tavimek-update-", ec);
  }
  if (!made.ok()) return made.error();
  // Unpacking refuses to write through any link on the way, the folder's
  // own parents included: use the path without links (macOS's /var is one).
  fs::path new_bundle = fs::canonical(made.value(), ec);
  if (ec) new_bundle = made.value();
  RemoveOnExit remove_new(new_bundle);

  // 2. Unpack; nothing else has been touched yet.
  TAVIMEK_RETURN_IF_ERROR(unpack(new_bundle));

  // 3. Move the running bundle aside.
  fs::path old_folder;
  if (!needs_admin) {
    TAVIMEK_ASSIGN_OR_RETURN(old_folder, make_temp_dir(parent, "." + name + ".old-", ec));
    ec = rename(bundle, old_folder / "current_app");
    if (ec) {
      std::error_code ignored;
      fs::remove(old_folder, ignored);
      if (!lacks_permission(ec))
        return Error{std::string(contract::updater_errors::kInstallMoveFailed), ec.message()};
      needs_admin = true;
    }
  }
  if (needs_admin) {
    g_debug("app installation needs admin privileges");
    if (const Result<void> elevated = elevate(bundle, new_bundle); !elevated.ok()) {
      return Error{std::string(contract::updater_errors::kInstallMoveRefused),
                   std::string(kMoveRefused) + ": " + elevated.error().detail};
    }
    touch(bundle);
    return {};
  }

  // 4. Put the new bundle in place, or the old one back.
  const fs::path moved_aside = old_folder / "current_app";
  fs::remove_all(bundle, ec);
  ec = rename(new_bundle, bundle);
  if (ec) {
    const std::error_code restore = rename(moved_aside, bundle);
    if (restore) {
      // The old bundle stays where it is rather than being lost.
      return Error{std::string(contract::updater_errors::kInstallRestoreFailed),
                   ec.message() + "; the previous application is kept at " + moved_aside.string()};
    }
    std::error_code ignored;
    fs::remove(old_folder, ignored);
    return Error{std::string(contract::updater_errors::kInstallMoveFailed), ec.message()};
  }
  remove_new.keep();

  // 5. Let the system notice, then drop the old bundle.
  touch(bundle);
  remove_tree(old_folder, "the previous application");
  return {};
}

}  // namespace

Result<void> install_archive(const fs::path& archive, const fs::path& bundle,
                             const InstallSeams& seams) {
  return install_unpacked(
      [&](const fs::path& new_bundle) { return unpack_bundle_archive(archive, new_bundle); },
      bundle, seams);
}

Result<void> install_archive(const ArchiveSource& source, const fs::path& bundle,
                             const InstallSeams& seams) {
  return install_unpacked(
      [&](const fs::path& new_bundle) -> Result<void> {
        TAVIMEK_RETURN_IF_ERROR(unpack_bundle_archive(source.read, new_bundle));
        return source.approve ? source.approve() : Result<void>{};
      },
      bundle, seams);
}

}  // namespace tavimek::updater
