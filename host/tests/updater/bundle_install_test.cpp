/*
 * Checks that an application bundle is replaced by the tree in a gzip-compressed tar archive, and
 * that a refused or failed install keeps the old one. The fixture builds a bundle in a scratch
 * tree with a file outside it and records a snapshot, which the failure tests compare with the
 * tree afterwards. Archive bytes go through a file into install_archive, while replaceable rename
 * and elevate functions produce failing moves and administrator prompts. Tests that need a real
 * resource limit or another user's rights install in a forked child, which hands its result back
 * through files. The link rule is also tested on its own, against links on disk.
 */
#include "updater/bundle_install.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>

#include "testing/in_child.h"
#include "testing/matchers.h"
#include "testing/update_fixtures.h"
#include "updater/archive_unpack.h"
#include "updater/elevation.h"

namespace tavimek::updater {
namespace {

namespace fs = std::filesystem;
using tavimek::testing::as_ordinary_user;
using tavimek::testing::become_ordinary_user;
using tavimek::testing::HasCode;
using tavimek::testing::IsOk;
using testing::kInstalledVersion;
using testing::make_installed_bundle;
using testing::make_tar_gz;
using testing::read_file;
using testing::release_entries;
using testing::run;
using testing::snapshot;
using testing::TarEntry;
using testing::TempDir;
using T = TarEntry::Type;

// The archive's bytes in a file of their own, where the updater keeps a
// verified download, readable by any user (some tests install as one).
class ArchiveFile {
 public:
  explicit ArchiveFile(std::string_view bytes) : path_(holder_.path() / "update.tar.gz") {
    fs::permissions(holder_.path(), fs::perms(0755));
    testing::write_file(path_, bytes);
    fs::permissions(path_, fs::perms(0644));
  }
  [[nodiscard]] const fs::path& path() const { return path_; }

 private:
  // Must stay declared before path_: members are initialized in this order, and path_ is built
  // from the folder that holder_ provides.
  TempDir holder_;
  fs::path path_;
};

// install_archive for an archive given as bytes.
Result<void> install_bytes(std::string_view archive, const fs::path& bundle,
                           const InstallSeams& seams = {}) {
  // The file lives until this function returns, so the check after the install sees what
  // install_archive left and not the effect of ArchiveFile's own clean-up.
  const ArchiveFile file(archive);
  auto installed = install_archive(file.path(), bundle, seams);
  // Installing reads the archive and leaves it to its owner.
  EXPECT_TRUE(fs::exists(file.path()));
  return installed;
}

class BundleInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = dir_.path() / "Applications";
    executable_ = make_installed_bundle(folder_);
    bundle_ = folder_ / "Test.app";
    testing::write_file(dir_.path() / "outside/keep.txt", "untouched");
    // Taken last, so that the bundle and the outside file are both part of the state every later
    // comparison expects.
    before_ = snapshot(dir_.path());
  }

  // The whole temporary tree, the bundle and its neighbours included, is as
  // it was before the installation was attempted.
  void expect_nothing_changed() { EXPECT_EQ(snapshot(dir_.path()), before_); }

  // Only the bundle is beside the bundle: no folder was left behind.
  void expect_no_leftovers() {
    // The list must equal exactly one name, so a missing bundle fails here as well as an extra
    // folder, and the iterator's unspecified order does not matter.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"Test.app"});
  }

  TempDir dir_;
  fs::path folder_, executable_, bundle_;
  std::map<std::string, std::string> before_;
};

TEST_F(BundleInstallTest, FindsTheBundleAroundTheExecutable) {
  EXPECT_EQ(find_bundle(executable_).value(), bundle_);
  // Each path lacks part of the bundle layout around the executable: no enclosing folders of that
  // kind, Contents without MacOS, MacOS directly under the root, and a bare relative name with no
  // parent at all.
  for (const fs::path& loose :
       {dir_.path() / "tavimek-desktop-shell", dir_.path() / "Contents/tavimek-desktop-shell",
        fs::path("/MacOS/x"), fs::path("x")}) {
    EXPECT_THAT(find_bundle(loose),
                HasCode("bundle_not_found", "Failed to determine updater package extract path."))
        << loose;
  }
}

