/*
 * Runs the updater against a loopback HTTPS server and a bundle installed in a temporary folder.
 * The fixture makes the certificates, the key and the releases; a test publishes a manifest with a
 * signed archive, asks the updater to check, and passes the resource id it gets to the download
 * and install operations. It then compares the answers, the events, the files on disk and the
 * server's request log. Most tests use the blocking operations, while those about threads,
 * cancelling and quitting use the asynchronous ones.
 */
#include "updater/updater.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <deque>
#include <functional>
#include <future>
#include <random>
#include <set>

#include "testing/https_server.h"
#include "testing/in_child.h"
#include "testing/matchers.h"
#include "testing/update_fixtures.h"

namespace tavimek::updater {
namespace {

namespace fs = std::filesystem;
using tavimek::testing::answer_from_child;
using tavimek::testing::as_ordinary_user;
using tavimek::testing::HasCode;
using tavimek::testing::IsOk;
using ::testing::AnyOf;
using ::testing::HasSubstr;
using testing::HttpsServer;
using testing::Identity;
using testing::kInstalledVersion;
using testing::make_identity;
using testing::make_installed_bundle;
using testing::make_tar_gz;
using testing::MinisignKey;
using testing::read_file;
using testing::release_entries;
using testing::Route;
using testing::snapshot;
using testing::TarEntry;
using testing::TempDir;

// The whole value expected in the request header, built from the same version that the settings
// give as installed.
const std::string kUserAgent = std::string("tavimek-desktop-shell/") + kInstalledVersion;

// The first of the keys that this machine looks for in a manifest; the last one is the generic key
// shared by the bundle types.
const std::string kThisPlatform = platform_keys(this_platform()).front();

// One loopback server, one release key and one installed test bundle per
// test; the updater trusts the test's CA through its settings only.
class UpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::write_pem(ca_, dir_.path() / "ca.pem");
    executable_ = make_installed_bundle(dir_.path() / "Applications");
    bundle_ = dir_.path() / "Applications/Test.app";
    // The snapshot is taken after the bundle is made and before any updater exists, so it is the
    // state that a refused update must leave.
    installed_ = snapshot(bundle_);
  }

  // Makes a fresh set of valid settings at each call, so a test can spoil one field and leave the
  // others as they are.
  UpdaterSettings settings() {
    UpdaterSettings s;
    s.endpoints = {server_.url("/latest.json")};
    s.public_key = key_.public_key();
    s.current_version = kInstalledVersion;
    s.user_agent = kUserAgent;
    s.executable = executable_;
    s.ca_file = dir_.path() / "ca.pem";
    return s;
  }

  // Serves a manifest offering `version`, whose archive is `archive`
  // signed by `signer` (the release key when null).
  void publish(const std::string& version, const std::string& archive, Route archive_route = {},
               const MinisignKey* signer = nullptr, const std::string* signed_bytes = nullptr,
               bool legacy = false) {
    // The signature may cover other bytes than those served. That is how a test offers a tampered
    // archive with a signature that is genuine for the original one.
    const std::string signature =
        (signer != nullptr ? *signer : key_)
            .sign(signed_bytes != nullptr ? *signed_bytes : archive, legacy);
    // The leading "v" is there on purpose: the updater has to accept it and report the version
    // without it.
    server_.route("/latest.json",
                  {200,
                   Json{{"version", "v" + version},
                        {"notes", "Notas de " + version},
                        {"pub_date", "2025-06-01T09:30:00Z"},
                        {"platforms",
                         {{kThisPlatform,
                           {{"url", server_.url("/release.tar.gz")}, {"signature", signature}}}}}}
                       .dump(),
                   "application/json"});
    // The given route supplies the status and the manner of sending; only its body is replaced.
    // The same parameter thus serves stalled, cut or chunked archives.
    archive_route.body = archive;
    server_.route("/release.tar.gz", archive_route);
  }

  // Returns the resource id of the offered update, or 0 when the check failed or offered nothing.
  // An expectation does not stop a helper, so the return below keeps the test from reading a
  // record that is not there.
  Rid checked_rid(Updater& updater, const CheckOptions& options = {}) {
    auto result = updater.check_now(options);
    EXPECT_THAT(result, IsOk());
    if (!result.ok() || !result.value().is_object()) return 0;
    return result.value()["rid"].get<Rid>();
  }

  void expect_bundle_unchanged() { EXPECT_EQ(snapshot(bundle_), installed_); }

  // What is beside the bundle besides itself: a download's folder, while
  // one is kept or in progress.
  [[nodiscard]] std::vector<fs::path> beside_bundle() const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir_.path() / "Applications")) {
      // Anything but the bundle counts, hidden names too, so a stray folder is found whatever it
      // is called.
      if (e.path() != bundle_) found.push_back(e.path());
    }
    return found;
  }

  // The installed bundle again, after a test installed over it.
  void reinstall_old_bundle() {
    // Removing the old tree first keeps files of an installed release from mixing with the rebuilt
    // bundle, which would make the comparison with the snapshot fail.
    fs::remove_all(bundle_);
    make_installed_bundle(dir_.path() / "Applications");
  }

  TempDir dir_;
  // The order matters from here on: the server is built from this certificate, and the key lies in
  // the temporary folder declared above.
  Identity ca_ = make_identity("updater test CA", nullptr);
  HttpsServer server_{ca_};
  MinisignKey key_{dir_.path() / "keys"};
  fs::path executable_, bundle_;
  std::map<std::string, std::string> installed_;
  const std::string release_ = make_tar_gz(release_entries("0.2.0"));
  // A release large enough to arrive in many pieces: its resource does not
  // compress.
  const std::string large_release_ = [] {
    std::vector<TarEntry> entries = release_entries("0.2.0");
    // The fixed seed gives the same bytes in each run, so the archive's size and the offsets taken
    // from it do not vary.
    std::mt19937 source(7);
    // 384 KiB are 393216 bytes. Random bytes hardly shrink under gzip, so the archive is at least
    // about that large.
    std::string noise(384 * 1024, '\0');
    for (char& c : noise) c = static_cast<char>(source());
    entries.push_back({"Test.app/Contents/Resources/noise.bin", TarEntry::Type::kFile, noise});
    return make_tar_gz(entries);
  }();
};

// Gives the permission bits of the path itself, without following a link. When the path cannot be
// read, the zeroed structure yields 0, which matches none of the modes expected here.
mode_t mode_of(const fs::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  // The mask drops the file type and keeps the permission, set-id and sticky bits.
  return info.st_mode & 07777;
}

