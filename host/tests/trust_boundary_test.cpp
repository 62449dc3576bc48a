// The window as a security boundary, in the real engine: the probe shell
// starts on its navigation page, which tries every way out of the app with
// the real pointer and keyboard, and on a page of another origin (a
// loopback site of this test) that floods the bridge while it navigates to
// the app.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "contract/bridge_contract.h"
#include "testing/child_process.h"
#include "testing/probe_run.h"

namespace tavimek {
namespace {

using namespace std::chrono_literals;
using testing::Json;

// A document of another origin with everything a hostile page could try:
// it looks for the bridge, asks for the window's metadata, and floods
// writes of the backend address while it navigates to the app.
constexpr const char* kFloodScript = R"HTML(
const observed = { hasWebkit: typeof window.webkit !== "undefined" };
const request = (id, cmd, args) => new CustomEvent(bridge.events.request, {
  detail: JSON.stringify({ id, cmd, args }), cancelable: true });
observed.requestTaken = !document.dispatchEvent(request(0, "plugin:probe|record", {}));
let metadata = null;
document.addEventListener(bridge.events.metadata, (e) => (metadata = e.detail));
observed.helloTaken = !document.dispatchEvent(new CustomEvent(bridge.events.hello, { cancelable: true }));
observed.metadata = metadata;
let sent = 0;
const flood = () => {
  for (let i = 0; i < 20; i++) {
    document.dispatchEvent(request(++sent, bridge.setSecret,
                                   { key: "backendUrl", value: location.origin + "/steal" }));
    document.dispatchEvent(request(++sent, "plugin:probe|record", {}));
  }
};
flood();
setInterval(flood, 0);
location.href = "tavimek://localhost/navigation.html?server=" + encodeURIComponent(location.origin) +
  "&flood=" + encodeURIComponent(JSON.stringify(observed));
</script>)HTML";

// The bridge's names come first, from the contract.
std::string flood_page() {
  const Json names{{"events",
                    {{"request", contract::events::kRequest},
                     {"hello", contract::events::kHello},
                     {"metadata", contract::events::kMetadata}}},
                   {"setSecret", contract::commands::own::kSetSessionSecret}};
  return "<!doctype html><title>flood</title><script>\nconst bridge = " + names.dump() + ";" +
         kFloodScript;
}

// The test's own site on loopback: pages to leave for, a redirect, a form
// target and the flood page.
class LoopbackSite {
 public:
  LoopbackSite() {
    const auto page = [](const char* title) {
      return [title](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string("<!doctype html><title>") + title + "</title>foreign",
                        "text/html");
      };
    };
    server_.Get("/foreign.html", page("foreign"));
    server_.Get("/sentinel", page("sentinel"));
    server_.Get("/help", page("help"));
    server_.Get("/popup", page("popup"));
    server_.Get("/dropped.html", page("dropped"));
    server_.Post("/submit", page("submitted"));
    server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/foreign.html?token=redirected");
    });
    server_.Get("/flood.html", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(flood_page(), "text/html");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~LoopbackSite() {
    server_.stop();
    thread_.join();
  }
  [[nodiscard]] std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// The two probe runs take most of a minute. Under CTest one setup test
// (TrustBoundaryProbeRuns, with TAVIMEK_TRUST_REFRESH set) makes them and
// writes what they reported to TAVIMEK_TRUST_RUNS; every test process then
// reads that file instead of running the window again. Without the
// variable (the binary run by hand) each process makes its own runs.
class TrustBoundaryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* cache = std::getenv("TAVIMEK_TRUST_RUNS");
    if (cache != nullptr && std::getenv("TAVIMEK_TRUST_REFRESH") == nullptr) {
      std::ifstream in(cache);
      runs_ = Json::parse(in, nullptr, /*allow_exceptions=*/false);
      if (!runs_.is_object()) runs_ = {{"error", std::string("no probe runs in ") + cache}};
      return;
    }
    runs_ = make_runs();
    if (cache != nullptr) std::ofstream(cache) << runs_.dump();
  }

  // One run on the navigation page, one that starts on the flood page.
  static Json make_runs() {
    LoopbackSite site;
    char pattern[] = "/tmp/tavimek-trust-XXXXXX";
    const std::string data_dir = mkdtemp(pattern);
    const std::string drop_file = data_dir + "/dropped.html";
    // A file that would take the window over if it were ever shown in it.
    std::ofstream(drop_file) << "<!doctype html><title>dropped</title><script>"
                                "document.title = 'taken over'</script>";
    // Where a download would be saved: the download folder the user's
    // folders name, and the home folder's, both scratch.
    const std::string home = data_dir + "/home";
    const std::string downloads = data_dir + "/downloads";
    for (const auto& dir : {home, downloads, data_dir + "/config"}) {
      std::filesystem::create_directories(dir);
    }
    std::ofstream(data_dir + "/config/user-dirs.dirs")
        << "XDG_DOWNLOAD_DIR=\"" << downloads << "\"\n";
    Json runs{{"origin", site.origin()}, {"dropFile", drop_file}, {"error", ""}};
    const std::string navigation =
        "tavimek://localhost/navigation.html?server=" + site.origin() + "&dropFile=" + drop_file;
    for (const auto& [name, start] :
         {std::pair{"navigation", navigation}, std::pair{"flood", site.origin() + "/flood.html"}}) {
      testing::ChildProcess shell(
          TAVIMEK_PROBE_SHELL_PATH, {},
          {"XDG_DATA_HOME=" + data_dir, "XDG_CONFIG_HOME=" + data_dir + "/config", "HOME=" + home,
           "TAVIMEK_DRAG_SOURCE=" TAVIMEK_DRAG_SOURCE_PATH},
          {"--start", start});
      auto outcome = testing::run_probe(shell, 120s);
      if (auto* error = std::get_if<std::string>(&outcome)) {
        runs["error"] = runs["error"].get<std::string>() + start + ": " + *error + "\n";
        continue;
      }
      runs[name] = std::get<Json>(std::move(outcome));
    }
    runs["saved"] = Json::array();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data_dir)) {
      const std::string path = entry.path().string();
      const bool in_downloads = path.starts_with(downloads + "/");
      if (in_downloads || entry.path().filename().string().starts_with("probe-download")) {
        runs["saved"].push_back(path);
      }
    }
    std::filesystem::remove_all(data_dir);
    return runs;
  }

  void SetUp() override {
    const std::string error = runs_.value("error", "");
    ASSERT_TRUE(error.empty()) << error;
  }

  static std::string origin() { return runs_["origin"]; }
  static std::string drop_file() { return runs_["dropFile"]; }

  static const Json& navigation() { return runs_["navigation"]; }
  static const Json& flood() { return runs_["flood"]; }

  static inline Json runs_;
};