TEST_F(BundleInstallTest, ReplacesTheBundleWithTheArchivesTree) {
  auto installed = install_bytes(make_tar_gz(release_entries("0.2.0")), bundle_);
  ASSERT_THAT(installed, IsOk());
  EXPECT_EQ(read_file(bundle_ / "Contents/MacOS/tavimek-desktop-shell"), "#!/bin/sh\necho 0.2.0\n");
  // Masking with perms::all compares only the nine read, write and execute bits, so the set-id and
  // sticky bits cannot affect the result.
  EXPECT_EQ(
      fs::status(bundle_ / "Contents/MacOS/tavimek-desktop-shell").permissions() & fs::perms::all,
      fs::perms(0755));
  EXPECT_EQ(fs::status(bundle_).permissions() & fs::perms::all, fs::perms(0755));
  // This file belonged to the old bundle alone. Its absence shows that the tree was replaced and
  // not merged into the existing one.
  EXPECT_FALSE(fs::exists(bundle_ / "Contents/Resources/old-only.txt"));
  EXPECT_EQ(read_file(bundle_ / "Contents/Resources/same-notes.txt"), "release 0.2.0");
  EXPECT_EQ(fs::read_symlink(bundle_ / "Contents/Frameworks/Lib.framework/Lib"),
            "Versions/Current/Lib");
  // Reading through the link shows that its relative target still resolves after the tree was
  // moved to its final place.
  EXPECT_EQ(read_file(bundle_ / "Contents/Frameworks/Lib.framework/Lib"), "lib");
  std::string output;
  EXPECT_TRUE(run({(bundle_ / "Contents/MacOS/tavimek-desktop-shell").string()}, &output));
  EXPECT_EQ(output, "0.2.0\n");
  expect_no_leftovers();
  EXPECT_EQ(read_file(dir_.path() / "outside/keep.txt"), "untouched");
}

// The entries are appended to a complete, valid release, so a refusal can only come from them.
struct Hostile {
  const char* why;
  std::vector<TarEntry> entries;
};

// Links have to be followed, not judged by their text. With s pointing to ".", the target "s/.."
// reads like the bundle itself, but s is already Test.app, so ".." steps out of it. With d
// pointing to "a/b", "d/../../.." goes from a/b to a, to Test.app, and then out.
TEST_F(BundleInstallTest, RefusesHostileArchivesBeforeMovingAnything) {
  const std::string outside = (dir_.path() / "outside").string();
  const Hostile cases[] = {
      {"absolute path", {{"/" + outside + "/evil", T::kFile, "x"}}},
      {"dot-dot path", {{"Test.app/../outside/evil", T::kFile, "x"}}},
      {"dot-dot after the bundle", {{"Test.app/Contents/../../../outside/evil", T::kFile, "x"}}},
      {"dot-dot as first component", {{"../outside/evil", T::kFile, "x"}}},
      {"absolute link", {{"Test.app/Contents/l", T::kSymlink, outside}}},
      {"link out of the bundle", {{"Test.app/Contents/l", T::kSymlink, "../../outside"}}},
      {"link through a link to itself",
       {{"Test.app/s", T::kSymlink, "."}, {"Test.app/e", T::kSymlink, "s/.."}}},
      {"link through a link to a deeper folder",
       {{"Test.app/a/b", T::kDir, ""},
        {"Test.app/d", T::kSymlink, "a/b"},
        {"Test.app/e", T::kSymlink, "d/../../.."}}},
      {"writing through a link",
       {{"Test.app/l", T::kSymlink, "Contents"}, {"Test.app/l/evil", T::kFile, "x"}}},
      {"writing through a link that leaves",
       {{"Test.app/l", T::kSymlink, "../../outside"}, {"Test.app/l/evil", T::kFile, "x"}}},
      {"hard link to an absolute path", {{"Test.app/h", T::kHardlink, outside + "/keep.txt"}}},
      {"hard link up and out", {{"Test.app/h", T::kHardlink, "Test.app/../../outside/keep.txt"}}},
      {"hard link through a link",
       {{"Test.app/l", T::kSymlink, "../../outside"},
        {"Test.app/h", T::kHardlink, "Test.app/l/keep.txt"}}},
      {"a named pipe", {{"Test.app/pipe", T::kFifo, ""}}},
      {"a file as the bundle", {{"Test.app", T::kFile, "x"}}},
  };
  for (const auto& c : cases) {
    std::vector<TarEntry> entries = release_entries("0.2.0");
    entries.insert(entries.end(), c.entries.begin(), c.entries.end());
    EXPECT_THAT(install_bytes(make_tar_gz(entries), bundle_), HasCode("archive_unsafe_entry"))
        << c.why;
    // The snapshot covers the folder around the bundle too, so a partly unpacked tree left beside
    // it would fail this as surely as a changed bundle.
    expect_nothing_changed();
  }
}

