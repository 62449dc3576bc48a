// The window shell end to end: a test shell serves the probe pages through
// the custom scheme, the page checks serving and the bridge from inside
// WebKit and reports back over the bridge itself.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "assets/content_type.h"
#include "contract/bridge_contract.h"
#include "testing/child_process.h"
#include "testing/probe_run.h"

namespace tavimek {
namespace {

using testing::Json;
using testing::run_probe;
using namespace std::chrono_literals;

class ShellProbeTest : public ::testing::Test {
 protected:
  // Two runs over the same data directory: the second shows what the
  // first left in the page's storage. A third runs inside a private GNOME
  // Keyring session, on this display. A failed run fails every test (a
  // failure inside SetUpTestSuite would only mark them skipped).
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/tavimek-probe-data-XXXXXX";
    data_dir_ = mkdtemp(pattern);
    for (Json* report : {&first_, &report_}) {
      testing::ChildProcess shell(TAVIMEK_PROBE_SHELL_PATH, {}, {"XDG_DATA_HOME=" + data_dir_});
      if (!take(run_probe(shell, 60s), *report)) return;
    }
    const char* display = std::getenv("DISPLAY");
    testing::ChildProcess shell(
        TAVIMEK_WITH_KEYRING_PATH, {},
        {"TAVIMEK_KEYRING_DISPLAY=" + std::string(display != nullptr ? display : "")},
        {TAVIMEK_PROBE_SHELL_PATH});
    take(run_probe(shell, 90s), keyring_);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(data_dir_); }

  void SetUp() override { ASSERT_TRUE(setup_error_.empty()) << setup_error_; }

  static bool take(std::variant<Json, std::string> outcome, Json& into) {
    if (auto* error = std::get_if<std::string>(&outcome)) {
      setup_error_ = *error;
      return false;
    }
    into = std::get<Json>(std::move(outcome));
    return true;
  }
  static const Json& report() { return report_; }

  static inline std::string data_dir_;
  static inline std::string setup_error_;
  static inline Json first_;
  static inline Json report_;
  static inline Json keyring_;
};

Json ok(Json value) { return {{"ok", true}, {"value", std::move(value)}}; }
Json failed(const char* error) { return {{"ok", false}, {"error", error}}; }

TEST_F(ShellProbeTest, PageStoragePersistsBetweenRuns) {
  EXPECT_TRUE(first_["storedBefore"].is_null());
  EXPECT_EQ(report()["storedBefore"], first_["storedNow"]);
  EXPECT_TRUE(std::filesystem::exists(data_dir_ + "/mx.tavimek.desktop-shell-p0"));
}

TEST_F(ShellProbeTest, ServesTheAssetOriginWithTypesAndNoPolicyHeader) {
  EXPECT_EQ(report()["origin"], "tavimek://localhost");
  EXPECT_EQ(report()["root"]["status"], 200);
  EXPECT_EQ(report()["root"]["type"], assets::content_type_for("/index.html"));
  EXPECT_TRUE(report()["root"]["csp"].is_null());
  EXPECT_EQ(report()["script"]["type"], assets::content_type_for("/bridge.js"));
  EXPECT_NE(report()["script"]["body"].get<std::string>().find(contract::events::kRequest),
            std::string::npos);
}

TEST_F(ShellProbeTest, UnknownPathsServeTheApplicationPage) {
  EXPECT_EQ(report()["deepLink"]["status"], 200);
  EXPECT_EQ(report()["deepLink"]["body"], report()["root"]["body"]);
  EXPECT_EQ(report()["frameFallback"]["body"],
            "<!doctype html>\n<html><body>frame<script type=\"module\" "
            "src=\"/frame/frame.js\"></script></body></html>\n");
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
            Json({{"ok", false},
                  {"error", "command_not_allowed: " +
                                std::string(contract::commands::ungranted::kProcessExit)}}));
  EXPECT_EQ(report()["secretKey"],
            Json({{"ok", false}, {"error", "session_secret_key_not_allowed"}}));
}

