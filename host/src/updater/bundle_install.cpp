#define G_LOG_DOMAIN "tavimek-updater"

#include "updater/bundle_install.h"

#include <fcntl.h>
#include <glib.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>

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
    return Error{ec.message(), ""};
  }
  ec.clear();
  return fs::path(pattern);
}

// Removes a directory tree when it goes out of scope, unless kept.
class RemoveOnExit {
 public:
  explicit RemoveOnExit(fs::path path) : path_(std::move(path)) {}
  RemoveOnExit(const RemoveOnExit&) = delete;
  RemoveOnExit& operator=(const RemoveOnExit&) = delete;
  ~RemoveOnExit() {
    if (!path_.empty()) {
      std::error_code ignored;
      fs::remove_all(path_, ignored);
    }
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
  return Error{kBundleNotFound, ""};
}

Result<bool> install_archive(std::string_view archive, const fs::path& bundle,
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
  if (auto unpacked = unpack_bundle_archive(archive, new_bundle); !unpacked.ok()) {
    return unpacked.error();
  }

  // 3. Move the running bundle aside.
  fs::path old_folder;
  if (!needs_admin) {
    Result<fs::path> old = make_temp_dir(parent, "." + name + ".old-", ec);
    if (!old.ok()) return old.error();
    old_folder = old.value();
    ec = rename(bundle, old_folder / "current_app");
    if (ec) {
      std::error_code ignored;
      fs::remove(old_folder, ignored);
      if (!lacks_permission(ec)) return Error{ec.message(), ""};
      needs_admin = true;
    }
  }
  if (needs_admin) {
    g_debug("app installation needs admin privileges");
    if (!elevate(bundle, new_bundle)) return Error{kMoveRefused, ""};
    touch(bundle);
    return true;
  }

  // 4. Put the new bundle in place, or the old one back.
  const fs::path moved_aside = old_folder / "current_app";
  fs::remove_all(bundle, ec);
  ec = rename(new_bundle, bundle);
  if (ec) {
    const std::error_code restore = rename(moved_aside, bundle);
    if (restore) {
      // The old bundle stays where it is rather than being lost.
      return Error{ec.message() + "; the previous application is kept at " + moved_aside.string(),
                   ""};
    }
    std::error_code ignored;
    fs::remove(old_folder, ignored);
    return Error{ec.message(), ""};
  }
  remove_new.keep();

  // 5. Let the system notice, then drop the old bundle.
  touch(bundle);
  fs::remove_all(old_folder, ec);
  return true;
}

}  // namespace tavimek::updater