TEST_F(BundleInstallTest, AFileOverALinkNeverWritesThroughIt) {
  // Unpacked in order, the file replaces the link or is refused; either
  // way the place the link named keeps its bytes.
  for (const std::string& target :
       {(dir_.path() / "outside/keep.txt").string(), std::string("../../outside/keep.txt")}) {
    std::vector<TarEntry> entries = release_entries("0.2.0");
    entries.push_back({"Test.app/x", T::kSymlink, target});
    entries.push_back({"Test.app/x", T::kFile, "overwritten"});
    (void)install_bytes(make_tar_gz(entries), bundle_);
    EXPECT_EQ(read_file(dir_.path() / "outside/keep.txt"), "untouched") << target;
  }
}

TEST_F(BundleInstallTest, RefusesWhatIsNotAGzipTar) {
  const std::string release = make_tar_gz(release_entries("0.2.0"));
  // The codes separate three situations: data that is not a gzip tar from its start, a gzip tar
  // that breaks off midway, and a readable one with nothing to install. An archive holding only
  // the Test.app folder entry counts as empty, just like one without entries.
  const std::pair<std::string, const char*> cases[] = {
      {"", "archive_not_gzip_tar"},
      {"plain text", "archive_not_gzip_tar"},
      {"\x1f", "archive_not_gzip_tar"},  // half the magic: the file ends first
      {release.substr(0, release.size() / 2), "archive_unreadable"},
      {make_tar_gz({}), "archive_empty"},
      {make_tar_gz({{"Test.app", T::kDir, "", 0755}}), "archive_empty"},
  };
  for (const auto& [data, code] : cases) {
    EXPECT_THAT(install_bytes(data, bundle_), HasCode(code)) << data.size() << " bytes";
    expect_nothing_changed();
  }
}

TEST_F(BundleInstallTest, AnArchiveFileThatCannotBeReadChangesNothing) {
  TempDir elsewhere;
  // A folder given as the archive exists, so checking for existence would not catch it; the
  // failure has to come from reading. In both cases the system's own message must end up in the
  // error detail.
  const std::pair<fs::path, std::errc> cases[] = {
      {elsewhere.path() / "missing.tar.gz", std::errc::no_such_file_or_directory},
      {elsewhere.path(), std::errc::is_a_directory},
  };
  for (const auto& [archive, reason] : cases) {
    EXPECT_THAT(install_archive(archive, bundle_),
                HasCode("archive_unreadable", "the update archive could not be read: " +
                                                  std::make_error_code(reason).message()))
        << archive;
    expect_nothing_changed();
    expect_no_leftovers();
  }
}

TEST_F(BundleInstallTest, RefusesArchivesInAnotherFormat) {
  const std::vector<TarEntry> release = release_entries("0.2.0");
  const int pax = ARCHIVE_FORMAT_TAR_PAX_RESTRICTED;
  // All of these hold the same valid release, so only the container differs. The last one has a
  // correct gzip layer on the outside, but what it unwraps to is another gzip stream and not a
  // tar.
  const std::pair<const char*, std::string> cases[] = {
      {"plain tar", testing::make_archive(release, pax, {})},
      {"plain ustar tar", testing::make_archive(release, ARCHIVE_FORMAT_TAR_USTAR, {})},
      {"bzip2 tar", testing::make_archive(release, pax, {ARCHIVE_FILTER_BZIP2})},
      {"xz tar", testing::make_archive(release, pax, {ARCHIVE_FILTER_XZ})},
      {"zip", testing::make_archive(release, ARCHIVE_FORMAT_ZIP, {})},
      {"gzip tar inside gzip",
       testing::make_archive(release, pax, {ARCHIVE_FILTER_GZIP, ARCHIVE_FILTER_GZIP})},
  };
  for (const auto& [name, data] : cases) {
    // If libarchive lacks a filter, the result could be empty, and empty data is refused with the
    // same code. Without this guard the case would pass without testing its format.
    ASSERT_GT(data.size(), 100u) << name << ": libarchive could not write it";
    EXPECT_THAT(install_bytes(data, bundle_), HasCode("archive_not_gzip_tar")) << name;
    expect_nothing_changed();
  }
}

