#include "assets/asset_server.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/content_type.h"
#include "assets/request_path.h"
#include "testing/owned_asset_table.h"

namespace tavimek::assets {
namespace {

const std::map<std::string, std::string> kSite = {
    {"/index.html", "<!doctype html><div id=\"root\"></div>"},
    {"/assets/index-AbC123.js", "export const main = 1;"},
    {"/assets/index-AbC123.css", ".app-frame{}"},
    {"/docs.html", "docs page"},
    {"/guide/index.html", "guide page"},
    {"/se\xC3\xB1"
     "al.txt",
     "n with tilde"},
    {"/\xEF\xBF\xBD.txt", "replacement character"},
    {"/logo.svg", "<svg/>"},
    {"/data.bin", "\x01\x02"},
};

struct ServeCase {
  const char* name;
  std::string url;
  std::string served_key;
  std::string content_type;
};

void PrintTo(const ServeCase& c, std::ostream* out) { *out << c.name; }

class ServeAssetTest : public ::testing::TestWithParam<ServeCase> {};

TEST_P(ServeAssetTest, ServesTheExpectedEntry) {
  const OwnedAssetTable owned(kSite);
  const ServeCase& c = GetParam();
  const AssetResponse response = serve_asset(owned.table(), c.url);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.served_key, c.served_key);
  EXPECT_EQ(response.content_type, c.content_type);
  EXPECT_EQ(response.body, kSite.at(c.served_key));
}

INSTANTIATE_TEST_SUITE_P(
    Lookup, ServeAssetTest,
    ::testing::Values(
        ServeCase{"Root", "tavimek://localhost/", "/index.html", "text/html"},
        ServeCase{"OriginWithoutSlash", "tavimek://localhost", "/index.html", "text/html"},
        ServeCase{"EmptyPath", "", "/index.html", "text/html"},
        ServeCase{"MainScriptWithQueryAndFragment",
                  "tavimek://localhost/assets/index-AbC123.js?v=2#top", "/assets/index-AbC123.js",
                  "text/javascript"},
        ServeCase{"StyleSheet", "tavimek://localhost/assets/index-AbC123.css",
                  "/assets/index-AbC123.css", "text/css"},
        ServeCase{"FragmentBeforeQuery", "/docs#x?y", "/docs.html", "text/html"},
        ServeCase{"HtmlSuffixFallback", "tavimek://localhost/docs", "/docs.html", "text/html"},
        ServeCase{"IndexFallback", "tavimek://localhost/guide", "/guide/index.html", "text/html"},
        ServeCase{"TrailingSlashRemovedOnce", "tavimek://localhost/guide/", "/guide/index.html",
                  "text/html"},
        ServeCase{"DeepLinkServesPage", "tavimek://localhost/workspace/plan/7?tab=1", "/index.html",
                  "text/html"},
        ServeCase{"PercentEncodedPath", "/assets/%69ndex-AbC123%2Ejs", "/assets/index-AbC123.js",
                  "text/javascript"},
        ServeCase{"PercentEncodedUtf8", "/se%C3%B1al.txt",
                  "/se\xC3\xB1"
                  "al.txt",
                  "text/plain"},
        ServeCase{"InvalidUtf8BecomesReplacement", "/%FF.txt", "/\xEF\xBF\xBD.txt", "text/plain"},
        ServeCase{"TruncatedSequenceBecomesReplacement", "/%E2%82.txt", "/\xEF\xBF\xBD.txt",
                  "text/plain"},
        ServeCase{"InvalidPercentSequenceKeptLiterally", "/%zz", "/index.html", "text/html"},
        ServeCase{"NulByteFallsBack", "/index.html%00", "/index.html", "text/html"},
        ServeCase{"DotSegmentsAreNotResolved", "/../../etc/passwd", "/index.html", "text/html"},
        ServeCase{"DoubleLeadingSlashIsNotCollapsed", "//docs.html", "/index.html", "text/html"},
        ServeCase{"OtherTypeByExtension", "/logo.svg", "/logo.svg", "image/svg+xml"},
        ServeCase{"UnknownExtensionIsOctetStream", "/data.bin", "/data.bin",
                  "application/octet-stream"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ServeAssetTest, MissingIndexIsAnErrorForEveryUnknownPath) {
  const OwnedAssetTable owned(std::map<std::string, std::string>{{"/assets/a.js", "1"}});
  for (const char* url : {"tavimek://localhost/", "/nowhere", "/assets/b.js"}) {
    const AssetResponse response = serve_asset(owned.table(), url);
    EXPECT_EQ(response.status, 500) << url;
    EXPECT_EQ(response.content_type, "text/plain");
    EXPECT_NE(response.body.find("index.html"), std::string::npos);
  }
  EXPECT_EQ(serve_asset(owned.table(), "/assets/a.js").status, 200);
}

TEST(ServeAssetTest, CorruptEntryIsAnErrorNotACrash) {
  OwnedAssetTable owned(std::map<std::string, std::string>{{"/index.html", "hello"}});
  for (AssetEntry& slot : owned.mutable_slots()) {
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
  const OwnedAssetTable owned(kSite);
  std::vector<std::string> lines;
  g_captured = &lines;
  g_log_set_writer_func(capture_writer, nullptr, nullptr);
  (void)serve_asset(owned.table(), "/reports/q3");
  (void)serve_asset(owned.table(), "/docs.html");
  g_captured = nullptr;
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "asset /reports/q3 not found; trying /reports/q3.html",
                       "asset /reports/q3.html not found; trying /reports/q3/index.html",
                       "asset /reports/q3/index.html not found; trying /index.html",
                   }));
}

TEST(RequestPathTest, NormalisesAnyBytesWithoutFailing) {
  EXPECT_EQ(normalize_asset_path(""), "index.html");
  EXPECT_EQ(normalize_asset_path("/"), "index.html");
  EXPECT_EQ(normalize_asset_path("//"), "index.html");
  EXPECT_EQ(normalize_asset_path("/a//"), "a/");
  EXPECT_EQ(normalize_asset_path("/%"), "%");
  EXPECT_EQ(normalize_asset_path("/%4"), "%4");
  EXPECT_EQ(normalize_asset_path("/%2f"), "/");  // decoded after the one trailing '/' was removed
  EXPECT_EQ(normalize_asset_path("/%C0%AF"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // overlong '/'
  EXPECT_EQ(normalize_asset_path("/%ED%A0%80"),
            "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // surrogate
  const std::string overlong(1 << 20, 'a');
  EXPECT_EQ(normalize_asset_path("/" + overlong), overlong);
}

TEST(ContentTypeTest, ExtensionDecides) {
  EXPECT_EQ(content_type_for("/index.html"), "text/html");
  EXPECT_EQ(content_type_for("/a/b.JS"), "text/javascript");
  EXPECT_EQ(content_type_for("/a.b/c"), "application/octet-stream");
  EXPECT_EQ(content_type_for("/font.woff2"), "font/woff2");
}

}  // namespace
}  // namespace tavimek::assets
