#include "updater/bundle_install.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "updater/archive_unpack.h"
#include "updater/elevation.h"
#include "updater/support.h"

namespace tavimek::updater {
namespace {

namespace fs = std::filesystem;
using testing::make_installed_bundle;
using testing::make_tar_gz;
using testing::read_file;
using testing::release_entries;
using testing::run;
using testing::snapshot;
using testing::TarEntry;
using testing::TempDir;
using T = TarEntry::Type;

class BundleInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = dir_.path() / "Applications";
    executable_ = make_installed_bundle(folder_);
    bundle_ = folder_ / "Test.app";
    testing::write_file(dir_.path() / "outside/keep.txt", "untouched");
    before_ = snapshot(dir_.path());
  }

  // The whole temporary tree, the bundle and its neighbours included, is as
  // it was before the installation was attempted.
  void expect_nothing_changed() { EXPECT_EQ(snapshot(dir_.path()), before_); }

  // Only the bundle is beside the bundle: no folder was left behind.
  void expect_no_leftovers() {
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
  for (const fs::path& loose :
       {dir_.path() / "tavimek-desktop-shell", dir_.path() / "Contents/tavimek-desktop-shell",
        fs::path("/MacOS/x"), fs::path("x")}) {
    EXPECT_EQ(find_bundle(loose).error().message(),
              "Failed to determine updater package extract path.")
        << loose;
  }
}

TEST_F(BundleInstallTest, ReplacesTheBundleWithTheArchivesTree) {
  auto installed = install_archive(make_tar_gz(release_entries("0.2.0")), bundle_);
  ASSERT_TRUE(installed.ok()) << installed.error().message();
  EXPECT_EQ(read_file(bundle_ / "Contents/MacOS/tavimek-desktop-shell"), "#!/bin/sh\necho 0.2.0\n");
  EXPECT_EQ(
      fs::status(bundle_ / "Contents/MacOS/tavimek-desktop-shell").permissions() & fs::perms::all,
      fs::perms(0755));
  EXPECT_EQ(fs::status(bundle_).permissions() & fs::perms::all, fs::perms(0755));
  EXPECT_FALSE(fs::exists(bundle_ / "Contents/Resources/old-only.txt"));
  EXPECT_EQ(read_file(bundle_ / "Contents/Resources/same-notes.txt"), "release 0.2.0");
  EXPECT_EQ(fs::read_symlink(bundle_ / "Contents/Frameworks/Lib.framework/Lib"),
            "Versions/Current/Lib");
  EXPECT_EQ(read_file(bundle_ / "Contents/Frameworks/Lib.framework/Lib"), "lib");
  std::string output;
  EXPECT_TRUE(run({(bundle_ / "Contents/MacOS/tavimek-desktop-shell").string()}, &output));
  EXPECT_EQ(output, "0.2.0\n");
  expect_no_leftovers();
  EXPECT_EQ(read_file(dir_.path() / "outside/keep.txt"), "untouched");
}

struct Hostile {
  const char* why;
  std::vector<TarEntry> entries;
};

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
    auto installed = install_archive(make_tar_gz(entries), bundle_);
    ASSERT_FALSE(installed.ok()) << c.why;
    EXPECT_NE(installed.error().message().find("unsafe entry"), std::string::npos)
        << c.why << ": " << installed.error().message();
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
    (void)install_archive(make_tar_gz(entries), bundle_);
    EXPECT_EQ(read_file(dir_.path() / "outside/keep.txt"), "untouched") << target;
  }
}

TEST_F(BundleInstallTest, RefusesWhatIsNotAGzipTar) {
  const std::string release = make_tar_gz(release_entries("0.2.0"));
  const std::pair<std::string, const char*> cases[] = {
      {"", "the update archive could not be read"},
      {"plain text", "the update archive could not be read"},
      {release.substr(0, release.size() / 2), "the update archive could not be read"},
      {make_tar_gz({}), "the update archive holds no files"},
      {make_tar_gz({{"Test.app", T::kDir, "", 0755}}), "the update archive holds no files"},
  };
  for (const auto& [data, message] : cases) {
    auto installed = install_archive(data, bundle_);
    ASSERT_FALSE(installed.ok()) << message;
    EXPECT_NE(installed.error().message().find(message), std::string::npos)
        << installed.error().message();
    expect_nothing_changed();
  }
}

TEST_F(BundleInstallTest, PutsTheOldBundleBackWhenTheNewOneCannotTakeItsPlace) {
  InstallSeams seams;
  seams.rename = [&](const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (to == bundle_ && from.filename() != "current_app") {
      return std::make_error_code(std::errc::no_space_on_device);  // after the move-aside
    }
    fs::rename(from, to, ec);
    return ec;
  };
  auto installed = install_archive(make_tar_gz(release_entries("0.2.0")), bundle_, seams);
  ASSERT_FALSE(installed.ok());
  EXPECT_EQ(installed.error().message(),
            std::make_error_code(std::errc::no_space_on_device).message());
  expect_nothing_changed();
}