TEST_F(BundleInstallTest, PutsTheOldBundleBackWhenTheNewOneCannotTakeItsPlace) {
  InstallSeams seams;
  seams.rename = [&](const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // Two moves end at bundle_: the new bundle going in and the old one coming back. Only the
    // source name current_app tells them apart, so the first fails here and the second is let
    // through.
    if (to == bundle_ && from.filename() != "current_app") {
      return std::make_error_code(std::errc::no_space_on_device);  // after the move-aside
    }
    fs::rename(from, to, ec);
    return ec;
  };
  EXPECT_THAT(install_bytes(make_tar_gz(release_entries("0.2.0")), bundle_, seams),
              HasCode("install_move_failed",
                      std::make_error_code(std::errc::no_space_on_device).message()));
  expect_nothing_changed();
}

TEST_F(BundleInstallTest, KeepsTheOldBundleWhenEvenTheWayBackFails) {
  InstallSeams seams;
  seams.rename = [&](const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // Both the move into place and the move back end at bundle_, so both fail, while moving the
    // old bundle aside still works. The old application then exists only under the name it was
    // moved to.
    if (to == bundle_) return std::make_error_code(std::errc::io_error);
    fs::rename(from, to, ec);
    return ec;
  };
  auto installed = install_bytes(make_tar_gz(release_entries("0.2.0")), bundle_, seams);
  ASSERT_THAT(installed, HasCode("install_restore_failed"));
  const std::string message = installed.error().detail;
  const std::string marker = "the previous application is kept at ";
  const size_t at = message.find(marker);
  ASSERT_NE(at, std::string::npos) << message;
  // Everything after the marker is taken as the path, so the error detail must end with it. A user
  // can recover the old application only if this path is right, which is why its contents are read
  // below.
  const fs::path kept = message.substr(at + marker.size());
  EXPECT_EQ(read_file(kept / "Contents/MacOS/tavimek-desktop-shell"),
            std::string("#!/bin/sh\necho ") + kInstalledVersion + "\n");
  EXPECT_EQ(read_file(kept / "Contents/Resources/old-only.txt"), "old");
}

TEST_F(BundleInstallTest, ARefusedMoveGoesThroughTheAdministratorRoute) {
  fs::path elevated_with;
  InstallSeams seams;
  seams.rename = [&](const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // The very first move, the old bundle going aside, is refused for lack of permission. This
    // kind of error leads to the elevate function, unlike the full disk and the I/O error in the
    // tests above.
    if (from == bundle_) return std::make_error_code(std::errc::permission_denied);
    fs::rename(from, to, ec);
    return ec;
  };
  // The administrator's shell, minus the password prompt.
  seams.elevate = [&](const fs::path& b, const fs::path& n) -> Result<void> {
    elevated_with = n;
    if (run({"/bin/sh", "-c", replace_command(b, n)})) return Result<void>{};
    return Error{"install_move_refused", "the move failed"};
  };
  ASSERT_THAT(install_bytes(make_tar_gz(release_entries("0.2.0")), bundle_, seams), IsOk());
  // The install could also succeed without elevation; a recorded path proves that the elevate
  // function was really called.
  EXPECT_FALSE(elevated_with.empty());
  EXPECT_EQ(read_file(bundle_ / "Contents/Resources/notes.txt"), "release 0.2.0");
  expect_no_leftovers();
}

TEST_F(BundleInstallTest, ACancelledAdministratorPromptLeavesTheBundle) {
  fs::path elevated_with;
  InstallSeams seams;
  seams.rename = [&](const fs::path&, const fs::path&) {
    // EPERM has to lead to the administrator prompt just as EACCES does in the test before.
    return std::make_error_code(std::errc::operation_not_permitted);
  };
  seams.elevate = [&](const fs::path&, const fs::path& n) -> Result<void> {
    elevated_with = n;
    return Error{"install_move_refused", "/usr/bin/pkexec exited with status 126"};
  };
  // The reason reaches the log behind the installer's own words.
  EXPECT_THAT(
      install_bytes(make_tar_gz(release_entries("0.2.0")), bundle_, seams),
      HasCode("install_move_refused",
              "Failed to move the new app into place: /usr/bin/pkexec exited with status 126"));
  // An empty path would also pass this check, but the pkexec text matched above can only come from
  // the elevate function, so the path has been set by now.
  EXPECT_FALSE(fs::exists(elevated_with));
  expect_nothing_changed();
}

