/*
 * Drives the updater as the page does, by sending named commands through a Dispatcher that holds
 * the updater's service and a table of permissions. A helper plays the page: it sends one command,
 * waits for the answer and records answers and channel messages in one list, so that their order
 * can be checked. The tests cover a check followed by an installation, settings that are refused,
 * the wording of failures, and the removal of a kept download when the shell ends its work.
 */
#include "app/services/updater_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "shell/app_builder.h"
#include "shell/dispatcher.h"
#include "testing/contract_names.h"
#include "testing/https_server.h"
#include "testing/matchers.h"
#include "testing/update_fixtures.h"

namespace tavimek::shell {
namespace {

namespace fs = std::filesystem;
using tavimek::testing::IsOk;
using updater::testing::HttpsServer;
using updater::testing::kInstalledVersion;
using updater::testing::make_identity;
using updater::testing::make_installed_bundle;
using updater::testing::make_tar_gz;
using updater::testing::MinisignKey;
using updater::testing::read_file;
using updater::testing::release_entries;
using updater::testing::TempDir;

// The page's side of the bridge: answers and channel messages arrive on the
// updater's worker threads here (the real bridge moves them to the main
// thread), so the test waits for them.
class Page {
 public:
  // Sends one command and blocks until its answer is there, turning the asynchronous bridge into a
  // plain call. There is no time limit of its own, so a command that never answers would hang the
  // test.
  CommandResult call(const Dispatcher& dispatcher, const std::string& name, Json args) {
    CommandCall call{"main", name, std::move(args)};
    // The callback keeps a pointer to this page, so the page has to outlive the command's channel
    // messages.
    call.channels = [this](ChannelId channel, const Json& message) {
      std::lock_guard lock(mutex_);
      messages_.push_back({{"channel", channel}, {"message", message}});
    };
    std::optional<CommandResult> answer;
    dispatcher.dispatch(call, [&](CommandResult result) {
      std::lock_guard lock(mutex_);
      answer = std::move(result);
      // The marker goes into the same list as the channel messages, which fixes the answer's place
      // among them.
      messages_.push_back("answer");
      // Notifying under the lock keeps the waiting call from returning, and its page from being
      // destroyed, while this thread still uses the condition variable.
      answered_.notify_all();
    });
    std::unique_lock lock(mutex_);
    // The condition is tested before waiting, so an answer that came during dispatch is not
    // missed.
    answered_.wait(lock, [&] { return answer.has_value(); });
    return std::move(*answer);
  }
  // Returns a copy taken under the lock, since a worker could still be adding to the list.
  std::vector<Json> messages() {
    std::lock_guard lock(mutex_);
    return messages_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable answered_;
  std::vector<Json> messages_;
};

TEST(UpdaterServiceTest, ThePagesCommandsCheckAndInstallThroughTheBridge) {
  TempDir dir;
  const auto ca = make_identity("service test CA", nullptr);
  updater::testing::write_pem(ca, dir.path() / "ca.pem");
  HttpsServer server(ca);
  MinisignKey key(dir.path() / "keys");
  const std::string archive = make_tar_gz(release_entries("0.2.0"));
  // The last key is the one that the lookup falls back to, so this manifest also covers the
  // fallback; the other tests with a platforms object mostly use the first key.
  const std::string platform = updater::platform_keys(updater::this_platform()).back();
  server.route(
      "/latest.json",
      {200,
       Json{{"version", "0.2.0"},
            {"platforms",
             {{platform, {{"url", server.url("/a.tar.gz")}, {"signature", key.sign(archive)}}}}}}
           .dump()});
  server.route("/a.tar.gz", {200, archive});

  updater::UpdaterSettings settings;
  settings.endpoints = {server.url("/latest.json")};
  settings.public_key = key.public_key();
  settings.current_version = kInstalledVersion;
  settings.executable = make_installed_bundle(dir.path());
  settings.ca_file = dir.path() / "ca.pem";
  Dispatcher dispatcher;
  dispatcher.add_service(updater_service(settings));
  // The table grants the two commands to "main", the caller that the page helper puts into each
  // call.
  dispatcher.set_permissions(PermissionTable(
      {{"main", {command_names::kUpdaterCheck, command_names::kUpdaterDownloadAndInstall}}}));

  Page page;
  // Headers cross the bridge as an array of name and value pairs, not as an object.
  const Json headers = Json::array({Json::array({"authorization", "Bearer t"})});
  const CommandResult checked = page.call(dispatcher, command_names::kUpdaterCheck,
                                          {{"headers", headers}, {"timeout", 20000}});
  ASSERT_THAT(checked, IsOk());
  EXPECT_EQ(checked.value()["version"], "0.2.0");
  EXPECT_EQ(server.requests("/latest.json").at(0).find("authorization")->second, "Bearer t");

  // The resource id from the check's answer ties the two commands together: it tells the service
  // which pending update to install. The 7 is the channel on which the events are expected back.
  const CommandResult installed = page.call(
      dispatcher, command_names::kUpdaterDownloadAndInstall,
      {{"rid", checked.value()["rid"]}, {"onEvent", 7}, {"headers", headers}, {"timeout", 120000}});
  ASSERT_THAT(installed, IsOk());
  // Success carries no data; the page learns the rest from the events.
  EXPECT_TRUE(installed.value().is_null());
  EXPECT_EQ(read_file(dir.path() / "Test.app/Contents/Resources/notes.txt"), "release 0.2.0");

  // The check's answer, then the download's events on channel 7, then its answer.
  const auto messages = page.messages();
  // The least there can be: the check's answer, Started, one Progress, Finished and the
  // installation's answer. The number of Progress messages depends on how the data arrives, so the
  // last two are counted from the end.
  ASSERT_GE(messages.size(), 5u);
  EXPECT_EQ(messages[0], "answer");
  EXPECT_EQ(messages[1]["channel"], 7);
  EXPECT_EQ(messages[1]["message"]["event"], "Started");
  EXPECT_EQ(messages[1]["message"]["data"]["contentLength"], archive.size());
  EXPECT_EQ(messages[messages.size() - 2]["message"], (Json{{"event", "Finished"}}));
  EXPECT_EQ(messages.back(), "answer");
}

TEST(UpdaterServiceTest, SettingsRefusedAtStartUpAnswerEveryCommand) {
  updater::UpdaterSettings settings;
  // The plain http scheme is the fault. No server runs in this test, as the refusal needs no
  // connection.
  settings.endpoints = {"http://updates.example/latest.json"};
  Dispatcher dispatcher;
  dispatcher.add_service(updater_service(settings));
  dispatcher.set_permissions(
      PermissionTable(std::vector<Grant>{{"main", {command_names::kUpdaterCheck}}}));
  Page page;
  // Building the service does not fail on bad settings. The fault is kept and comes back as the
  // answer to the command, where the page can show it.
  EXPECT_EQ(page.call(dispatcher, command_names::kUpdaterCheck, Json::object()).error().message(),
            "updater_endpoint_insecure: The configured updater endpoint must use a secure protocol "
            "like `https`.");
}

// A failed answer carries the updater's code first ("code: detail"), which
// the page goes by; an argument fault is "invalid_arguments: <command>:
// <detail>".
TEST(UpdaterServiceTest, ThePageReceivesTheUpdatersCodes) {
  TempDir dir;
  const auto ca = make_identity("service test CA", nullptr);
  updater::testing::write_pem(ca, dir.path() / "ca.pem");
  HttpsServer server(ca);
  // With no manifest to be had, no check can succeed, so no resource id is ever handed out and 99
  // is unknown to the service.
  server.route("/latest.json", {404});
  updater::UpdaterSettings settings;
  settings.endpoints = {server.url("/latest.json")};
  settings.current_version = kInstalledVersion;
  settings.ca_file = dir.path() / "ca.pem";
  Dispatcher dispatcher;
  dispatcher.add_service(updater_service(settings));
  dispatcher.set_permissions(
      PermissionTable({{"main",
                        {command_names::kUpdaterCheck, command_names::kUpdaterInstall,
                         command_names::kUpdaterDownload}}}));

  struct Case {
    std::string command;
    Json args;
    std::string answer;
  };
  // The expected answers are compared whole, because the page shows the sentence as well as acting
  // on the code before the first colon.
  const Case cases[] = {
      {command_names::kUpdaterCheck, Json::object(),
       "no_valid_release: Could not fetch a valid release JSON from the remote"},
      {command_names::kUpdaterInstall,
       {{"rid", 99}},
       "update_unknown_rid: no pending update has the resource id 99: check for updates first"},
      {command_names::kUpdaterDownload,
       {{"rid", 99}},
       "update_unknown_rid: no pending update has the resource id 99: check for updates first"},
      {command_names::kUpdaterCheck,
       {{"timeout", "soon"}},
       "invalid_arguments: " + command_names::kUpdaterCheck +
           ": timeout must be a number of milliseconds"},
  };
  for (const auto& c : cases) {
    // A new page for each case keeps an earlier case's messages apart.
    Page page;
    const CommandResult answer = page.call(dispatcher, c.command, c.args);
    // The error is read on the next line, which a successful answer would not have.
    ASSERT_FALSE(answer.ok()) << c.command;
    EXPECT_EQ(answer.error().message(), c.answer) << c.command;
  }
}

// What the shell runs when its loop has ended, before a restart replaces
// the process without running any destructor: a download kept for a later
// install is removed then.
TEST(UpdaterServiceTest, QuittingRemovesAKeptDownloadBeforeARestart) {
  TempDir dir;
  const auto ca = make_identity("service test CA", nullptr);
  updater::testing::write_pem(ca, dir.path() / "ca.pem");
  HttpsServer server(ca);
  MinisignKey key(dir.path() / "keys");
  const std::string archive = make_tar_gz(release_entries("0.2.0"));
  server.route("/latest.json", {200, Json{{"version", "0.2.0"},
                                          {"url", server.url("/a.tar.gz")},
                                          {"signature", key.sign(archive)}}
                                         .dump()});
  server.route("/a.tar.gz", {200, archive});
  updater::UpdaterSettings settings;
  settings.endpoints = {server.url("/latest.json")};
  settings.public_key = key.public_key();
  settings.current_version = kInstalledVersion;
  // The bundle gets a folder of its own, so that the certificate and the keys in the temporary
  // folder are not counted with what lies beside it.
  settings.executable = make_installed_bundle(dir.path() / "Applications");
  settings.ca_file = dir.path() / "ca.pem";

  // Declared before the dispatcher, so that it is destroyed after the service that was given a
  // reference to it.
  Lifecycle lifecycle;
  Dispatcher dispatcher;
  dispatcher.add_service(updater_service(settings, lifecycle));
  dispatcher.set_permissions(
      PermissionTable({{"main", {command_names::kUpdaterCheck, command_names::kUpdaterDownload}}}));
  Page page;
  const CommandResult checked = page.call(dispatcher, command_names::kUpdaterCheck, Json::object());
  ASSERT_THAT(checked, IsOk());
  ASSERT_THAT(
      page.call(dispatcher, command_names::kUpdaterDownload, {{"rid", checked.value()["rid"]}}),
      IsOk());
  // Counts the folder's entries, the bundle included. The empty braces stand for the end iterator.
  const auto beside = [&] {
    return std::distance(fs::directory_iterator(dir.path() / "Applications"), {});
  };
  ASSERT_EQ(beside(), 2) << "the bundle and the kept download";

  lifecycle.request_relaunch();
  // The result tells whether the work ended before the deadline, which is the shell's own quit
  // allowance counted from now.
  EXPECT_TRUE(lifecycle.finish_work(std::chrono::steady_clock::now() + kQuitGrace));
  // The dispatcher and its service are still alive at this point, so the removal is the work of
  // the shutdown and not of a destructor.
  EXPECT_EQ(beside(), 1) << "the bundle alone";
}

}  // namespace
}  // namespace tavimek::shell
