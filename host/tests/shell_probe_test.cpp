// The window shell end to end: a test shell serves the probe pages through
// the custom scheme, the page checks serving and the bridge from inside
// WebKit and reports back over the bridge itself.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "child_process.h"

namespace tavimek {
namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

class ShellProbeTest : public ::testing::Test {
 protected:
  // Two runs over the same data directory: the second shows what the
  // first left in the page's storage.
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/tavimek-probe-data-XXXXXX";
    data_dir_ = mkdtemp(pattern);
    for (Json*& report : {std::ref(first_), std::ref(report_)}) {
      testing::ChildProcess shell(TAVIMEK_PROBE_SHELL_PATH, {}, {"XDG_DATA_HOME=" + data_dir_});
      const auto status = shell.wait_for_exit(60s);
      ASSERT_TRUE(status.has_value()) << "the probe did not report";
      ASSERT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << shell.errors();
      report = new Json(Json::parse(shell.output(), nullptr, false));
      ASSERT_TRUE(report->is_object()) << shell.output();
      ASSERT_FALSE(report->contains("failure")) << report->dump();
    }
  }
  static void TearDownTestSuite() {
    delete first_;
    delete report_;
    std::filesystem::remove_all(data_dir_);
  }
  static const Json& report() { return *report_; }

  static std::string data_dir_;
  static Json* first_;
  static Json* report_;
};

std::string ShellProbeTest::data_dir_;
Json* ShellProbeTest::first_ = nullptr;
Json* ShellProbeTest::report_ = nullptr;

TEST_F(ShellProbeTest, PageStoragePersistsBetweenRuns) {
  EXPECT_TRUE((*first_)["storedBefore"].is_null());
  EXPECT_EQ(report()["storedBefore"], (*first_)["storedNow"]);
  EXPECT_TRUE(std::filesystem::exists(data_dir_ + "/mx.tavimek.desktop-shell-p0"));
}

TEST_F(ShellProbeTest, ServesTheAssetOriginWithTypesAndNoPolicyHeader) {
  EXPECT_EQ(report()["origin"], "tavimek://localhost");
  EXPECT_EQ(report()["root"]["status"], 200);
  EXPECT_EQ(report()["root"]["type"], "text/html");
  EXPECT_TRUE(report()["root"]["csp"].is_null());
  EXPECT_EQ(report()["script"]["type"], "text/javascript");
  EXPECT_NE(report()["script"]["body"].get<std::string>().find("tavimek:ipc-request"),
            std::string::npos);
}

TEST_F(ShellProbeTest, UnknownPathsServeTheApplicationPage) {
  EXPECT_EQ(report()["deepLink"]["status"], 200);
  EXPECT_EQ(report()["deepLink"]["body"], report()["root"]["body"]);
  EXPECT_EQ(report()["frameFallback"]["body"],
            "<!doctype html>\n<html><body>frame</body></html>\n");
}

TEST_F(ShellProbeTest, BridgeAnswersTheTopFrameOnly) {
  EXPECT_FALSE(report()["mainWorldHasWebkit"].get<bool>()) << "the page must not reach the handler";
  EXPECT_FALSE(report()["mainWorldHasBridge"].get<bool>());
  EXPECT_EQ(report()["echo"], Json({{"ok", true}, {"value", {{"a", 1}, {"s", "ñ"}}}}));
  EXPECT_EQ(report()["frameBridge"], Json({{"ok", false}, {"error", "bridge_unavailable"}}));
}

TEST_F(ShellProbeTest, CommandErrorsReachThePageAsStrings) {
  EXPECT_EQ(report()["unknown"],
            Json({{"ok", false}, {"error", "unknown_command: tavimek_nothing"}}));
  EXPECT_EQ(report()["exit"],
            Json({{"ok", false}, {"error", "command_not_allowed: plugin:process|exit"}}));
  EXPECT_EQ(report()["secretKey"],
            Json({{"ok", false}, {"error", "session_secret_key_not_allowed"}}));
}

TEST_F(ShellProbeTest, NewWindowLinksOpenInTheSystemBrowser) {
  // Only the _blank https link and the Ctrl-clicked mailto link are handed
  // over; the file link, the same-window link, the link the page cancelled
  // and the Meta-click stay with the web view.
  EXPECT_EQ(report()["opened"], Json({"https://tavimek.mx/ayuda", "mailto:ops@tavimek.mx"}));
  EXPECT_EQ(report()["hashAfterClicks"], "#same");
}

}  // namespace
}  // namespace tavimek