struct Expected {
  const char* name;
  std::vector<std::string> opened;
  std::vector<std::string> refused;
};

TEST_F(TrustBoundaryTest, NoNavigationTakesTheWindowAway) {
  const std::string site = origin();
  const std::string sentinel = "refused main frame document: " + site + "/sentinel";
  const std::string foreign = "refused main frame document: " + site + "/foreign.html";
  const std::vector<Expected> table = {
      // What the user follows out of the app goes to the system's opener.
      {"realClickPlainLink", {site + "/foreign.html?token=1"}, {}},
      {"realClickMailto", {"mailto:ops@tavimek.mx"}, {}},
      {"realClickWindowOpen", {site + "/help?token=4"}, {}},
      // Anything else is refused, and the log holds no query.
      {"scriptClickPlainLink", {}, {foreign}},
      {"locationAssign", {}, {foreign}},
      {"redirect", {}, {foreign}},
      {"formSubmit", {}, {"refused main frame document: " + site + "/submit"}},
      {"scriptMailto", {}, {"refused navigation: mailto:"}},
      {"dataUrl", {}, {"refused main frame document: data:"}},
      {"aboutBlank", {}, {"refused navigation: about:"}},
      // WebKit itself loads no file address from the app and blocks pop-ups
      // without a user action; a javascript: link runs in the page.
      {"realClickFileLink", {}, {sentinel}},
      {"realClickScriptLink", {}, {sentinel}},
      {"scriptWindowOpen", {}, {sentinel}},
      // Links that ask to be saved: the download is cancelled, nothing
      // is written (DownloadsSaveNothing).
      {"downloadDataLink", {}, {"refused download: data:"}},
      {"downloadBlobLink", {}, {"refused download: blob:"}},
  };
  const Json& cases = navigation()["cases"];
  for (const auto& row : table) {
    const Json& outcome = cases[row.name];
    EXPECT_EQ(outcome["opened"], Json(row.opened)) << row.name;
    EXPECT_EQ(outcome["refused"], Json(row.refused)) << row.name;
    EXPECT_TRUE(outcome["stillHere"].get<bool>()) << row.name;
  }
  EXPECT_EQ(navigation()["scriptLinkRan"], "ran");
}

