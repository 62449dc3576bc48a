/*
 * Gives the shell text built by shell_quote and replace_command to a real /bin/sh and judges it by
 * what is printed or left on disk. One list of awkward names serves both tests, so quoting is
 * checked first alone and then inside the whole swap. The argument lists for the elevation tools
 * and the AppleScript literals are only compared as text, so running these tests asks for no
 * administrator rights.
 */
#include "updater/elevation.h"

#include <gtest/gtest.h>

#include "testing/update_fixtures.h"

namespace tavimek::updater {
namespace {

using testing::read_file;
using testing::run;
using testing::TempDir;
using testing::write_file;

// Names a shell would take apart if they were not quoted.
const char* const kHostileNames[] = {
    "Tavimek Desktop.app",
    "it's.app",
    "say \"hi\".app",
    "$HOME.app",
    "`id`.app",
    "$(touch pwned).app",
    "line\nbreak.app",
    "back\\slash.app",
    "semi;colon&.app",
    "*.app",
    "-rf.app",
};

TEST(ElevationTest, ShellQuotingKeepsEveryCharacterLiteral) {
  for (const char* name : kHostileNames) {
    std::string echoed;
    // The name is an argument to printf and not its format, and %s adds no newline, so the output
    // must equal the name exactly. Unquoted, `$HOME.app` would be expanded before printf saw it.
    ASSERT_TRUE(run({"/bin/sh", "-c", "printf %s " + shell_quote(name)}, &echoed)) << name;
    EXPECT_EQ(echoed, name);
  }
}

TEST(ElevationTest, ReplaceCommandSwapsBundlesWhateverTheirNames) {
  for (const char* name : kHostileNames) {
    TempDir dir;
    const auto folder = dir.path() / name;  // the folders' own names are hostile too
    const auto bundle = folder / name;
    const auto fresh = dir.path() / (std::string("new ") + name);
    write_file(bundle / "version", "old");
    write_file(fresh / "version", "new");

    std::string output;
    EXPECT_TRUE(run({"/bin/sh", "-c", replace_command(bundle, fresh)}, &output))
        << name << ": " << output;
    EXPECT_EQ(read_file(bundle / "version"), "new") << name;
    EXPECT_FALSE(std::filesystem::exists(fresh)) << name;
    // Nothing is left beside the bundle: the old one went with the backup.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << name;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned"));
  }
}

TEST(ElevationTest, ReplaceCommandPutsTheOldBundleBackWhenTheNewOneCannotMove) {
  TempDir dir;
  const auto bundle = dir.path() / "Test.app";
  write_file(bundle / "version", "old");
  // Nothing creates `missing`, so the move into place has to fail. The command must report that
  // failure, restore the old bundle under its own name and leave no backup beside it, hence the
  // single entry.
  EXPECT_FALSE(run({"/bin/sh", "-c", replace_command(bundle, dir.path() / "missing")}));
  EXPECT_EQ(read_file(bundle / "version"), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(ElevationTest, ToolsRunTheCommandAsTheAdministrator) {
  const std::filesystem::path bundle = "/Applications/Tavimek.app";
  const std::filesystem::path fresh = "/tmp/new";
  // Built with replace_command itself, so this case pins only the wrapping: sh -c takes the
  // command as one argument, while osascript needs it quoted again as an AppleScript string.
  const std::string command = replace_command(bundle, fresh);
  EXPECT_EQ(elevation_argv(ElevationTool::kPkexec, bundle, fresh),
            (std::vector<std::string>{"/usr/bin/pkexec", "/bin/sh", "-c", command}));
  EXPECT_EQ(elevation_argv(ElevationTool::kAppleScript, bundle, fresh),
            (std::vector<std::string>{"/usr/bin/osascript", "-e",
                                      "do shell script " + applescript_string(command) +
                                          " with administrator privileges"}));
}

TEST(ElevationTest, AppleScriptLiteralsEscapeQuotesBackslashesAndLineBreaks) {
  const std::pair<const char*, const char*> cases[] = {
      {"plain", "\"plain\""},   {"'q' \"dq\"", "\"'q' \\\"dq\\\"\""},
      {"a\\b", "\"a\\\\b\""},   {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
      {"$x `y`", "\"$x `y`\""},
  };
  for (const auto& [text, literal] : cases) EXPECT_EQ(applescript_string(text), literal) << text;
}

}  // namespace
}  // namespace tavimek::updater