TEST_F(UpdaterTest, CheckAnswersTheResultRecordAndSendsTheCallersHeaders) {
  publish("0.2.0", release_);
  Updater updater(settings());
  CheckOptions options;
  options.headers = {{"authorization", "Bearer token"}, {"x-tenant", "t-1"}};
  options.timeout = std::chrono::seconds(20);
  auto result = updater.check_now(options);
  ASSERT_THAT(result, IsOk());
  const Json& record = result.value();
  EXPECT_TRUE(record["rid"].is_number_unsigned());
  EXPECT_EQ(record["currentVersion"], kInstalledVersion);
  // The manifest says "v0.2.0". The record gives the bare version, while rawJson two lines of
  // checks later still holds the text as served.
  EXPECT_EQ(record["version"], "0.2.0");
  EXPECT_EQ(record["date"], "2025-06-01T09:30:00Z");
  EXPECT_EQ(record["body"], "Notas de 0.2.0");
  EXPECT_EQ(record["rawJson"]["version"], "v0.2.0");
  // The count closes the list: a seventh field would be a change that the page has not agreed to.
  EXPECT_EQ(record.size(), 6u);

  const auto requests = server_.requests("/latest.json");
  ASSERT_EQ(requests.size(), 1u);
  const auto header = [&](const char* name) {
    const auto it = requests[0].find(name);
    return it == requests[0].end() ? std::string("(absent)") : it->second;
  };
  EXPECT_EQ(header("authorization"), "Bearer token");
  EXPECT_EQ(header("x-tenant"), "t-1");
  EXPECT_EQ(header("accept"), "application/json");
  EXPECT_EQ(header("user-agent"), kUserAgent);
  // Headers are kept as a multimap, so a default sent twice would show up here.
  EXPECT_EQ(requests[0].count("accept"), 1u);
}

// The Debian package's copy (its executable marked "deb"): the check still
// tells of the newer version, but nothing is fetched and nothing dpkg owns
// is replaced, whichever operation the page asks for.
TEST_F(UpdaterTest, ACopyThePackageManagerInstalledLeavesUpdatesToIt) {
  UpdaterSettings packaged = settings();
  // Only the bundle type changes; the program still lies in a bundle that could be replaced, so
  // the refusal rests on this field alone.
  packaged.platform.bundle_type = "deb";
  // Offered under the generic key, which every bundle type falls back to.
  server_.route(
      "/latest.json",
      {200,
       Json{{"version", "v0.2.0"},
            {"platforms",
             {{platform_keys(packaged.platform).back(),
               {{"url", server_.url("/release.tar.gz")}, {"signature", key_.sign(release_)}}}}}}
           .dump(),
       "application/json"});
  server_.route("/release.tar.gz", {200, release_});
  Updater updater(packaged);
  const Rid rid = checked_rid(updater);
  ASSERT_NE(rid, 0u) << "the check offers the newer version";

  // Each operation is wrapped without its arguments, so the loop can demand the same code and
  // sentence from all three.
  const std::vector<std::pair<const char*, std::function<Result<Json>()>>> operations = {
      {"download", [&] { return updater.download_now(rid, {}, {}); }},
      {"install", [&] { return updater.install_now(rid); }},
      {"download_and_install", [&] { return updater.download_and_install_now(rid, {}, {}); }},
  };
  // The same id is used for all of them: a refusal does not have to consume the pending update.
  for (const auto& [name, operation] : operations) {
    SCOPED_TRACE(name);
    EXPECT_THAT(operation(), HasCode("update_managed_by_package", kManagedByPackage));
  }
  // An empty log proves that the refusal comes before the download and not after it.
  EXPECT_TRUE(server_.requests("/release.tar.gz").empty()) << "the archive was fetched";
  EXPECT_TRUE(beside_bundle().empty());
  expect_bundle_unchanged();
}

TEST_F(UpdaterTest, TheCallersAcceptHeaderReplacesTheDefault) {
  publish("0.2.0", release_);
  Updater updater(settings());
  CheckOptions options;
  options.headers = {{"accept", "application/octet-stream"}};
  ASSERT_THAT(updater.check_now(options), IsOk());
  const auto requests = server_.requests("/latest.json");
  ASSERT_EQ(requests.size(), 1u);
  // One header, not two: the caller's value takes the default's place and is not added beside it.
  EXPECT_EQ(requests[0].count("accept"), 1u);
  EXPECT_EQ(requests[0].find("accept")->second, "application/octet-stream");
}

// One row of the table below. It describes what up to two endpoints serve, which of three results
// the check must give, and whether the second endpoint may be asked at all.
struct EndpointCase {
  const char* name;
  Route first;
  std::optional<Route> second;       // a second endpoint, when there is one
  std::optional<std::string> error;  // nullopt: the check answers null; "": an update
  bool second_asked;
  const char* code = nullptr;  // the failure's; `error` is its sentence, the page's text
};