TEST_F(BundleInstallTest, AFolderTheUserCannotWriteAsksForTheAdministrator) {
  // The ordinary user needs to pass through the scratch root to reach the bundle, while mode 0555
  // on the folder itself makes real renames in it fail. No rename function is injected here, so
  // the refusal comes from the system.
  fs::permissions(dir_.path(), fs::perms(0755));
  fs::permissions(folder_, fs::perms(0555));
  const std::string release = make_tar_gz(release_entries("0.2.0"));
  // The checks inside return a text instead of using test assertions, and the text is compared
  // once outside. Each way to fail has its own words, so the mismatch printed there says which
  // step went wrong.
  const std::string outcome = as_ordinary_user([&]() -> std::string {
    fs::path elevated_with;
    InstallSeams seams;
    seams.elevate = [&](const fs::path&, const fs::path& n) -> Result<void> {
      elevated_with = n;
      return Error{"install_move_refused", "cancelled"};  // the user cancels the prompt
    };
    auto installed = install_bytes(release, bundle_, seams);
    if (!::testing::Matches(HasCode("install_move_refused"))(installed)) {
      return installed.ok() ? "installed" : installed.error().message();
    }
    if (elevated_with.empty()) return "the prompt never came";
    if (fs::exists(elevated_with)) return "the new bundle was left behind";
    return "refused";
  });
  // Write access is given back before the comparison, so that the folder can also be cleaned up by
  // a user who is not root.
  fs::permissions(folder_, fs::perms(0755));
  EXPECT_EQ(outcome, "refused");
  expect_nothing_changed();
}

// What install_archive answered in a child process that `prepare` set up
// first: "ok" or the error's "code: detail", and what it wrote to standard
// error.
struct ChildInstall {
  std::string answer;
  std::string errors;
};

ChildInstall install_in_child(const std::string& archive, const fs::path& bundle,
                              const std::function<bool()>& prepare) {
  TempDir scratch;
  // The child may have become another user by the time it creates the answer file, so anyone must
  // be able to write in this folder.
  fs::permissions(scratch.path(), fs::perms(0777));
  const fs::path answer = scratch.path() / "answer";
  const fs::path errors = scratch.path() / "errors";
  // Written before the fork, so that neither a file-size limit nor a change of user set by prepare
  // can affect the archive itself.
  const ArchiveFile file(archive);
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    // Standard error is redirected before prepare runs, so its messages are captured too. Any
    // failed step exits with 100, which the parent reports as a child that did not finish and not
    // as an answer from the installer.
    if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0 || !prepare()) ::_exit(100);
    auto installed = install_archive(file.path(), bundle);
    // The temporary stream is closed at the end of this statement, which writes the text out. That
    // matters because _exit flushes no streams; it also skips the destructors of scratch and file,
    // so the child does not remove folders the parent still reads.
    std::ofstream(answer) << (installed.ok() ? "ok" : installed.error().message());
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return {"the child did not finish", read_file(errors)};
  }
  return {read_file(answer), read_file(errors)};
}

// Gives `root` and everything under it to the ordinary user of
// become_ordinary_user.
void give_to_ordinary_user(const fs::path& root) {
  // Only root may give files away. For any other user the tree keeps its owner.
  if (::geteuid() != 0) return;
  ::lchown(root.c_str(), 65534, 65534);
  // lchown changes a link itself and never its target, and the iterator does not enter linked
  // folders by default, so nothing outside root changes owner.
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    ::lchown(e.path().c_str(), 65534, 65534);
  }
}

// The names in `folder`, sorted.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  // Directory iteration has no defined order; sorting lets callers compare the result with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

// A release whose program is 2 MiB, more than the tests' small file
// systems take.
std::string oversized_release() {
  std::vector<TarEntry> entries = release_entries("0.2.0");
  for (TarEntry& e : entries) {
    // 2 << 20 is 2,097,152 bytes. A run of one letter compresses to very little, so the archive
    // stays small and the size only shows when it is unpacked.
    if (e.path.ends_with("/MacOS/tavimek-desktop-shell")) e.content = std::string(2 << 20, 'x');
  }
  return make_tar_gz(entries);
}

