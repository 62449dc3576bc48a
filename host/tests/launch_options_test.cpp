#include "app/launch_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/updater_config.h"
#include "updater/bundle_install.h"
#include "testing/matchers.h"

namespace tavimek {
namespace {

namespace fs = std::filesystem;
using testing::HasCode;
using testing::IsOk;

// A real directory and file for the options that must name existing ones.
class LaunchOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavimek-launch-XXXXXX";
    root_ = mkdtemp(pattern);
    ca_ = root_ / "ca.pem";
    std::fclose(std::fopen(ca_.c_str(), "w"));
  }
  void TearDown() override { fs::remove_all(root_); }

  static Result<LaunchOptions> parse(const std::vector<std::string>& arguments, bool built = true) {
    std::vector<const char*> raw;
    for (const std::string& a : arguments) raw.push_back(a.c_str());
    return parse_launch_options(raw, built);
  }

  fs::path root_;
  fs::path ca_;
};

TEST_F(LaunchOptionsTest, AutomationOnlyWhenAskedForAndBuilt) {
  const std::string ca = "--automation-ca-file=" + ca_.string();
  struct Case {
    std::vector<std::string> arguments;
    bool built;
    std::string error;  // empty: accepted
    bool automation;
  };
  const std::vector<Case> cases = {
      {{}, true, "", false},
      // What a launcher may pass (a file, a URI, an option of its own) is ignored.
      {{"--new-window", "/tmp/report.pdf", "-psn_0_12345"}, true, "", false},
      {{"--automation"}, true, "", true},
      {{"--automation", ca, "--automation-updater-endpoint=https://127.0.0.1:8443/l.json"},
       true,
       "",
       true},
      {{"--automation"}, false, "automation_unavailable", false},
      {{ca}, false, "automation_unavailable", false},
      // A stray option must not switch half of the mode on.
      {{ca}, true, "automation_required", false},
      {{"--automation", "--automation-ca-file"}, true, "unknown_option", false},
      {{"--automation", "--automation-everything=1"}, true, "unknown_option", false},
      {{"--automation", "--automationx"}, true, "unknown_option", false},
      // WebKit keeps an automated view's storage in memory: no folder option.
      {{"--automation", "--automation-profile=/tmp"}, true, "unknown_option", false},
      {{"--automation", "--automation-ca-file=relative/ca.pem"}, true, "invalid_ca_file", false},
      {{"--automation", "--automation-ca-file=" + (root_ / "missing.pem").string()},
       true,
       "invalid_ca_file",
       false},
      {{"--automation", "--automation-ca-file=" + root_.string()}, true, "invalid_ca_file", false},
      {{"--automation", "--automation-updater-endpoint=http://127.0.0.1/l.json"},
       true,
       "invalid_updater_endpoint",
       false},
      {{"--automation", "--automation-updater-endpoint=https://"},
       true,
       "invalid_updater_endpoint",
       false},
      {{"--automation", "--automation-install-bundle=" + (root_ / "Scratch.app").string()},
       true,
       "",
       true},
      {{"--automation-install-bundle=/tmp/Scratch.app"}, false, "automation_unavailable", false},
      {{"--automation", "--automation-install-bundle=Scratch.app"},
       true,
       "invalid_install_bundle",
       false},
      {{"--automation", "--automation-install-bundle=/"}, true, "invalid_install_bundle", false},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.arguments) shown += a + " ";
    const Result<LaunchOptions> options = parse(c.arguments, c.built);
    if (c.error.empty()) {
      ASSERT_THAT(options, IsOk()) << shown;
      EXPECT_EQ(options.value().automation, c.automation) << shown;
    } else {
      EXPECT_THAT(options, HasCode(c.error)) << shown;
    }
  }
}

TEST_F(LaunchOptionsTest, OptionsCarryTheirValues) {
  const Result<LaunchOptions> options =
      parse({"--automation-updater-endpoint=HTTPS://127.0.0.1:8443/latest.json",
             "--automation-ca-file=" + ca_.string(), "--automation"});
  ASSERT_THAT(options, IsOk());
  EXPECT_EQ(options.value().ca_file, ca_);
  EXPECT_EQ(options.value().updater_endpoint, "HTTPS://127.0.0.1:8443/latest.json");
}

// Under automation the updater never asks the address built in, whatever
// it is: only the endpoint the run names, with the run's certificates.
TEST_F(LaunchOptionsTest, AutomationReplacesTheUpdaterEndpointAndCertificates) {
  EXPECT_EQ(updater_settings().endpoints.size(),
            std::string(TAVIMEK_UPDATER_ENDPOINT_FOR_TEST).empty() ? 0u : 1u);
  EXPECT_TRUE(updater_settings().ca_file.empty());

  LaunchOptions bare;
  bare.automation = true;
  EXPECT_TRUE(updater_settings(bare).endpoints.empty());

  LaunchOptions named = bare;
  named.updater_endpoint = "https://127.0.0.1:8443/latest.json";
  named.ca_file = ca_;
  const updater::UpdaterSettings settings = updater_settings(named);
  EXPECT_EQ(settings.endpoints, std::vector<std::string>{named.updater_endpoint});
  EXPECT_EQ(settings.ca_file, ca_);
}

// An automation run's update lands in the scratch bundle it names, or
// nowhere: the bundle the run was started from (the automation build's,
// or the user's) is never the one an installation replaces.
TEST_F(LaunchOptionsTest, AnAutomationRunNeverInstallsOverTheBundleItRunsFrom) {
  const fs::path running = root_ / "Tavimek.app" / "Contents" / "MacOS" / "tavimek-desktop-shell";
  const auto installs_over = [](const updater::UpdaterSettings& settings) -> std::string {
    auto bundle = updater::find_bundle(settings.executable);
    return bundle.ok() ? bundle.value().string() : "nothing";
  };
  // The app users run updates itself.
  EXPECT_EQ(installs_over(updater_settings({}, running)), (root_ / "Tavimek.app").string());

  LaunchOptions automation;
  automation.automation = true;
  EXPECT_EQ(installs_over(updater_settings(automation, running)), "nothing");
  EXPECT_THAT(check_install_bundle(automation, running), IsOk());

  LaunchOptions scratch = automation;
  scratch.install_bundle = root_ / "scratch" / "Tavimek.app";
  EXPECT_EQ(installs_over(updater_settings(scratch, running)), scratch.install_bundle.string());
  EXPECT_THAT(check_install_bundle(scratch, running), IsOk());

  // Naming the running bundle, a folder holding it or one inside it ends
  // the start (run() checks before anything else).
  for (const fs::path& target :
       {root_ / "Tavimek.app", root_ / "Tavimek.app" / "Contents" / ".." / "", root_,
        root_ / "Tavimek.app" / "Contents" / "Resources" / "Inner.app"}) {
    LaunchOptions named = automation;
    named.install_bundle = target;
    EXPECT_THAT(check_install_bundle(named, running), HasCode("install_bundle_in_use"))
        << target;
  }
}

}  // namespace
}  // namespace tavimek