TEST_F(ShellProbeTest, OwnCommandsStoreSessionValuesInTheKeyring) {
  const Json& keychain = keyring_["keychain"];
  EXPECT_EQ(keychain["neverWritten"], ok(nullptr));
  EXPECT_EQ(keychain["set"], ok(nullptr));
  // Trailing line ends go; the leading dash, quotes, shell characters and
  // inner white space come back as written.
  EXPECT_EQ(keychain["read"], ok("-U \"ñandú\" $HOME `x`\n  inner"));
  EXPECT_EQ(keychain["overwrite"], ok(nullptr));
  EXPECT_EQ(keychain["readAgain"], ok("second"));
  EXPECT_EQ(keychain["blankWrite"], ok(nullptr));
  EXPECT_EQ(keychain["afterBlank"], ok(nullptr));
  EXPECT_EQ(keychain["deleteAbsent"], ok(nullptr));
  EXPECT_EQ(keychain["missingValue"]["error"].get<std::string>().rfind("invalid_arguments", 0), 0u);
  EXPECT_EQ(keychain["wrongType"]["error"].get<std::string>().rfind("invalid_arguments", 0), 0u);
  // Outside a keyring session the probe does not touch the keychain at all.
  EXPECT_FALSE(report().contains("keychain"));
}

TEST_F(ShellProbeTest, MessagesWithoutTheKeyOrTooLargeAreRefused) {
  const Json& isolated = report()["isolated"];
  // The host's own replies, as the relay receives them: the code apart from the detail.
  const auto refused = [](std::string code, std::string detail = {}) {
    Json error{{"code", std::move(code)}};
    if (!detail.empty()) error["detail"] = std::move(detail);
    return Json{{"ok", false}, {"error", std::move(error)}};
  };
  EXPECT_EQ(isolated["unkeyed"], refused("bridge_key_mismatch"));
  EXPECT_EQ(isolated["wrongKey"], refused("bridge_key_mismatch"));
  EXPECT_EQ(isolated["notText"], refused("malformed_message", "not a string"));
  EXPECT_EQ(isolated["oversized"]["error"]["code"], "message_too_large");
  EXPECT_EQ(report()["oversizedFromPage"]["error"].get<std::string>().rfind("message_too_large", 0),
            0u);
}

TEST_F(ShellProbeTest, ChannelMessagesArriveInOrderBeforeTheAnswer) {
  EXPECT_EQ(report()["channel"]["answer"], ok({{"sent", 5}}));
  EXPECT_EQ(report()["channel"]["seenAtAnswer"], Json({0, 1, 2, 3, 4}));
}

TEST_F(ShellProbeTest, TheRelayNamesItsWindowToTheTopFrameOnly) {
  EXPECT_EQ(report()["metadata"], Json({{"window", "main"}, {"webview", "main"}}));
  EXPECT_FALSE(report()["frameMetadata"].get<bool>());
}

TEST_F(ShellProbeTest, NewWindowLinksOpenInTheSystemBrowser) {
  // Only the _blank https link and the Ctrl-clicked mailto link are handed
  // over; the file link, the same-window link, the link the page cancelled
  // and the Meta-click stay with the web view.
  EXPECT_EQ(report()["opened"], Json({"https://tavimek.mx/ayuda", "mailto:ops@tavimek.mx"}));
  EXPECT_EQ(report()["hashAfterClicks"], "#same");
}

// Restart from the page inside a bundle whose Info.plist names another
// executable: that one starts, in the same process, with the same arguments.
TEST(ShellRestartTest, RestartStartsTheBundleExecutableWithTheSameArguments) {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/tavimek-restart-XXXXXX";
  const fs::path root = mkdtemp(pattern);
  const fs::path macos = root / "Probe.app/Contents/MacOS";
  fs::create_directories(macos);
  fs::copy_file(TAVIMEK_PROBE_SHELL_PATH, macos / "probe_shell");
  std::ofstream(macos / "next") << "#!/bin/sh\necho \"started: $0\"\nprintf 'arg: %s\\n' \"$@\"\n";
  fs::permissions(macos / "next", fs::perms::owner_all);
  std::ofstream(root / "Probe.app/Contents/Info.plist")
      << "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n"
      << "  <key>CFBundleExecutable</key><string>next</string>\n</dict></plist>\n";

  {
    testing::ChildProcess shell((macos / "probe_shell").string(), {},
                                {"XDG_DATA_HOME=" + (root / "data").string()},
                                {"--restart", "two words", "--flag=ñ"});
    const auto status = shell.wait_for_exit(60s);
    ASSERT_TRUE(status.has_value()) << "the restarted program did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << shell.errors();
    EXPECT_EQ(shell.output(), "started: " + (macos / "next").string() +
                                  "\narg: --restart\narg: two words\narg: --flag=ñ\n");
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace tavimek