TEST_F(UpdaterTest, EndpointOutcomes) {
  const auto manifest = [](const std::string& version, bool with_platform) {
    Json m = {{"version", version}, {"platforms", Json::object()}};
    // The address and the signature are placeholders: a check only reads the manifest and does not
    // fetch the archive it names.
    if (with_platform) m["platforms"][kThisPlatform] = {{"url", "https://x/a"}, {"signature", "s"}};
    return Route{200, m.dump(), "application/json"};
  };
  // Two rules meet here. A 204 or a manifest that is not newer ends the check with null, even
  // without an entry for this platform; an endpoint that fails hands over to the next. With a
  // single endpoint its own fault is reported if its answer could be read, as with "not JSON",
  // while a failing status as the last outcome gives the general sentence.
  const EndpointCase cases[] = {
      {"204 ends the check", {204}, manifest("9.0.0", true), std::nullopt, false},
      {"same version, no platform entry",
       manifest(kInstalledVersion, false),
       {},
       std::nullopt,
       false},
      {"lower version, no platform entry", manifest("v0.1.2", false), {}, std::nullopt, false},
      {"pre-release of the running version",
       manifest(std::string(kInstalledVersion) + "-rc.1", true),
       {},
       std::nullopt,
       false},
      {"another platform only",
       {200, Json{{"version", "0.2.0"},
                  {"platforms", {{"plan9-mips", {{"url", "u"}, {"signature", "s"}}}}}}
                 .dump()},
       {},
       "None of the fallback platforms `[\"" + platform_keys(this_platform())[0] + "\", \"" +
           platform_keys(this_platform())[1] + "\"]` were found in the response `platforms` object",
       false,
       "manifest_platform_missing"},
      {"404 then a manifest", {404}, manifest("0.2.0", true), "", true},
      {"404 only",
       {404},
       {},
       "Could not fetch a valid release JSON from the remote",
       false,
       "no_valid_release"},
      {"not JSON",
       {200, "<html>"},
       {},
       "the updater response is not valid JSON",
       false,
       "manifest_not_json"},
      {"not JSON, then 500",
       {200, "<html>"},
       Route{500},
       "Could not fetch a valid release JSON from the remote",
       true,
       "no_valid_release"},
      {"unparsable pub_date",
       {200, R"({"version":"0.2.0","pub_date":"mañana","url":"u","signature":"s"})"},
       {},
       "the `pub_date` field of the updater response is not an RFC 3339 date-time: mañana",
       false,
       "manifest_field_invalid"},
      {"top-level url and signature",
       {200, R"({"version":"0.2.0","url":"https://x/a","signature":"s"})"},
       {},
       "",
       false},
      {"no url without platforms",
       {200, R"({"version":"0.2.0","signature":"s"})"},
       {},
       "the `url` field was not set on the updater response",
       false,
       "manifest_field_missing"},
  };
  for (const auto& c : cases) {
    server_.route("/first", c.first);
    if (c.second) server_.route("/second", *c.second);
    // The log grows over all the cases, so each case compares the count before and after its own
    // check.
    const size_t second_before = server_.requests("/second").size();
    UpdaterSettings s = settings();
    s.endpoints = {server_.url("/first")};
    if (c.second) s.endpoints.push_back(server_.url("/second"));
    Updater updater(s);
    auto result = updater.check_now({});
    // The three results are kept apart by the optional text: absent for no update, empty for an
    // update, and otherwise the sentence of the failure.
    if (!c.error) {
      ASSERT_THAT(result, IsOk()) << c.name;
      EXPECT_TRUE(result.value().is_null()) << c.name;
    } else if (c.error->empty()) {
      ASSERT_THAT(result, IsOk()) << c.name;
      EXPECT_EQ(result.value()["version"], "0.2.0") << c.name;
    } else {
      EXPECT_THAT(result, HasCode(c.code, *c.error)) << c.name;
    }
    // Shows that the second endpoint is a fallback. After a 204 it stays unasked even though it
    // offers 9.0.0.
    EXPECT_EQ(server_.requests("/second").size() - second_before, c.second_asked ? 1u : 0u)
        << c.name;
  }
}

TEST_F(UpdaterTest, SettingsAndTransportFailures) {
  UpdaterSettings none = settings();
  none.endpoints.clear();
  EXPECT_THAT(Updater(none).check_now({}),
              HasCode("updater_no_endpoints", "Updater does not have any endpoints set."));

  UpdaterSettings plain = settings();
  // The first address is good, yet one insecure address is enough to refuse the settings as a
  // whole.
  plain.endpoints = {server_.url("/latest.json"), "http://127.0.0.1:1/latest.json"};
  Updater insecure(plain);
  // The fault is known as soon as the updater is built, before any check is asked for.
  ASSERT_TRUE(insecure.settings_error());
  EXPECT_THAT(insecure.check_now({}),
              HasCode("updater_endpoint_insecure",
                      "The configured updater endpoint must use a secure protocol like `https`."));

  UpdaterSettings closed = settings();
  closed.endpoints = {"https://127.0.0.1:1/latest.json"};
  // The pattern leaves out the first letter, so it fits both "Connect" and "connect" in the
  // transfer library's wording.
  EXPECT_THAT(Updater(closed).check_now({}), HasCode("download_failed", HasSubstr("onnect")));

  CheckOptions bad_header;
  // The line break inside the value would end this header and begin a second one. The refusal
  // names only the header, not the value that was passed.
  bad_header.headers = {{"x-a", "1\r\nx-injected: 1"}};
  EXPECT_THAT(Updater(settings()).check_now(bad_header),
              HasCode("http_header_invalid", "invalid HTTP header: x-a"));
}

TEST_F(UpdaterTest, AManifestPastTheSizeLimitIsNotReadToItsEnd) {
  const std::string manifest =
      Json{{"version", "0.2.0"}, {"url", "https://x/a"}, {"signature", "s"}}.dump();
  // Spaces after the object leave the JSON valid, so size alone decides. The size asked for must
  // not be below the manifest's own length, as the subtraction is unsigned and would wrap.
  const auto padded = [&](size_t size) {
    return manifest + std::string(size - manifest.size(), ' ');
  };
  Route endless;
  endless.endless = true;
  struct Case {
    const char* name;
    Route route;
    bool accepted;
  };
  // The limit itself is still accepted. One byte more is refused whether the length is announced,
  // which can be judged before reading, or arrives in chunks, where the updater has to count.
  const Case cases[] = {
      {"exactly the limit", {200, padded(kMaxManifestBytes), "application/json"}, true},
      {"one byte over, announced", {200, padded(kMaxManifestBytes + 1), "application/json"}, false},
      {"one byte over, chunked",
       {200, padded(kMaxManifestBytes + 1), "application/json", true},
       false},
      {"without end", endless, false},
  };
  for (const auto& c : cases) {
    server_.route("/latest.json", c.route);
    auto result = Updater(settings()).check_now({});
    if (c.accepted) {
      ASSERT_THAT(result, IsOk()) << c.name;
      EXPECT_EQ(result.value()["version"], "0.2.0") << c.name;
    } else {
      EXPECT_THAT(result, HasCode("manifest_too_large", kManifestTooLarge)) << c.name;
    }
  }
  // The endless answer was cut off, not read until the server gave up.
  EXPECT_LT(server_.streamed(), testing::kEndlessBound);
}

TEST_F(UpdaterTest, RefusesCertificatesItDoesNotTrust) {
  publish("0.2.0", release_);
  const Identity stranger = make_identity("another CA", nullptr);
  HttpsServer untrusted(stranger);
  // This certificate comes from the trusted CA but names another host, so only the comparison of
  // names can refuse it.
  HttpsServer wrong_name(ca_, "DNS:updates.example");
  untrusted.route("/latest.json", {200, "{}"});
  wrong_name.route("/latest.json", {200, "{}"});

  UpdaterSettings system_store = settings();
  // With no CA file the updater relies on the system's store alone. The published server is
  // otherwise in order.
  system_store.ca_file.clear();  // the system's store does not know the test CA
  EXPECT_THAT(Updater(system_store).check_now({}), HasCode("download_failed"));

  for (const HttpsServer* server : {&untrusted, &wrong_name}) {
    UpdaterSettings s = settings();
    s.endpoints = {server->url("/latest.json")};
    // The wording depends on the TLS library in use, so either of two fragments is accepted.
    EXPECT_THAT(Updater(s).check_now({}),
                HasCode("download_failed", AnyOf(HasSubstr("certificate"), HasSubstr("SSL"))));
  }
  // The same updater settings succeed against the proper server, so the refusals above are due to
  // the certificates.
  EXPECT_THAT(Updater(settings()).check_now({}), IsOk());
}

// Collects download events; checks their order as it goes.
struct Events {
  std::vector<Json> all;
  // Tests pass this object through std::ref. A std::function copies what it is given, and the
  // events would otherwise be collected in a copy that the test never sees.
  void operator()(const Json& e) { all.push_back(e); }
  [[nodiscard]] std::vector<std::string> names() const {
    std::vector<std::string> n;
    for (const auto& e : all) n.push_back(e["event"]);
    return n;
  }
  // Adds up the sizes of the pieces. After a complete download the sum has to be the archive's
  // size, with no piece lost or reported twice.
  [[nodiscard]] size_t progress_total() const {
    size_t total = 0;
    for (const auto& e : all)
      if (e["event"] == "Progress") total += e["data"]["chunkLength"].get<size_t>();
    return total;
  }
};

// Checks the shape of a complete download: Started once, one or more Progress events, Finished
// once, and pieces that add up to the size. The length is passed as JSON because it is null when
// the server announced none.
void expect_event_sequence(const Events& events, size_t size, const Json& content_length) {
  ASSERT_GE(events.all.size(), 3u);
  EXPECT_EQ(events.all.front(),
            (Json{{"event", "Started"}, {"data", {{"contentLength", content_length}}}}));
  EXPECT_EQ(events.all.back(), (Json{{"event", "Finished"}}));
  // Writing the bound as i + 1 leaves out the last event without subtracting from an unsigned
  // size.
  for (size_t i = 1; i + 1 < events.all.size(); ++i) {
    EXPECT_EQ(events.all[i]["event"], "Progress") << i;
    EXPECT_GT(events.all[i]["data"]["chunkLength"].get<size_t>(), 0u) << i;
  }
  EXPECT_EQ(events.progress_total(), size);
}

TEST_F(UpdaterTest, InstallsASignedReleaseOverTheRunningBundle) {
  publish("0.2.0", release_);
  Updater updater(settings());
  const Rid rid = checked_rid(updater);
  Events events;
  DownloadOptions options;
  options.headers = {{"authorization", "Bearer token"}};
  options.stall_limit = std::chrono::seconds(120);
  auto installed = updater.download_and_install_now(rid, options, std::ref(events));
  ASSERT_THAT(installed, IsOk());
  EXPECT_TRUE(installed.value().is_null());
  // The size appears twice: as what the pieces must add up to and as what the server announced.
  expect_event_sequence(events, release_.size(), release_.size());

  EXPECT_EQ(read_file(bundle_ / "Contents/MacOS/tavimek-desktop-shell"), "#!/bin/sh\necho 0.2.0\n");
  // The new release lacks this file, so its absence shows that the bundle was exchanged whole and
  // not overwritten file by file.
  EXPECT_FALSE(fs::exists(bundle_ / "Contents/Resources/old-only.txt"));
  const auto requests = server_.requests("/release.tar.gz");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].find("accept")->second, "application/octet-stream");
  EXPECT_EQ(requests[0].find("authorization")->second, "Bearer token");

  // The installation consumed the pending update.
  EXPECT_THAT(updater.download_and_install_now(rid, {}, std::ref(events)),
              HasCode("update_unknown_rid"));
}

