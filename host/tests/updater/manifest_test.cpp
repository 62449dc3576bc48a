/*
 * Follows an update manifest from JSON to the one download chosen for a platform. Parsing checks
 * the general fields and yields a manifest; select_artifact then takes a url and signature from
 * it, using an explicit target if there is one and otherwise an ordered list of keys. A fault can
 * surface at either step, so the cases pin the error code and sentence at the step that reports
 * it. The date-time rules are also tested on their own at the end.
 */
#include "updater/manifest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/matchers.h"
#include "updater/rfc3339.h"

namespace tavimek::updater {
namespace {

using tavimek::testing::HasCode;
using tavimek::testing::IsOk;

// Order is preference: the key with the bundle type comes first, and the plain one is the
// fallback.
const std::vector<std::string> kMacKeys = {"darwin-aarch64-app", "darwin-aarch64"};

// Both values carry the name, so a test can tell which entry was picked: "app" gives a url ending
// in app.tar.gz and the signature sig-app.
Json entry(const std::string& name) {
  return {{"url", "https://example.com/" + name + ".tar.gz"}, {"signature", "sig-" + name}};
}

TEST(ManifestTest, ReadsVersionNotesDateAndKeepsTheRawObject) {
  const Json json = {{"version", "v1.2.0"},
                     {"notes", "Mejoras"},
                     {"pub_date", "2025-03-01t10:00:00.25z"},
                     {"platforms", {{"darwin-aarch64-app", entry("app")}}},
                     {"extra", 1}};
  auto m = parse_manifest(json);
  ASSERT_THAT(m, IsOk());
  // The parsed fields are normalized: the leading v is gone, and the lower-case t and z of the
  // date become capitals while its fraction stays. The raw object must still equal the input,
  // unknown members such as `extra` included.
  EXPECT_EQ(m.value().version_text, "1.2.0");
  EXPECT_EQ(m.value().notes, "Mejoras");
  EXPECT_EQ(m.value().pub_date, "2025-03-01T10:00:00.25Z");
  EXPECT_EQ(m.value().raw, json);
}

TEST(ManifestTest, AcceptsNameForVersionAndDropsEveryLeadingV) {
  // This manifest has no `platforms` object; its url and signature sit at the top level. Absent
  // notes and date are not errors and come back as nullopt.
  auto m = parse_manifest({{"name", "vv0.2.0-beta.1"}, {"url", "https://x/a"}, {"signature", "s"}});
  ASSERT_THAT(m, IsOk());
  EXPECT_EQ(m.value().version_text, "0.2.0-beta.1");
  EXPECT_EQ(m.value().notes, std::nullopt);
  EXPECT_EQ(m.value().pub_date, std::nullopt);
}

struct Rejected {
  const char* json;
  const char* code;
  const char* sentence;  // what the update card shows
};

TEST(ManifestTest, RejectsMalformedManifestsWithTheirCodesAndSentences) {
  // Several cases have more than one possible complaint, and the expected sentence fixes which is
  // reported. `{"version":1}` also lacks a url and signature, yet the version's type is what gets
  // named. A version needs all three numbers, so 1.2 is refused.
  const Rejected cases[] = {
      {R"({"version":)", "manifest_not_json", "the updater response is not valid JSON"},
      {R"([1])", "manifest_not_object", "the updater response is not a JSON object"},
      {R"({"url":"u","signature":"s"})", "manifest_field_missing",
       "the `version` field was not set on the updater response"},
      {R"({"version":"1.2","url":"u","signature":"s"})", "manifest_field_invalid",
       "the `version` field of the updater response is not a semantic version: 1.2"},
      {R"({"version":"1.0.0","pub_date":"yesterday","url":"u","signature":"s"})",
       "manifest_field_invalid",
       "the `pub_date` field of the updater response is not an RFC 3339 date-time: yesterday"},
      {R"({"version":"1.0.0","signature":"s"})", "manifest_field_missing",
       "the `url` field was not set on the updater response"},
      {R"({"version":"1.0.0","url":"u"})", "manifest_field_missing",
       "the `signature` field was not set on the updater response"},
      {R"({"version":"1.0.0","platforms":[]})", "manifest_field_invalid",
       "the `platforms` field of the updater response is not an object"},
      {R"({"version":1})", "manifest_field_invalid",
       "the `version` field of the updater response is not a string"},
      {R"({"version":"1.0.0","notes":5,"url":"u","signature":"s"})", "manifest_field_invalid",
       "the `notes` field of the updater response is not a string"},
  };
  for (const auto& c : cases) {
    // Goes through the text entry point because the first case is not JSON and could not be built
    // as a Json value.
    EXPECT_THAT(parse_manifest_text(c.json), HasCode(c.code, c.sentence)) << c.json;
  }
}

TEST(ManifestTest, PicksTheFirstPlatformKeyPresent) {
  auto both = parse_manifest({{"version", "1.0.0"},
                              {"platforms",
                               {{"darwin-aarch64", entry("plain")},
                                {"darwin-aarch64-app", entry("app")},
                                {"linux-x86_64", entry("linux")}}}});
  ASSERT_TRUE(both.ok());
  // The app entry wins although the plain one is written first above, because the order of the
  // keys passed in decides.
  EXPECT_EQ(select_artifact(both.value(), kMacKeys, std::nullopt).value().url,
            "https://example.com/app.tar.gz");

  auto plain_only =
      parse_manifest({{"version", "1.0.0"}, {"platforms", {{"darwin-aarch64", entry("plain")}}}});
  ASSERT_TRUE(plain_only.ok());
  const auto artifact = select_artifact(plain_only.value(), kMacKeys, std::nullopt);
  ASSERT_TRUE(artifact.ok());
  EXPECT_EQ(artifact.value().url, "https://example.com/plain.tar.gz");
  EXPECT_EQ(artifact.value().signature, "sig-plain");
}

TEST(ManifestTest, AnotherPlatformOnlyNamesTheKeysTried) {
  auto m = parse_manifest({{"version", "1.0.0"}, {"platforms", {{"windows-x86_64", entry("w")}}}});
  ASSERT_TRUE(m.ok());
  EXPECT_THAT(
      select_artifact(m.value(), kMacKeys, std::nullopt),
      HasCode("manifest_platform_missing",
              "None of the fallback platforms `[\"darwin-aarch64-app\", \"darwin-aarch64\"]` "
              "were found in the response `platforms` object"));
  EXPECT_THAT(
      select_artifact(m.value(), kMacKeys, "linux-x86_64"),
      HasCode("manifest_platform_missing",
              "the platform `linux-x86_64` was not found in the response `platforms` object"));
  // An explicit target replaces the key list instead of adding to it: windows-x86_64 is found
  // though kMacKeys lacks it, and the linux target above fails with a sentence naming only itself.
  EXPECT_EQ(select_artifact(m.value(), kMacKeys, "windows-x86_64").value().url,
            "https://example.com/w.tar.gz");
}

TEST(ManifestTest, AnIncompleteEntryForThisPlatformFails) {
  auto m = parse_manifest(
      {{"version", "1.0.0"}, {"platforms", {{"darwin-aarch64-app", {{"url", "https://x"}}}}}});
  // Parsing accepts a platform entry without a signature; the gap is reported only when that entry
  // is selected. The first key is present, so selection fails there.
  ASSERT_TRUE(m.ok());
  EXPECT_THAT(select_artifact(m.value(), kMacKeys, std::nullopt),
              HasCode("manifest_field_missing",
                      "the `signature` field was not set on the updater response"));
}

TEST(ManifestTest, TopLevelUrlAndSignatureServeEveryPlatform) {
  auto m =
      parse_manifest({{"version", "1.0.0"}, {"url", "https://x/all.tar.gz"}, {"signature", "s"}});
  ASSERT_TRUE(m.ok());
  for (const auto& keys :
       {kMacKeys, std::vector<std::string>{"linux-x86_64-app", "linux-x86_64"}}) {
    EXPECT_EQ(select_artifact(m.value(), keys, std::nullopt).value().url, "https://x/all.tar.gz");
  }
}

TEST(Rfc3339Test, AcceptsOnlyRealDateTimes) {
  // Covers a leap day, a leap second, the lower-case letters and offsets in both directions.
  for (const char* text : {"2024-02-29T23:59:60Z", "2025-12-31T00:00:00+14:00",
                           "2025-01-01T12:00:00.123456789-05:30", "1990-12-31t23:59:59z"}) {
    EXPECT_TRUE(normalize_rfc3339(text)) << text;
  }
  // 2025 is not a leap year, and neither is 1900, which divides by 100 but not by 400. The rest
  // break the form: a space for the T, no seconds, no offset, an offset without its colon, a point
  // with no digits after it, or a trailing space.
  for (const char* text :
       {"", "2025-01-01", "2025-01-01 12:00:00Z", "2025-02-29T00:00:00Z", "2025-13-01T00:00:00Z",
        "2025-01-01T24:00:00Z", "2025-01-01T12:60:00Z", "2025-01-01T12:00:00", "2025-01-01T12:00Z",
        "2025-01-01T12:00:00+0100", "2025-01-01T12:00:00.Z", "2025-01-01T12:00:00Z ",
        "1900-02-29T00:00:00Z"}) {
    EXPECT_FALSE(normalize_rfc3339(text)) << text;
  }
}

}  // namespace
}  // namespace tavimek::updater