// Installs the oversized release over a bundle in `folder`, in a child
// that `prepare` set up: the failed write fails the install with the
// system's message, the installed bundle stays as it was and nothing is
// left beside it.
void expect_failed_write_keeps_bundle(const fs::path& folder, const std::function<bool()>& prepare,
                                      std::errc reason) {
  // The folder must already be in its final state, with any file system mounted on it, because the
  // bundle and the snapshot are made in it here.
  make_installed_bundle(folder);
  const auto before = snapshot(folder);
  const auto outcome = install_in_child(oversized_release(), folder / "Test.app", prepare);
  // If the limit had no effect, the answer would be "ok", and if prepare failed, it would say that
  // the child did not finish. The prefix rules out both.
  EXPECT_THAT(outcome.answer, ::testing::StartsWith("archive_unpack_failed: "));
  EXPECT_NE(outcome.answer.find(std::make_error_code(reason).message()), std::string::npos)
      << outcome.answer;
  // Compared whole, not printed: a failure would print megabytes.
  EXPECT_TRUE(snapshot(folder) == before) << "the installed bundle changed";
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"Test.app"});
}

// A tmpfs of `bytes` at `path` while it lives; mounted() is false where
// this process may not mount one.
class SmallFileSystem {
 public:
  SmallFileSystem(const fs::path& path, size_t bytes) : path_(path) {
    // The mount point has to exist before the mount. A refused mount is only recorded, so that the
    // caller can skip the test instead of failing it.
    fs::create_directories(path);
    const std::string options = "size=" + std::to_string(bytes);
    mounted_ = ::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallFileSystem() {
    // MNT_DETACH detaches the mount even while something still uses it. A SmallFileSystem local to
    // a test body is destroyed before the fixture's dir_, so the mount is gone when the scratch
    // tree is removed.
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  // A copy would unmount the same path a second time.
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  [[nodiscard]] bool mounted() const { return mounted_; }

 private:
  fs::path path_;
  bool mounted_ = false;
};

TEST_F(BundleInstallTest, AFullFileSystemFailsTheInstallAndKeepsTheBundle) {
  // 1 << 20 is 1 MiB: room for the small installed bundle, but not for the 2 MiB program in the
  // new one.
  SmallFileSystem small(dir_.path() / "small", 1 << 20);
  if (!small.mounted()) {
    GTEST_SKIP() << "no tmpfs can be mounted here; the file-size limit test covers a failed write";
  }
  expect_failed_write_keeps_bundle(
      dir_.path() / "small", [] { return true; }, std::errc::no_space_on_device);
}

TEST_F(BundleInstallTest, AFileSizeLimitFailsTheInstallAndKeepsTheBundle) {
  expect_failed_write_keeps_bundle(
      dir_.path() / "limited",
      [] {
        // Past the limit write() fails with EFBIG instead of raising SIGXFSZ.
        const rlimit limit{1 << 20, 1 << 20};
        // Both settings are made in the forked child, so the test process keeps its own limits.
        // With the signal's default action the child would be killed in the middle of the install
        // and could not report the error.
        return ::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
      },
      std::errc::file_too_large);
}

struct ReadOnlyCase {
  const char* why;
  std::vector<TarEntry> extra;  // entries added to the release
  std::string answer_part;      // "ok" or a part of the error
};

TEST_F(BundleInstallTest, ReadOnlyFoldersDoNotKeepACopyBesideTheBundle) {
  const ReadOnlyCase cases[] = {
      {"a refused archive with a read-only folder",
       {{"Test.app/Contents/Locked", T::kDir, "", 0555},
        {"Test.app/Contents/Locked/l", T::kSymlink, "../../../outside"}},
       "archive_unsafe_entry"},
      {"a read-only folder in the old bundle and in the new",
       {{"Test.app/Contents/Locked", T::kDir, "", 0555}},
       "ok"},
  };
  fs::permissions(dir_.path(), fs::perms(0755));
  for (const auto& c : cases) {
    // The bundle is built anew for each case, since a successful install replaces it.
    fs::remove_all(folder_);
    make_installed_bundle(folder_);
    // Entries in a folder without write permission cannot be deleted by an ordinary user, even its
    // owner. Removing the old bundle therefore has to deal with the mode first, and the name check
    // below shows whether it did.
    fs::permissions(folder_ / "Test.app/Contents/Resources", fs::perms(0555));
    give_to_ordinary_user(folder_);
    const auto installed = snapshot(folder_);
    std::vector<TarEntry> entries = release_entries("0.2.0");
    entries.insert(entries.end(), c.extra.begin(), c.extra.end());

    const auto outcome = install_in_child(make_tar_gz(entries), bundle_, become_ordinary_user);
    EXPECT_NE(outcome.answer.find(c.answer_part), std::string::npos)
        << c.why << ": " << outcome.answer;
    EXPECT_EQ(names_in(folder_), std::vector<std::string>{"Test.app"}) << c.why;
    // A clean-up that could not finish would be reported on standard error, so silence is expected
    // even when the archive is refused.
    EXPECT_EQ(outcome.errors, "") << c.why;
    if (c.answer_part == "ok") {
      EXPECT_EQ(read_file(bundle_ / "Contents/Resources/notes.txt"), "release 0.2.0") << c.why;
    } else {
      EXPECT_EQ(snapshot(folder_), installed) << c.why;
    }
  }
}

TEST_F(BundleInstallTest, AnOldBundleThatCannotBeRemovedIsReportedInOneLine) {
  // Only root can set up a folder owned by someone other than the installing user.
  if (::geteuid() != 0) GTEST_SKIP() << "needs a folder the installing user cannot change";
  fs::permissions(dir_.path(), fs::perms(0755));
  give_to_ordinary_user(folder_);
  // A folder of root's inside the user's bundle: the user may move the
  // bundle, never empty that folder.
  fs::create_directories(bundle_ / "Contents/Root");
  // The file matters: an empty folder could be removed through its parent, which the user owns,
  // whoever the folder itself belongs to.
  testing::write_file(bundle_ / "Contents/Root/file", "root's");
  fs::permissions(bundle_ / "Contents/Root", fs::perms(0555));

  const auto outcome =
      install_in_child(make_tar_gz(release_entries("0.2.0")), bundle_, become_ordinary_user);
  // The new version is already in place when removing the old one fails, so the install still
  // counts as a success and the problem is only reported.
  EXPECT_EQ(outcome.answer, "ok");
  EXPECT_EQ(read_file(bundle_ / "Contents/Resources/notes.txt"), "release 0.2.0");
  const auto names = names_in(folder_);
  ASSERT_EQ(names.size(), 2u);
  // Two names are left, the installed bundle and the folder with the old one. The second name is
  // not fixed, so it is found as the one that is not Test.app.
  const std::string kept = names[0] == "Test.app" ? names[1] : names[0];
  // Exactly one line break, and that at the very end, means one complete line, however many files
  // could not be removed.
  ASSERT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1) << outcome.errors;
  EXPECT_EQ(outcome.errors.back(), '\n');
  EXPECT_NE(outcome.errors.find((folder_ / kept).string()), std::string::npos) << outcome.errors;
  EXPECT_NE(outcome.errors.find(std::make_error_code(std::errc::permission_denied).message()),
            std::string::npos)
      << outcome.errors;
}

TEST(LinkStaysInsideTest, FollowsLinksTheWayTheSystemWould) {
  TempDir dir;
  const fs::path root = dir.path();
  fs::create_directories(root / "a/b");
  fs::create_directory_symlink("a/b", root / "deep");
  fs::create_directory_symlink(".", root / "here");
  // Since deep is a/b, "deep/../.." goes to a and then to the root, which still counts as inside;
  // one more step leaves it. A name that does not exist is treated like a plain folder, so
  // "missing/../a" stays inside and "missing/../.." does not.
  const std::pair<const char*, bool> cases[] = {
      {"a/b", true},
      {"deep/..", true},
      {"deep/../..", true},
      {"deep/../../..", false},
      {"here/..", false},
      {"missing/../a", true},
      {"missing/../..", false},
      {"a/../../x", false},
      {"/etc", false},
  };
  int n = 0;
  for (const auto& [target, inside] : cases) {
    // Numbered names keep the links from colliding, since each one stays on disk while the next is
    // checked.
    const std::string name = "link" + std::to_string(n++);
    fs::create_symlink(target, root / name);
    EXPECT_EQ(link_stays_inside(root, name), inside) << target;
  }
  // A link may be created before its target exists, which makes this cycle possible. Following it
  // never reaches a place, so the check has to stop by itself and answer false.
  fs::create_symlink("loop2", root / "loop1");
  fs::create_symlink("loop1", root / "loop2");
  EXPECT_FALSE(link_stays_inside(root, "loop1"));
}

}  // namespace
}  // namespace tavimek::updater