TEST_F(UpdaterTest, ABodyWithoutContentLengthStartsWithANullLength) {
  Route chunked;
  chunked.chunked = true;
  const std::string big = make_tar_gz(release_entries(std::string(100000, '9')));
  // The manifest still offers 0.2.0. The version inside the archive differs, and the installation
  // goes through all the same, as the manifest's version is what counts.
  publish("0.2.0", big, chunked);
  Updater updater(settings());
  Events events;
  EXPECT_THAT(updater.download_and_install_now(checked_rid(updater), {}, std::ref(events)), IsOk());
  expect_event_sequence(events, big.size(), nullptr);
}

TEST_F(UpdaterTest, AnEmptyBodySendsOnlyFinished) {
  // The signature is valid for zero bytes, so the download and its verification pass and the
  // refusal comes from reading the archive.
  publish("0.2.0", "");
  Updater updater(settings());
  Events events;
  // A signed empty file is no archive.
  EXPECT_THAT(updater.download_and_install_now(checked_rid(updater), {}, std::ref(events)),
              HasCode("archive_not_gzip_tar"));
  // Started goes out with the first piece of data, and here there is none.
  EXPECT_EQ(events.names(), std::vector<std::string>{"Finished"});
  expect_bundle_unchanged();
}

TEST_F(UpdaterTest, RefusedArchivesLeaveTheInstalledBundleAsItWas) {
  MinisignKey stranger(dir_.path() / "stranger");
  std::string tampered = release_;
  // One flipped bit in the middle keeps the length, so neither the transfer nor the event sizes
  // give the change away.
  tampered[tampered.size() / 2] ^= 0x20;
  std::vector<TarEntry> traversal = release_entries("0.2.0");
  // From the folder where the archive is unpacked, the first ".." undoes Test.app and the second
  // leaves the folder. The entry would land one level above.
  traversal.push_back({"Test.app/../../escaped", TarEntry::Type::kFile, "x"});
  const std::string hostile = make_tar_gz(traversal);

  struct Case {
    const char* name;
    std::string served;
    const MinisignKey* signer;
    const std::string* signed_bytes;
    const char* code;
  };
  const Case cases[] = {
      {"tampered archive", tampered, nullptr, &release_, "signature_mismatch"},
      {"another key", release_, &stranger, nullptr, "signature_key_mismatch"},
      {"traversal, properly signed", hostile, nullptr, nullptr, "archive_unsafe_entry"},
  };
  for (const auto& c : cases) {
    // In the first row the signature belongs to the untouched release, in the second the signer is
    // a stranger, and in the third everything is signed correctly and only the content of the
    // archive is bad.
    publish("0.2.0", c.served, {}, c.signer, c.signed_bytes);
    Updater updater(settings());
    Events events;
    EXPECT_THAT(updater.download_and_install_now(checked_rid(updater), {}, std::ref(events)),
                HasCode(c.code))
        << c.name;
    // The download itself completed in each case. The page sees Finished first and then the
    // failure as the operation's answer.
    EXPECT_EQ(events.names().back(), "Finished") << c.name;
    expect_bundle_unchanged();
    EXPECT_FALSE(fs::exists(dir_.path() / "escaped"));
    // One entry, the bundle: neither the download's folder nor a half-unpacked release stays
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path() / "Applications"), {}), 1) << c.name;
  }
}

TEST_F(UpdaterTest, AFailedDownloadNamesTheStatus) {
  publish("0.2.0", release_, Route{404});
  Updater updater(settings());
  Events events;
  EXPECT_THAT(updater.download_and_install_now(checked_rid(updater), {}, std::ref(events)),
              HasCode("download_status", "Download request failed with status: 404 Not Found"));
  // The status is known before the body, so a refused request never reports a start.
  EXPECT_TRUE(events.all.empty());
  expect_bundle_unchanged();
}

// The check's limit bounds its whole exchange; a download's bounds a
// stall, and a server that never answers is one from the start.
TEST_F(UpdaterTest, TheCallersTimeLimitEndsAStalledExchange) {
  Route stalled;
  stalled.stall = true;
  // The manifest at the usual address is not used in the first half: the settings point to the
  // stalled one below.
  publish("0.2.0", release_);
  UpdaterSettings s = settings();
  s.endpoints = {server_.url("/stalled-manifest")};
  server_.route("/stalled-manifest", stalled);
  CheckOptions check;
  check.timeout = std::chrono::milliseconds(300);
  EXPECT_THAT(Updater(s).check_now(check), HasCode("download_failed", HasSubstr("timed out")));

  // Publishing again replaces the archive's route only in its behaviour: the manifest answers at
  // once, so the check passes and the limit is met in the download.
  publish("0.2.0", release_, stalled);
  Updater updater(settings());
  DownloadOptions download;
  download.stall_limit = std::chrono::milliseconds(300);
  Events events;
  EXPECT_THAT(updater.download_and_install_now(checked_rid(updater), download, std::ref(events)),
              HasCode("download_stalled", "no data received for 300 ms"));
  EXPECT_TRUE(events.all.empty());
  // The answer never began, and no folder is left for it either.
  EXPECT_TRUE(beside_bundle().empty());
  expect_bundle_unchanged();
}

// A slow link that keeps delivering finishes however long the whole takes;
// one that stops delivering midway fails once the limit passes without a
// byte, and leaves nothing.
TEST_F(UpdaterTest, TheDownloadsLimitBoundsAStallNotTheWholeTransfer) {
  DownloadOptions download;
  // The limit lies between the two times that matter below: five times the 60 ms gap between
  // pieces, and less than a quarter of the whole transfer.
  download.stall_limit = std::chrono::milliseconds(300);

  Route slow;  // about 24 pieces, 60 ms apart: some 1.4 s in all
  slow.trickle_every = std::chrono::milliseconds(60);
  slow.trickle_bytes = 16384;
  publish("0.2.0", large_release_, slow);
  {
    Updater updater(settings());
    Events events;
    EXPECT_THAT(updater.download_and_install_now(checked_rid(updater), download, std::ref(events)),
                IsOk());
    expect_event_sequence(events, large_release_.size(), large_release_.size());
    EXPECT_EQ(read_file(bundle_ / "Contents/Resources/notes.txt"), "release 0.2.0");
  }

  reinstall_old_bundle();
  Route stops;
  // Half the body arrives and then nothing, with the connection left open, so only the limit on
  // silence can end the download.
  stops.hold_after = large_release_.size() / 2;
  publish("0.2.0", large_release_, stops);
  Updater updater(settings());
  Events events;
  EXPECT_THAT(updater.download_now(checked_rid(updater), download, std::ref(events)),
              HasCode("download_stalled"));
  // Events prove that the transfer had begun, which sets this case apart from a server that never
  // answers.
  ASSERT_FALSE(events.all.empty());
  EXPECT_NE(events.names().back(), "Finished");
  EXPECT_TRUE(beside_bundle().empty());
  // The hold is lifted only now, after the checks, so the failure above came while the server was
  // still holding the body.
  server_.release_held();
  expect_bundle_unchanged();
}