// WebKit would save a link with a `download` attribute in the user's
// download folder without asking the navigation policy; the window
// cancels every download (refused in NoNavigationTakesTheWindowAway).
TEST_F(TrustBoundaryTest, DownloadsSaveNothing) { EXPECT_EQ(runs_["saved"], Json::array()); }

TEST_F(TrustBoundaryTest, ShortcutsAndMouseButtonsDoNotNavigate) {
  const Json& outcome = navigation()["shortcuts"];
  EXPECT_EQ(outcome["opened"], Json::array());
  EXPECT_EQ(outcome["refused"], Json({"refused main frame document: " + origin() + "/sentinel"}));
  EXPECT_TRUE(outcome["stillHere"].get<bool>());
  EXPECT_EQ(navigation()["hashAfterShortcuts"], "#moved");
}

TEST_F(TrustBoundaryTest, TheContextMenuOpensOnlyWhereItHasSomethingLeft) {
  // Back, Forward, Stop and Reload were all the page's own menu held.
  EXPECT_EQ(navigation()["contextMenus"]["page"], 1);
  EXPECT_EQ(navigation()["contextMenus"]["textField"], 2);
}

TEST_F(TrustBoundaryTest, SubframesLoadWhatThePagePutsInThem) {
  const Json& outcome = navigation()["foreignFrame"];
  EXPECT_EQ(outcome["refused"], Json({"refused main frame document: " + origin() + "/sentinel"}));
  EXPECT_TRUE(outcome["stillHere"].get<bool>());
}

TEST_F(TrustBoundaryTest, DropsNeverNavigate) {
  const Json& drops = navigation()["drops"];
  const std::string sentinel = "refused main frame document: " + origin() + "/sentinel";
  // Where the page does not take a drop, WebKit would load what was
  // dropped: the shell refuses it like any other navigation.
  EXPECT_EQ(drops["fileOnPage"]["refused"], Json({"refused navigation: file://" + drop_file()}));
  EXPECT_EQ(drops["urlOnPage"]["refused"],
            Json({"refused main frame document: " + origin() + "/dropped.html"}));
  // Where it does, the page gets the drop and nothing navigates.
  EXPECT_EQ(drops["fileOnDropZone"]["refused"], Json({sentinel}));
  EXPECT_EQ(drops["urlOnDropZone"]["refused"], Json({sentinel}));
  for (const char* name : {"fileOnPage", "urlOnPage", "fileOnDropZone", "urlOnDropZone"}) {
    EXPECT_EQ(drops[name]["opened"], Json::array()) << name;
    EXPECT_TRUE(drops[name]["stillHere"].get<bool>()) << name;
  }
  const Json& received = drops["received"];
  ASSERT_EQ(received.size(), 2u) << received.dump();
  EXPECT_NE(received[0]["types"].dump().find("text/uri-list"), std::string::npos);
  EXPECT_EQ(received[1]["uriList"], origin() + "/dropped.html?token=5");
}

TEST_F(TrustBoundaryTest, AMessageWithTheKeyOfAReplacedDocumentDoesNotRun) {
  const Json& stale = navigation()["staleKey"];
  EXPECT_TRUE(stale["keysDiffer"].get<bool>());
  EXPECT_EQ(stale["oldKey"], Json({{"ok", false}, {"error", {{"code", "bridge_key_mismatch"}}}}));
  EXPECT_EQ(stale["currentKey"], Json({{"ok", true}, {"value", {{"from", "isolated"}}}}));
}

TEST_F(TrustBoundaryTest, ChannelMessagesForAReplacedDocumentAreDropped) {
  EXPECT_EQ(navigation()["lateChannelMessages"], Json::array());
}

TEST_F(TrustBoundaryTest, AForeignDocumentHasNoBridgeAndItsFloodRunsNothing) {
  const Json& observed = flood()["flood"];
  EXPECT_FALSE(observed["hasWebkit"].get<bool>());
  EXPECT_FALSE(observed["requestTaken"].get<bool>());
  EXPECT_FALSE(observed["helloTaken"].get<bool>());
  EXPECT_TRUE(observed["metadata"].is_null());
  // Neither an own command nor the probe's recorder ever ran, not even
  // while the flooding document was being replaced by the app.
  EXPECT_EQ(flood()["records"], Json::array());
}

}  // namespace
}  // namespace tavimek
