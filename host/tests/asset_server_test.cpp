/*
 * Runs asset lookup, path normalisation and content types against expectations kept in contract
 * files, plus a few cases built by hand. The lookup cases are read before any test runs and turned
 * into test parameters; each builds an in-memory table, passes it with a URL to serve_asset and
 * compares the response. Normalisation cases come from the same file as the lookups, while content
 * types have a contract of their own. The log test passes its lines through a global pointer,
 * which has to be set before the requests and cleared after them.
 */
#include "assets/asset_server.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "assets/content_type.h"
#include "assets/request_path.h"
#include "testing/owned_asset_table.h"

namespace tavimek::assets {
namespace {

using Json = nlohmann::json;

// The lookup cases the host and the page-side servers share
// (contract/asset-lookup-cases.json): made-up sites, each asset's body its
// own key, and for each request URL the asset that answers or status 500.
struct ServeCase {
  // Becomes part of the gtest name, so it has to be unique and made of letters, digits and
  // underscores.
  std::string name;  // site and case, for the test's name
  std::map<std::string, std::string> site;
  std::string url;
  // -1 is no response status: load_cases uses it to mark a case file it could not read.
  int status = 200;
  std::string served_key;  // empty for an error
  std::string content_type;
};

void PrintTo(const ServeCase& c, std::ostream* out) { *out << c.name << " (" << c.url << ")"; }

// Never throws: a missing or malformed file is one failing case.
std::vector<ServeCase> load_cases() {
  std::ifstream in(TAVIMEK_ASSET_LOOKUP_CASES);
  // With exceptions turned off, bad JSON, or the empty input of a file that did not open, gives a
  // discarded value, which is tested below.
  const Json file = Json::parse(in, nullptr, false);
  std::vector<ServeCase> cases;
  if (file.is_discarded() || !file.contains("sites")) {
    return {{.name = "CaseFileUnreadable", .url = TAVIMEK_ASSET_LOOKUP_CASES, .status = -1}};
  }
  for (const Json& site : file["sites"]) {
    std::map<std::string, std::string> assets;
    for (const Json& key : site["assets"]) assets[key] = key;
    for (const Json& c : site["cases"]) {
      // A case that leaves out "status" expects 200, and one that leaves out "asset" expects an
      // empty served key, so an error case needs only its status and content type.
      cases.push_back({.name = site["name"].get<std::string>() + "_" + c["name"].get<std::string>(),
                       .site = assets,
                       .url = c["url"],
                       .status = c.value("status", 200),
                       .served_key = c.value("asset", ""),
                       .content_type = c["contentType"]});
    }
  }
  return cases;
}

class ServeAssetTest : public ::testing::TestWithParam<ServeCase> {};

TEST_P(ServeAssetTest, AnswersAsTheSharedCasesSay) {
  const ServeCase& c = GetParam();
  // For the marker case url holds the case file's path, so the message names that file.
  ASSERT_NE(c.status, -1) << "cannot read " << c.url;
  const OwnedAssetTable owned(c.site);
  const AssetResponse response = serve_asset(owned.table(), c.url);
  EXPECT_EQ(response.status, c.status);
  EXPECT_EQ(response.served_key, c.served_key);
  EXPECT_EQ(response.content_type, c.content_type);
  if (c.status == 200) {
    // As each body is its asset's key, this shows that the bytes came from the right asset, not
    // just that the right key was reported.
    EXPECT_EQ(response.body, c.served_key);
  } else {
    EXPECT_NE(response.body.find("index.html"), std::string::npos) << response.body;
  }
}

INSTANTIATE_TEST_SUITE_P(SharedCases, ServeAssetTest, ::testing::ValuesIn(load_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(ServeAssetTest, CorruptEntryIsAnErrorNotACrash) {
  OwnedAssetTable owned(std::map<std::string, std::string>{{"/index.html", "hello"}});
  for (AssetEntry& slot : owned.mutable_slots()) {
    // Slots with an empty key hold no asset and stay as they are.
    if (!slot.key.empty()) slot.size += 1;  // recorded size no longer matches
  }
  const AssetResponse response = serve_asset(owned.table(), "/");
  EXPECT_EQ(response.status, 500);
  EXPECT_EQ(response.body, "asset_corrupt: /index.html");
}

// Each fallback is noted at debug level before it is tried.
std::vector<std::string>* g_captured = nullptr;

GLogWriterOutput capture_writer(GLogLevelFlags level, const GLogField* fields, gsize n, gpointer) {
  std::string domain, message;
  for (gsize i = 0; i < n; ++i) {
    const std::string key = fields[i].key;
    // GLib gives length -1 to NUL-terminated values; one with an explicit length may lack the
    // terminator, and building a string from its pointer could read past the end.
    if (fields[i].length >= 0) continue;
    if (key == "GLIB_DOMAIN") domain = static_cast<const char*>(fields[i].value);
    if (key == "MESSAGE") message = static_cast<const char*>(fields[i].value);
  }
  if (g_captured != nullptr && domain == "tavimek-assets" && (level & G_LOG_LEVEL_DEBUG)) {
    g_captured->push_back(message);
  }
  return G_LOG_WRITER_HANDLED;
}

TEST(ServeAssetTest, NotesEachFallbackAtDebugLevel) {
  const OwnedAssetTable owned(std::map<std::string, std::string>{{"/index.html", "<!doctype html>"},
                                                                 {"/docs.html", "docs page"}});
  std::vector<std::string> lines;
  g_captured = &lines;
  g_log_set_writer_func(capture_writer, nullptr, nullptr);
  (void)serve_asset(owned.table(), "/reports/q3");
  (void)serve_asset(owned.table(), "/docs.html");
  // The writer stays installed after this test, so the pointer must be cleared before lines is
  // destroyed.
  g_captured = nullptr;
  // /reports/q3 takes four lookups and so leaves three notes; /docs.html is found at once and adds
  // none.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "asset /reports/q3 not found; trying /reports/q3.html",
                       "asset /reports/q3.html not found; trying /reports/q3/index.html",
                       "asset /reports/q3/index.html not found; trying /index.html",
                   }));
}

TEST(RequestPathTest, NormalisesAnyBytesWithoutFailing) {
  std::ifstream in(TAVIMEK_ASSET_LOOKUP_CASES);
  const Json file = Json::parse(in, nullptr, false);
  ASSERT_FALSE(file.is_discarded()) << TAVIMEK_ASSET_LOOKUP_CASES;
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(file["normalization"].empty());
  for (const Json& c : file["normalization"]) {
    EXPECT_EQ(normalize_asset_path(c["path"].get<std::string>()), c["key"]) << c["path"];
  }
  // 1 << 20 is 1,048,576 characters: only the leading slash goes, and nothing is cut off.
  const std::string overlong(1 << 20, 'a');
  EXPECT_EQ(normalize_asset_path("/" + overlong), overlong);
}

// The generated table holds every entry of contract/content-types.json, and
// the extension decides in any case (the shared lookup cases also cover a
// folder with a dot and an upper-case extension).
TEST(ContentTypeTest, GeneratedTableIsTheContract) {
  std::ifstream in(TAVIMEK_CONTENT_TYPES);
  const Json contract = Json::parse(in, nullptr, false);
  ASSERT_FALSE(contract.is_discarded()) << TAVIMEK_CONTENT_TYPES;
  ASSERT_FALSE(contract["byExtension"].empty());
  for (const auto& [extension, type] : contract["byExtension"].items()) {
    EXPECT_EQ(content_type_for("/assets/a" + extension), type) << extension;
    std::string upper = extension;
    // std::toupper is undefined for negative values, which a plain char can hold, hence the cast
    // to unsigned char first.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(content_type_for("/A" + upper), type) << upper;
  }
  EXPECT_EQ(content_type_for("/no-extension"), contract["unknown"]);
  EXPECT_EQ(content_type_for("/a.unknown-kind"), contract["unknown"]);
  EXPECT_EQ(error_content_type(), contract["errorBody"]);
}

}  // namespace
}  // namespace tavimek::assets