TEST_F(UpdaterTest, DownloadAndInstallWorkAsTwoHalves) {
  publish("0.2.0", release_);
  Updater updater(settings());
  const Rid rid = checked_rid(updater);
  // Installing too early is refused without losing the pending update: the same id is used for the
  // download next.
  EXPECT_THAT(
      updater.install_now(rid),
      HasCode("update_not_downloaded",
              "the update with resource id " + std::to_string(rid) + " has not been downloaded"));
  Events events;
  ASSERT_THAT(updater.download_now(rid, {}, std::ref(events)), IsOk());
  expect_bundle_unchanged();  // downloading alone installs nothing
  ASSERT_THAT(updater.install_now(rid), IsOk());
  EXPECT_EQ(read_file(bundle_ / "Contents/Resources/notes.txt"), "release 0.2.0");
  // A second installation finds no such id, a different answer from the one before the download. A
  // finished installation uses the update up.
  EXPECT_THAT(updater.install_now(rid),
              HasCode("update_unknown_rid", "no pending update has the resource id " +
                                                std::to_string(rid) + ": check for updates first"));
}

TEST_F(UpdaterTest, TheDownloadIsWrittenToAPrivateFileBesideTheBundleAsItArrives) {
  publish("0.2.0", large_release_);
  Updater updater(settings());
  const Rid rid = checked_rid(updater);
  size_t written = 0;
  size_t seen = 0;
  // Looks at the disk from inside the event callback, where the download is still running. The
  // stop on an unexpected folder count only leaves this callback, not the test.
  const auto watch = [&](const Json& e) {
    if (e["event"] != "Progress") return;
    const auto folders = beside_bundle();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_TRUE(folders[0].filename().string().starts_with(".Test.app.download-")) << folders[0];
    // Only the owner may enter the folder or read the file, so other users of the machine cannot
    // look at or alter the download.
    EXPECT_EQ(mode_of(folders[0]), 0700u);
    const fs::path file = folders[0] / "update.tar.gz";
    EXPECT_EQ(mode_of(file), 0600u);
    // Each piece reaches the file after its event: the file holds the
    // pieces before it, not the archive whole.
    EXPECT_EQ(fs::file_size(file), written);
    // Added after the comparison, so the total stands for the earlier pieces. With pieces of 100
    // and 50 bytes the file would be 0 bytes at the first event and 100 at the second.
    written += e["data"]["chunkLength"].get<size_t>();
    ++seen;
  };
  ASSERT_THAT(updater.download_now(rid, {}, watch), IsOk());
  // With a single piece, the comparisons above would say nothing about writing in steps.
  EXPECT_GT(seen, 1u);

  // Kept, verified, for install; a second download replaces it.
  auto kept = beside_bundle();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(read_file(kept[0] / "update.tar.gz"), large_release_);
  ASSERT_THAT(updater.download_now(rid, {}, [](const Json&) {}), IsOk());
  const auto replaced = beside_bundle();
  ASSERT_EQ(replaced.size(), 1u);
  // The second download gets a folder with a new name, and the first is gone. The old file was not
  // reused.
  EXPECT_NE(replaced[0], kept[0]);

  ASSERT_THAT(updater.install_now(rid), IsOk());
  EXPECT_EQ(read_file(bundle_ / "Contents/Resources/notes.txt"), "release 0.2.0");
  EXPECT_TRUE(beside_bundle().empty());
}

TEST_F(UpdaterTest, AKeptDownloadGoesAwayWithTheUpdater) {
  publish("0.2.0", large_release_);
  {
    Updater updater(settings());
    ASSERT_THAT(updater.download_now(checked_rid(updater), {}, [](const Json&) {}), IsOk());
    // Seeing the folder here gives the empty listing after the block its meaning.
    ASSERT_EQ(beside_bundle().size(), 1u);
  }
  EXPECT_TRUE(beside_bundle().empty());
  expect_bundle_unchanged();
}

TEST_F(UpdaterTest, BothSignatureKindsAreCheckedOnTheStreamedFile) {
  std::string tampered = large_release_;
  tampered[tampered.size() / 2] ^= 0x20;
  struct Case {
    const char* name;
    bool legacy;
    const std::string* served;
    const char* code;  // nullptr: installed
  };
  // Pre-hashed signatures can be checked while the data streams in, legacy ones need the whole
  // data. Both must end with the same codes and events.
  const Case cases[] = {
      {"pre-hashed", false, &large_release_, nullptr},
      {"legacy", true, &large_release_, nullptr},
      {"pre-hashed, tampered", false, &tampered, "signature_mismatch"},
      {"legacy, tampered", true, &tampered, "signature_mismatch"},
  };
  for (const auto& c : cases) {
    reinstall_old_bundle();
    // The signature covers the intact release in every case, whatever is served.
    publish("0.2.0", *c.served, {}, nullptr, &large_release_, c.legacy);
    Updater updater(settings());
    Events events;
    auto result = updater.download_and_install_now(checked_rid(updater), {}, std::ref(events));
    // Checked before the outcome, because a tampered archive is still downloaded to its end.
    expect_event_sequence(events, c.served->size(), c.served->size());
    if (c.code == nullptr) {
      EXPECT_THAT(result, IsOk()) << c.name;
      EXPECT_EQ(read_file(bundle_ / "Contents/Resources/notes.txt"), "release 0.2.0") << c.name;
    } else {
      EXPECT_THAT(result, HasCode(c.code, "the update archive does not match its signature"))
          << c.name;
      expect_bundle_unchanged();
    }
    EXPECT_TRUE(beside_bundle().empty()) << c.name;
  }
}

TEST_F(UpdaterTest, ADownloadCutOffMidwayLeavesNothingBehind) {
  Route cut;
  // Unlike a held body, this connection ends halfway. The updater sees a broken transfer at once
  // and reports it as failed and not as stalled.
  cut.cut_after = large_release_.size() / 2;
  publish("0.2.0", large_release_, cut);
  Updater updater(settings());
  const Rid rid = checked_rid(updater);
  Events events;
  EXPECT_THAT(updater.download_and_install_now(rid, {}, std::ref(events)),
              HasCode("download_failed"));
  ASSERT_FALSE(events.all.empty());
  EXPECT_NE(events.names().back(), "Finished");
  EXPECT_TRUE(beside_bundle().empty());
  expect_bundle_unchanged();

  // Kept for later, it is not kept at all.
  EXPECT_THAT(updater.download_now(rid, {}, [](const Json&) {}), HasCode("download_failed"));
  // The id is still known, since a failed download leaves the update pending, but the partial file
  // does not count as downloaded.
  EXPECT_THAT(updater.install_now(rid), HasCode("update_not_downloaded"));
  EXPECT_TRUE(beside_bundle().empty());
}

