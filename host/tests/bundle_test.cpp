/*
 * Checks which program a relaunch starts and how strings are read from an Info.plist. The fixture
 * lays out a small bundle in a temporary directory, and relaunch_target gets a path inside or
 * outside it and answers with the program the plist names or with the path it was given. The last
 * test applies plist_string to the bundle the build produced, so that bundle has to exist before
 * the tests run.
 */
#include "app/services/bundle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace tavimek::shell {
namespace {

namespace fs = std::filesystem;

class RelaunchTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time out of each other's
    // directory.
    root_ = fs::temp_directory_path() /
            ("relaunch-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "Tavimek.app/Contents/MacOS");
    // No file is created under this name or the one the plist gives, so the expected results do
    // not depend on the program existing.
    executable_ = root_ / "Tavimek.app/Contents/MacOS/old-name";
  }
  void TearDown() override { fs::remove_all(root_); }

  // Takes the whole value element, so a test can also supply one that is not a string. Opening the
  // stream truncates the file, and the temporary stream closes at the end of the statement, so the
  // text is on disk before it is read.
  void write_plist(const std::string& executable_entry) {
    std::ofstream(root_ / "Tavimek.app/Contents/Info.plist")
        << "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n"
        << "  <key>CFBundleName</key><string>Tavimek</string>\n"
        << "  <key>CFBundleExecutable</key>\n    " << executable_entry << "\n</dict></plist>\n";
  }

  fs::path root_;
  fs::path executable_;
};

TEST_F(RelaunchTargetTest, StartsTheProgramTheBundleNames) {
  write_plist("<string>tavimek-desktop-shell</string>");
  EXPECT_EQ(relaunch_target(executable_),
            root_ / "Tavimek.app/Contents/MacOS/tavimek-desktop-shell");
}

TEST_F(RelaunchTargetTest, FallsBackToItselfWhenThePlistIsMissingOrUnsafe) {
  // This has to come before the first write_plist, while the plist is still missing.
  EXPECT_EQ(relaunch_target(executable_), executable_);
  for (const char* entry : {"<string>../../../bin/sh</string>", "<string>a/b</string>",
                            "<string></string>", "<string>..</string>", "<true/>"}) {
    write_plist(entry);
    EXPECT_EQ(relaunch_target(executable_), executable_) << entry;
  }
}

TEST_F(RelaunchTargetTest, OutsideABundleItIsItself) {
  // The plist is usable here, so the result can come only from the path lying outside the bundle.
  write_plist("<string>other</string>");
  const fs::path loose = root_ / "tavimek-desktop-shell";
  EXPECT_EQ(relaunch_target(loose), loose);
}

TEST(PlistStringTest, ReadsEscapedValues) {
  EXPECT_EQ(plist_string("<key>K</key> <string>a &amp; b&lt;</string>", "K"), "a & b<");
  EXPECT_EQ(plist_string("<key>K</key><integer>1</integer>", "K"), std::nullopt);
  EXPECT_EQ(plist_string("<key>K</key><string>open", "K"), std::nullopt);
  EXPECT_EQ(plist_string("", "K"), std::nullopt);
}

// The bundle the build makes: each file its Info.plist names is where the
// plist says (CFBundleIconFile is looked up directly in Contents/Resources,
// with ".icns" assumed when the name has no extension).
TEST(BuiltBundleTest, NamesOnlyFilesItHolds) {
  const fs::path contents = fs::path(TAVIMEK_BUNDLE_DIR) / "Contents";
  std::ifstream in(contents / "Info.plist");
  ASSERT_TRUE(in) << contents / "Info.plist";
  const std::string plist{std::istreambuf_iterator<char>(in), {}};

  const std::optional<std::string> icon = plist_string(plist, "CFBundleIconFile");
  ASSERT_TRUE(icon.has_value());
  // As an example, "app" is looked up as "app.icns", while "app.icns" is kept as it is.
  const fs::path icon_path =
      contents / "Resources" / (fs::path(*icon).has_extension() ? *icon : *icon + ".icns");
  EXPECT_TRUE(fs::is_regular_file(icon_path)) << icon_path;

  const std::optional<std::string> executable = plist_string(plist, "CFBundleExecutable");
  ASSERT_TRUE(executable.has_value());
  EXPECT_TRUE(fs::is_regular_file(contents / "MacOS" / *executable)) << *executable;
}

}  // namespace
}  // namespace tavimek::shell
