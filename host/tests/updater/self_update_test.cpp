// The whole update as the user lives it: a test shell inside a bundle, its
// page checks the loopback HTTPS server, installs the signed release with a
// progress channel and restarts; the new bundle's program then runs in its
// place. Runs on a display (the tests run under Xvfb).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "app_identity.h"
#include "testing/child_process.h"
#include "testing/https_server.h"
#include "testing/update_fixtures.h"
#include "updater/platform_identity.h"

namespace tavimek::updater {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testing::make_tar_gz;
using testing::TarEntry;
using T = TarEntry::Type;

// Builds the smallest property list that names a bundle's program. The name goes in without XML
// escaping, so it must hold no markup characters; the names used here have none.
std::string plist_naming(const std::string& executable) {
  return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n  <key>CFBundleExecutable</key>"
         "<string>" +
         executable + "</string>\n</dict></plist>\n";
}

// Two programs share one output: the probe prints its note, then the script from the release
// prints its own line after the restart. The order and content of those lines prove the steps, and
// the server's request log proves what was fetched.
TEST(SelfUpdateTest, TheAppInstallsASignedReleaseAndRestartsIntoIt) {
  testing::TempDir dir;
  const fs::path bundle = dir.path() / "Probe.app";
  const fs::path macos = bundle / "Contents/MacOS";
  fs::create_directories(macos);
  // The probe runs from a copy inside the bundle, since the update replaces the bundle around the
  // running program. Run from its build location it would have no bundle to replace.
  fs::copy_file(TAVIMEK_UPDATER_PROBE_PATH, macos / "updater_probe");
  testing::write_file(bundle / "Contents/Info.plist", plist_naming("updater_probe"));

  // The release: a bundle whose program says it is the new one.
  const std::string archive = make_tar_gz({
      {"Probe.app", T::kDir, "", 0755},
      {"Probe.app/Contents/MacOS/next", T::kFile, "#!/bin/sh\necho \"started new: $0\"\n", 0755},
      {"Probe.app/Contents/Info.plist", T::kFile, plist_naming("next")},
  });
  const auto ca = testing::make_identity("self-update CA", nullptr);
  testing::write_pem(ca, dir.path() / "ca.pem");
  // The server has to exist before the manifest is written, because the manifest names the archive
  // by the server's own address.
  testing::HttpsServer server(ca);
  testing::MinisignKey key(dir.path() / "keys");
  // The signature is made over the very bytes that the second route serves. The entry stands under
  // the first of this platform's keys.
  server.route(
      "/latest.json",
      {200, Json{{"version", "0.2.0"},
                 {"notes", "Nueva versión"},
                 {"platforms",
                  {{platform_keys(this_platform()).front(),
                    {{"url", server.url("/Probe.app.tar.gz")}, {"signature", key.sign(archive)}}}}}}
                .dump()});
  server.route("/Probe.app.tar.gz", {200, archive});

  // The data folder is moved into the temporary folder, so the run neither reads nor changes the
  // user's own data.
  tavimek::testing::ChildProcess app(
      (macos / "updater_probe").string(), {}, {"XDG_DATA_HOME=" + (dir.path() / "data").string()},
      {server.url("/latest.json"), key.public_key(), (dir.path() / "ca.pem").string()});
  const auto status = app.wait_for_exit(std::chrono::seconds(90));
  // An empty status means that the program was still running after 90 seconds. The test stops here
  // because the next line reads the status.
  ASSERT_TRUE(status.has_value()) << "the app did not end: " << app.output() << app.errors();
  // The exit status has a meaning only after a normal exit, hence the order of the two checks. It
  // is the new script's status, as that script took over the process.
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << app.errors();

  // The page's note, then the new program's line.
  const std::string output = app.output();
  const size_t note_end = output.find('\n');
  ASSERT_NE(note_end, std::string::npos) << output;
  // With exceptions turned off, text that is no JSON gives a discarded value. The comparison below
  // then fails and prints the output, where a throw would hide it.
  const Json note = Json::parse(output.substr(0, note_end), nullptr, false);
  EXPECT_EQ(note, (Json{{"version", "0.2.0"},
                        {"currentVersion", std::string(identity::kVersion)},
                        {"events", {"Started", "Progress", "Finished"}},
                        {"order", "Started..Finished"}}))
      << output;
  // The script prints the path it was started by. Ending in "next", it shows that the restart took
  // the program's name from the new property list, and comparing the whole remainder rules out
  // further lines.
  EXPECT_EQ(output.substr(note_end + 1), "started new: " + (macos / "next").string() + "\n");
  // The release holds no file of this name, so it would still be here if the new files had been
  // merged into the old bundle.
  EXPECT_FALSE(fs::exists(macos / "updater_probe"));

  for (const char* path : {"/latest.json", "/Probe.app.tar.gz"}) {
    const auto requests = server.requests(path);
    // One request each: nothing is fetched a second time on the way to the restart. The stop also
    // guards the index on the next line.
    ASSERT_EQ(requests.size(), 1u) << path;
    // The header has to travel with the archive's download as well as with the manifest.
    EXPECT_EQ(requests[0].find("authorization")->second, "Bearer probe-token") << path;
  }
}

// The page downloads an update (the host keeps the file for a later
// install) and restarts instead of installing: the restart replaces the
// process without running its destructors, yet the kept file is gone.
TEST(SelfUpdateTest, ARestartAfterADownloadLeavesNothingBehind) {
  testing::TempDir dir;
  const fs::path bundle = dir.path() / "Probe.app";
  const fs::path macos = bundle / "Contents/MacOS";
  fs::create_directories(macos);
  fs::copy_file(TAVIMEK_UPDATER_PROBE_PATH, macos / "updater_probe");
  testing::write_file(bundle / "Contents/Info.plist", plist_naming("updater_probe"));

  // This release has no property list: it is only downloaded and checked against its signature,
  // never unpacked.
  const std::string archive = make_tar_gz({
      {"Probe.app", T::kDir, "", 0755},
      {"Probe.app/Contents/MacOS/next", T::kFile, "#!/bin/sh\necho new\n", 0755},
  });
  const auto ca = testing::make_identity("self-update CA", nullptr);
  testing::write_pem(ca, dir.path() / "ca.pem");
  testing::HttpsServer server(ca);
  testing::MinisignKey key(dir.path() / "keys");
  // The address and the signature stand at the top level here, the manifest form without a
  // platforms object.
  server.route("/latest.json", {200, Json{{"version", "0.2.0"},
                                          {"url", server.url("/Probe.app.tar.gz")},
                                          {"signature", key.sign(archive)}}
                                         .dump()});
  server.route("/Probe.app.tar.gz", {200, archive});

  tavimek::testing::ChildProcess app((macos / "updater_probe").string(),
                                     {"UPDATER_PROBE_RESTARTED"},
                                     {"XDG_DATA_HOME=" + (dir.path() / "data").string()},
                                     {server.url("/latest.json"), key.public_key(),
                                      (dir.path() / "ca.pem").string(), "download-then-restart"});
  const auto status = app.wait_for_exit(std::chrono::seconds(90));
  ASSERT_TRUE(status.has_value()) << "the app did not end: " << app.output() << app.errors();
  // The first line comes from the process that downloaded, the second from the one after the
  // restart. It is the same program both times, because nothing was installed.
  EXPECT_EQ(app.output(), "{\"kept\":\"0.2.0\"}\n{\"restarted\":true}\n") << app.errors();
  // The restarted program must not download again.
  ASSERT_EQ(server.requests("/Probe.app.tar.gz").size(), 1u);

  std::vector<std::string> beside;
  // The listing includes names that begin with a dot, so a hidden download folder left beside the
  // bundle would appear as a fifth entry.
  for (const auto& e : fs::directory_iterator(dir.path())) {
    beside.push_back(e.path().filename().string());
  }
  // A folder is listed in no fixed order. After sorting, capitals come before small letters, which
  // puts "Probe.app" first.
  std::sort(beside.begin(), beside.end());
  EXPECT_EQ(beside, (std::vector<std::string>{"Probe.app", "ca.pem", "data", "keys"}));
  EXPECT_TRUE(fs::exists(macos / "updater_probe")) << "nothing was installed";
}

}  // namespace
}  // namespace tavimek::updater