TEST_F(UpdaterTest, ADiskThatRefusesTheWriteFailsTheDownloadAndLeavesNothing) {
  publish("0.2.0", large_release_);
  // In a child whose files may not grow past 64 KiB.
  const std::string text = answer_from_child([&]() -> std::string {
    // Left alone, this signal would kill the child at the first write over the limit.
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    // The soft and the hard limit are both 65536 bytes, far below the archive's size, so the
    // failure comes midway through writing.
    const rlimit limit{64 * 1024, 64 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Updater updater(settings());
    auto checked = updater.check_now({});
    if (!checked.ok() || !checked.value().is_object()) return "check failed";
    auto result =
        updater.download_and_install_now(checked.value()["rid"].get<Rid>(), {}, [](const Json&) {});
    return result.ok() ? "ok" : result.error().message();
  });
  // The system's own text for the error is looked up, as its wording varies between platforms.
  EXPECT_EQ(text, "download_save_failed: the update could not be saved: " +
                      std::make_error_code(std::errc::file_too_large).message());
  EXPECT_TRUE(beside_bundle().empty());
  expect_bundle_unchanged();
}

TEST_F(UpdaterTest, AFolderThatRefusesTheDownloadSendsItToTheTemporaryFolder) {
  publish("0.2.0", large_release_);
  // The outer folder is opened for reading and entering, because the other user has to reach the
  // bundle and the certificate in it.
  fs::permissions(dir_.path(), fs::perms(0755));
  // Nobody may create entries here now. The test runs as an ordinary user, since root would pass
  // over these bits.
  fs::permissions(dir_.path() / "Applications", fs::perms(0555));
  const std::string outcome = as_ordinary_user([&]() -> std::string {
    // This user's download folders in the temporary folder that hold a file.
    const auto downloads = [] {
      // The temporary folder is shared, so a folder counts only with the right prefix, this user
      // as its owner and an update file inside.
      std::set<fs::path> found;
      for (const auto& e : fs::directory_iterator(fs::temp_directory_path())) {
        struct stat info {};
        if (e.path().filename().string().starts_with("tavimek-download-") &&
            ::lstat(e.path().c_str(), &info) == 0 && info.st_uid == ::getuid() &&
            fs::exists(e.path() / "update.tar.gz")) {
          found.insert(e.path());
        }
      }
      return found;
    };
    // Declared outside the block, so that the paths can be looked up again after the updater is
    // gone.
    std::set<fs::path> seen;
    {
      Updater updater(settings());
      auto checked = updater.check_now({});
      if (!checked.ok() || !checked.value().is_object()) return "check failed";
      auto downloaded =
          updater.download_now(checked.value()["rid"].get<Rid>(), {}, [&](const Json& e) {
            // Collected at the first Progress event, while the download is sure to exist.
            if (e["event"] == "Progress" && seen.empty()) seen = downloads();
          });
      if (!downloaded.ok()) return downloaded.error().message();
      if (seen.empty()) return "no download folder in the temporary folder";
      for (const auto& folder : seen) {
        if (mode_of(folder) != 0700 || mode_of(folder / "update.tar.gz") != 0600) {
          return "not private: " + folder.string();
        }
      }
    }
    // The updater was destroyed at the end of the block, so a folder found now would have outlived
    // it.
    for (const auto& folder : seen) {
      if (fs::exists(folder)) return "left behind: " + folder.string();
    }
    return "ok";
  });
  // The write permission comes back before the results are judged, so that the temporary folder
  // can be removed however they turn out.
  fs::permissions(dir_.path() / "Applications", fs::perms(0755));
  EXPECT_EQ(outcome, "ok");
  EXPECT_TRUE(beside_bundle().empty());
  expect_bundle_unchanged();
}

TEST_F(UpdaterTest, CancellingADownloadInFlightRemovesItsFile) {
  // The server holds the body halfway, so the cancel comes first for sure.
  Route held;
  held.hold_after = large_release_.size() / 2;
  publish("0.2.0", large_release_, held);
  // Carries the news of the first piece from the worker's callback to the test.
  std::promise<void> first_piece;
  auto arrived = first_piece.get_future();
  // Setting a promise twice throws, so only the first Progress event may do it. These variables
  // stand outside the block because the callbacks refer to them until the updater is destroyed.
  bool told = false;
  bool finished = false;
  {
    Updater updater(settings());
    updater.download(
        checked_rid(updater), {},
        [&](const Json& e) {
          if (e["event"] == "Progress" && !told) {
            told = true;
            first_piece.set_value();
          }
        },
        [&](Result<Json>) { finished = true; });
    // Waiting for a piece makes sure that a file exists when the updater is destroyed; otherwise
    // the test might cancel before anything was written.
    arrived.wait();
    EXPECT_EQ(beside_bundle().size(), 1u);  // the partial file
  }                                         // destroying the updater cancels the download
  // A cancelled download gives no answer at all, not even a failure, as its owner is already going
  // away.
  EXPECT_FALSE(finished);
  EXPECT_TRUE(beside_bundle().empty());
  server_.release_held();
  expect_bundle_unchanged();
}

// The owner's thread, as a queue of posted functions it runs in turn.
class PostedQueue {
 public:
  // The returned function refers to this queue, so the queue has to be declared before the updater
  // that uses it and so be destroyed after it.
  Updater::Post post() {
    return [this](std::function<void()> f) {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(f));
      ready_.notify_one();
    };
  }
  // Runs posted functions until `done` is true.
  void run_until(const bool& done) {
    // The flag is read without the lock. That works because it is set by the posted functions,
    // which run on this same thread.
    while (!done) {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [&] { return !queue_.empty(); });
      auto f = std::move(queue_.front());
      queue_.pop_front();
      // The lock is released before the function runs, so that workers can go on posting and the
      // function itself may post.
      lock.unlock();
      ++ran_on_owner_;
      f();
    }
  }
  int ran_on_owner_ = 0;

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
};

TEST_F(UpdaterTest, WorkersDeliverEventsThenTheResultThroughPost) {
  publish("0.2.0", release_);
  PostedQueue owner;
  Updater updater(settings(), owner.post());
  // The test's own thread plays the owner. The callbacks compare against it to show that none of
  // them runs on a worker.
  const auto owner_thread = std::this_thread::get_id();

  bool checked = false;
  Json record;
  updater.check({}, [&](Result<Json> r) {
    EXPECT_EQ(std::this_thread::get_id(), owner_thread);
    ASSERT_THAT(r, IsOk());
    record = r.value();
    checked = true;
  });
  // Returns once the callback has run; the record it filled in is then there for the installation.
  owner.run_until(checked);

  bool installed = false;
  std::vector<std::string> order;
  updater.download_and_install(
      record["rid"].get<Rid>(), {},
      [&](const Json& e) {
        EXPECT_EQ(std::this_thread::get_id(), owner_thread);
        order.push_back(e["event"]);
      },
      [&](Result<Json> r) {
        EXPECT_THAT(r, IsOk());
        order.push_back("done");
        installed = true;
      });
  owner.run_until(installed);
  // At least Started, one Progress, Finished and the final answer. The answer has to come last, so
  // that the page has the whole progress before the result.
  ASSERT_GE(order.size(), 4u);
  EXPECT_EQ(order.front(), "Started");
  EXPECT_EQ(order[order.size() - 2], "Finished");
  EXPECT_EQ(order.back(), "done");
  EXPECT_EQ(read_file(bundle_ / "Contents/Resources/notes.txt"), "release 0.2.0");
}