TEST_F(BundleInstallTest, KeepsTheOldBundleWhenEvenTheWayBackFails) {
  InstallSeams seams;
  seams.rename = [&](const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (to == bundle_) return std::make_error_code(std::errc::io_error);
    fs::rename(from, to, ec);
    return ec;
  };
  auto installed = install_archive(make_tar_gz(release_entries("0.2.0")), bundle_, seams);
  ASSERT_FALSE(installed.ok());
  const std::string message = installed.error().message();
  const std::string marker = "the previous application is kept at ";
  const size_t at = message.find(marker);
  ASSERT_NE(at, std::string::npos) << message;
  const fs::path kept = message.substr(at + marker.size());
  EXPECT_EQ(read_file(kept / "Contents/MacOS/tavimek-desktop-shell"), "#!/bin/sh\necho 0.1.3\n");
  EXPECT_EQ(read_file(kept / "Contents/Resources/old-only.txt"), "old");
}

TEST_F(BundleInstallTest, ARefusedMoveGoesThroughTheAdministratorRoute) {
  fs::path elevated_with;
  InstallSeams seams;
  seams.rename = [&](const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (from == bundle_) return std::make_error_code(std::errc::permission_denied);
    fs::rename(from, to, ec);
    return ec;
  };
  // The administrator's shell, minus the password prompt.
  seams.elevate = [&](const fs::path& b, const fs::path& n) {
    elevated_with = n;
    return run({"/bin/sh", "-c", replace_command(b, n)});
  };
  auto installed = install_archive(make_tar_gz(release_entries("0.2.0")), bundle_, seams);
  ASSERT_TRUE(installed.ok()) << installed.error().message();
  EXPECT_FALSE(elevated_with.empty());
  EXPECT_EQ(read_file(bundle_ / "Contents/Resources/notes.txt"), "release 0.2.0");
  expect_no_leftovers();
}

TEST_F(BundleInstallTest, ACancelledAdministratorPromptLeavesTheBundle) {
  fs::path elevated_with;
  InstallSeams seams;
  seams.rename = [&](const fs::path&, const fs::path&) {
    return std::make_error_code(std::errc::operation_not_permitted);
  };
  seams.elevate = [&](const fs::path&, const fs::path& n) {
    elevated_with = n;
    return false;
  };
  auto installed = install_archive(make_tar_gz(release_entries("0.2.0")), bundle_, seams);
  ASSERT_FALSE(installed.ok());
  EXPECT_EQ(installed.error().message(), "Failed to move the new app into place");
  EXPECT_FALSE(fs::exists(elevated_with));
  expect_nothing_changed();
}

// Runs `body` in a child process as an ordinary user (nobody, when the
// tests run as root, since root may write every folder); its exit status.
int as_ordinary_user(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

TEST_F(BundleInstallTest, AFolderTheUserCannotWriteAsksForTheAdministrator) {
  fs::permissions(dir_.path(), fs::perms(0755));
  fs::permissions(folder_, fs::perms(0555));
  const std::string release = make_tar_gz(release_entries("0.2.0"));
  const int outcome = as_ordinary_user([&] {
    fs::path elevated_with;
    InstallSeams seams;
    seams.elevate = [&](const fs::path&, const fs::path& n) {
      elevated_with = n;
      return false;  // the user cancels the prompt
    };
    auto installed = install_archive(release, bundle_, seams);
    if (installed.ok() || installed.error().message() != "Failed to move the new app into place")
      return 1;
    if (elevated_with.empty()) return 2;      // the prompt never came
    if (fs::exists(elevated_with)) return 3;  // the new bundle was left behind
    return 0;
  });
  fs::permissions(folder_, fs::perms(0755));
  EXPECT_EQ(outcome, 0);
  expect_nothing_changed();
}

TEST(LinkStaysInsideTest, FollowsLinksTheWayTheSystemWould) {
  TempDir dir;
  const fs::path root = dir.path();
  fs::create_directories(root / "a/b");
  fs::create_directory_symlink("a/b", root / "deep");
  fs::create_directory_symlink(".", root / "here");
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
    const std::string name = "link" + std::to_string(n++);
    fs::create_symlink(target, root / name);
    EXPECT_EQ(link_stays_inside(root, name), inside) << target;
  }
  fs::create_symlink("loop2", root / "loop1");
  fs::create_symlink("loop1", root / "loop2");
  EXPECT_FALSE(link_stays_inside(root, "loop1"));
}

}  // namespace
}  // namespace tavimek::updater