TEST_F(UpdaterTest, DestroyingTheUpdaterStopsATransferInFlight) {
  Route stalled;
  stalled.stall = true;
  UpdaterSettings s = settings();
  s.endpoints = {server_.url("/stalled-manifest")};
  server_.route("/stalled-manifest", stalled);
  bool called = false;
  {
    // This owner throws away whatever is posted to it, as one that no longer runs its loop would.
    Updater updater(s, [](std::function<void()>) {});
    updater.check({}, [&](Result<Json>) { called = true; });
    // Gives the worker time to open its request, so that the destructor meets a transfer in
    // flight.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }  // returns without waiting for the stalled server
  EXPECT_FALSE(called);
}

// --- what is installed is what was verified --------------------------------

// The kept file is changed between download and install: rewritten in
// place (its descriptor then reads the new bytes) or replaced under its
// name by another file. Only the verified bytes may be installed, on the
// administrator's route too.
TEST_F(UpdaterTest, InstallUnpacksOnlyTheBytesItVerified) {
  // This archive is well formed and only lacks a signature, so nothing but the verification stands
  // in the way of installing it. Its version text would show in the bundle if it slipped through.
  const std::string unsigned_release = make_tar_gz(release_entries("6.6.6"));
  struct Case {
    const char* name;
    bool replace_by_rename;
    bool administrator_route;
    const char* code;  // nullptr: the verified release is installed
  };
  // Rewriting in place reaches the file that the updater checked, so the second verification has
  // to catch it. A rename only changes what the name points to, and the verified file is installed
  // all the same.
  const Case cases[] = {
      {"rewritten in place", false, false, "signature_mismatch"},
      {"rewritten in place, administrator's route", false, true, "signature_mismatch"},
      {"replaced under its name", true, false, nullptr},
  };
  for (const auto& c : cases) {
    reinstall_old_bundle();
    publish("0.2.0", large_release_);
    bool elevated = false;
    InstallSeams seams;
    if (c.administrator_route) {
      // A refused rename is what leads the installation to the administrator's route.
      seams.rename = [](const fs::path&, const fs::path&) {
        return std::make_error_code(std::errc::permission_denied);
      };
      // Stands in for the request for administrator rights: it only notes that it was called and
      // reports success, so a wrong call would not go unnoticed.
      seams.elevate = [&](const fs::path&, const fs::path&) {
        elevated = true;
        return Result<void>{};
      };
    }
    Updater updater(settings(), {}, seams);
    const Rid rid = checked_rid(updater);
    ASSERT_THAT(updater.download_now(rid, {}, [](const Json&) {}), IsOk()) << c.name;
    const auto kept = beside_bundle();
    ASSERT_EQ(kept.size(), 1u) << c.name;
    const fs::path file = kept[0] / "update.tar.gz";
    if (c.replace_by_rename) {
      testing::write_file(kept[0] / "other", unsigned_release);
      // The rename puts another file under the old name, while the first one lives on for whoever
      // has it open.
      fs::rename(kept[0] / "other", file);
    } else {
      testing::write_file(file, unsigned_release);  // same file, truncated and rewritten
    }

    const auto result = updater.install_now(rid);
    if (c.code == nullptr) {
      EXPECT_THAT(result, IsOk()) << c.name;
      EXPECT_EQ(read_file(bundle_ / "Contents/Resources/notes.txt"), "release 0.2.0") << c.name;
    } else {
      EXPECT_THAT(result, HasCode(c.code, "the update archive does not match its signature"))
          << c.name;
      expect_bundle_unchanged();
      // The bytes are checked before rights are asked for, so the user is never prompted for an
      // archive that will be refused.
      EXPECT_FALSE(elevated) << c.name;
      // A refused installation keeps the download, and no partly unpacked release lies next to it.
      EXPECT_EQ(beside_bundle().size(), 1u) << c.name << ": only the kept download";
    }
  }
}

// In one call the file is as exposed between its last byte and its
// unpacking: rewritten when the download has finished (and its pieces
// were verified), it is not installed.
TEST_F(UpdaterTest, DownloadAndInstallUnpacksOnlyTheBytesItVerified) {
  const std::string unsigned_release = make_tar_gz(release_entries("6.6.6"));
  publish("0.2.0", large_release_);
  Updater updater(settings());
  const auto rewrite_when_finished = [&](const Json& e) {
    // Finished is the last event, sent when the pieces have all been received, so the rewriting
    // falls between the download and the unpacking.
    if (e["event"] != "Finished") return;
    const auto kept = beside_bundle();
    ASSERT_EQ(kept.size(), 1u);
    testing::write_file(kept[0] / "update.tar.gz", unsigned_release);
  };
  EXPECT_THAT(updater.download_and_install_now(checked_rid(updater), {}, rewrite_when_finished),
              HasCode("signature_mismatch"));
  expect_bundle_unchanged();
  // In the combined operation the file belongs to that one call and goes with its failure, unlike
  // a download kept for a separate installation.
  EXPECT_TRUE(beside_bundle().empty());
}

// --- the archive's size limit --------------------------------------------------

TEST_F(UpdaterTest, AnArchiveOverTheSizeLimitIsRefusedAndLeavesNothing) {
  Route stated;  // with its Content-Length
  Route unannounced;
  unannounced.chunked = true;
  const std::uint64_t size = large_release_.size();
  struct Case {
    const char* name;
    const Route* route;
    std::uint64_t limit;
    bool accepted;
    bool any_event;
  };
  // A stated length over the limit is refused before the first event. Without one the pieces have
  // to be counted, so events go out before the refusal. Both accept a size equal to the limit.
  const Case cases[] = {
      {"stated length over the limit", &stated, size - 1, false, false},
      {"unannounced length over the limit", &unannounced, size - 1, false, true},
      {"stated length at the limit", &stated, size, true, true},
      {"unannounced length at the limit", &unannounced, size, true, true},
  };
  for (const auto& c : cases) {
    publish("0.2.0", large_release_, *c.route);
    UpdaterSettings s = settings();
    s.max_archive_bytes = c.limit;
    Updater updater(s);
    Events events;
    // The largest size that the file was seen to have at an event. It has to stay within the
    // limit, so data beyond it is refused before it is written.
    size_t most_written = 0;
    const auto watch = [&](const Json& e) {
      events(e);
      for (const auto& folder : beside_bundle()) {
        most_written = std::max<size_t>(most_written, fs::file_size(folder / "update.tar.gz"));
      }
    };
    const auto result = updater.download_now(checked_rid(updater), {}, watch);
    if (c.accepted) {
      EXPECT_THAT(result, IsOk()) << c.name;
      // The kept download of an accepted case is removed when this round's updater goes out of
      // scope, so the next round begins with an empty folder.
      continue;
    }
    EXPECT_THAT(result, HasCode("archive_too_large", "the update archive is larger than " +
                                                         std::to_string(c.limit) + " bytes"))
        << c.name;
    EXPECT_EQ(!events.all.empty(), c.any_event) << c.name;
    if (!events.all.empty()) {
      EXPECT_NE(events.names().back(), "Finished") << c.name;
    }
    EXPECT_LE(most_written, c.limit) << c.name;
    EXPECT_TRUE(beside_bundle().empty()) << c.name;
  }
  expect_bundle_unchanged();
}

// A server that never stops: the download ends at the limit, not at the
// disk's end.
TEST_F(UpdaterTest, AStreamWithoutEndStopsAtTheLimit) {
  Route endless;
  endless.endless = true;
  publish("0.2.0", release_, endless);
  UpdaterSettings s = settings();
  // This is 1 MiB, or 1048576 bytes, set low so that the limit is reached soon.
  s.max_archive_bytes = 1 << 20;
  Updater updater(s);
  EXPECT_THAT(updater.download_and_install_now(checked_rid(updater), {}, [](const Json&) {}),
              HasCode("archive_too_large"));
  // The server may send somewhat more than the limit, as data waits in buffers along the way, so
  // the bound is looser than the limit itself.
  EXPECT_LT(server_.streamed(), testing::kEndlessBound / 4);
  EXPECT_TRUE(beside_bundle().empty());
  expect_bundle_unchanged();
}

// --- downloads that outlive their process ---------------------------------------

// A download whose process was killed midway leaves its folder; the next
// updater made removes it, and only what this module would have made and
// no one holds any more.
TEST_F(UpdaterTest, ANewUpdaterSweepsDownloadsLeftByAProcessThatDied) {
  Route held;
  held.hold_after = large_release_.size() / 2;
  publish("0.2.0", large_release_, held);
  // The child writes one byte here once its download is under way, so the parent kills it neither
  // too early nor by guessing a delay.
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    // The child makes its own updater after the fork, so that the download and its lock belong to
    // the child alone.
    Updater updater(settings());
    auto checked = updater.check_now({});
    if (checked.ok() && checked.value().is_object()) {
      bool told = false;
      (void)updater.download_now(checked.value()["rid"].get<Rid>(), {}, [&](const Json& e) {
        if (e["event"] == "Progress" && !told) {
          // One byte is enough for the parent, which reads just once.
          told = true;
          (void)!::write(pipe_ends[1], "p", 1);
        }
      });
    }
    ::_exit(1);
  }
  ::close(pipe_ends[1]);
  char byte = 0;
  // If the child ends without writing, the read returns 0 and the test fails at once. That works
  // only because the parent has closed its own writing end.
  ASSERT_EQ(::read(pipe_ends[0], &byte, 1), 1) << "the child's download did not start";
  ::close(pipe_ends[0]);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  server_.release_held();
  const auto left = beside_bundle();
  // The kill ran no destructor, so the folder must still be there for the sweep to find.
  ASSERT_EQ(left.size(), 1u) << "the killed download's folder";

  // What the sweep must leave: other folders that look alike, and a live
  // download (locked by its owner).
  const fs::path apps = dir_.path() / "Applications";
  // Each of these misses one condition of the sweep: an extra file inside, another bundle's name,
  // a suffix of eight characters where six are usual, no leading dot, and a link in place of a
  // folder.
  testing::write_file(apps / ".Test.app.download-aB3xyz/update.tar.gz", "x");
  testing::write_file(apps / ".Test.app.download-aB3xyz/mine.txt", "someone's");
  testing::write_file(apps / ".Other.app.download-Qw12er/update.tar.gz", "another bundle's");
  testing::write_file(apps / ".Test.app.download-toolong7/update.tar.gz", "not its name");
  testing::write_file(apps / "Test.app.download-Zx98cv/update.tar.gz", "not its name");
  fs::create_directories(apps / "linked");
  fs::create_directory_symlink(apps / "linked", apps / ".Test.app.download-Lk00ab");
  testing::write_file(apps / "linked/update.tar.gz", "through a link");
  // Made by the same code as a real download and still held, so only its lock tells it apart from
  // the abandoned folder.
  auto live = StagedDownload::create(apps, "Test.app");
  ASSERT_THAT(live, IsOk());
  std::set<fs::path> expected;
  for (const auto& e : fs::directory_iterator(apps)) {
    // Everything present now is expected to stay, except the one folder of the killed child.
    if (e.path() != bundle_ && e.path() != left[0]) expected.insert(e.path());
  }

  // Building the updater is all it takes; the sweep runs without a check or a download being asked
  // for.
  Updater updater(settings());
  std::set<fs::path> after;
  for (const auto& e : fs::directory_iterator(apps)) {
    if (e.path() != bundle_) after.insert(e.path());
  }
  EXPECT_EQ(after, expected);
  EXPECT_TRUE(fs::exists(live.value()->path()));
  // Had the sweep followed the link, the file behind it would be gone even with the link itself in
  // place.
  EXPECT_TRUE(fs::exists(apps / "linked/update.tar.gz"));
  expect_bundle_unchanged();
}

// Quitting while an installation runs: the quit waits for it (within its
// deadline), transfers and kept downloads do not outlive it, and nothing
// new starts.
TEST_F(UpdaterTest, ShutdownWaitsForAnInstallationThatHasBegun) {
  publish("0.2.0", large_release_);
  // Two promises steer the order: the installation reports through the first that it has begun,
  // and waits on the second until the test lets it go on.
  std::promise<void> entered;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  bool first = true;
  InstallSeams seams;
  seams.rename = [&](const fs::path& from, const fs::path& to) {
    // Only the first rename waits. The later ones must run freely, and a second report through the
    // same promise would throw.
    if (first) {  // the running bundle moved aside: the installation is under way
      first = false;
      entered.set_value();
      released.wait();
    }
    std::error_code ec;
    // The real rename is carried out and its error passed on, so the installation ends as it would
    // without the seam.
    fs::rename(from, to, ec);
    return ec;
  };
  Updater updater(settings(), {}, seams);
  const Rid rid = checked_rid(updater);
  // A second check gives the same release a second id, so one download can be installed while the
  // other is merely kept.
  const Rid other = checked_rid(updater);
  ASSERT_THAT(updater.download_now(rid, {}, [](const Json&) {}), IsOk());
  ASSERT_THAT(updater.download_now(other, {}, [](const Json&) {}), IsOk());
  ASSERT_EQ(beside_bundle().size(), 2u);
  updater.install(rid, [](Result<Json>) {});
  // The installation now stands in its first rename, before the shutdown is tried.
  entered.get_future().wait();

  // A deadline that passes while the installation is held: not finished.
  EXPECT_FALSE(updater.shutdown(std::chrono::steady_clock::now() + std::chrono::milliseconds(50)));
  // The update was downloaded and would be ready. The refusal comes from the shutdown, which stays
  // in force even though its deadline passed.
  EXPECT_THAT(updater.install_now(other), HasCode("updater_shutting_down"));

  // The second shutdown blocks, so it runs on another thread while this one releases the
  // installation.
  auto quit = std::async(std::launch::async, [&] {
    const bool finished =
        updater.shutdown(std::chrono::steady_clock::now() + std::chrono::seconds(60));
    // The file is read as soon as the shutdown returns, so a return before the end of the
    // installation would show the old text.
    return std::pair{finished, read_file(bundle_ / "Contents/Resources/notes.txt")};
  });
  // The wait has to run out: 200 ms in which the shutdown did not return while the rename was
  // held.
  EXPECT_EQ(quit.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
      << "the quit did not wait for the installation";
  release.set_value();
  const auto [finished, notes] = quit.get();
  EXPECT_TRUE(finished);
  EXPECT_EQ(notes, "release 0.2.0") << "the installation ran to its end first";
  // The download of the second id, which was never installed, is gone while the updater still
  // exists, so the shutdown removed it.
  EXPECT_TRUE(beside_bundle().empty()) << "kept downloads go with the quit";
}

}  // namespace
}  // namespace tavimek::updater
