// The update manifest: parsing, and what it offers this build.
//
// parse_manifest reads one JSON object: `version` (or its alias `name`),
// with leading "v" characters removed, must be a semantic version; `notes`
// is an optional string; `pub_date`, when present, must be an RFC 3339
// date-time; `platforms` maps platform keys to entries holding `url` and
// `signature`; without `platforms` the top-level `url` and `signature` are
// required and serve every platform. Other members are ignored.
//
// select_artifact picks the archive for this build: the first of `keys`
// present in `platforms` (or the single key a caller insists on), else the
// top-level pair.
//
// Errors, by code (which the page receives and goes by); the detail is
// an English sentence for logs:
//   manifest_not_json          "the updater response is not valid JSON"
//   manifest_not_object        "the updater response is not a JSON object"
//   manifest_field_missing     "the `url` field was not set on the updater
//                              response" (likewise `signature`, `version`;
//                              and `url` for a platform entry that is not
//                              an object)
//   manifest_field_invalid     "the `notes` field of the updater response is
//                              not a string", "the `version` field ... is not
//                              a semantic version: x", "the `pub_date` field
//                              ... is not an RFC 3339 date-time: x", "the
//                              `platforms` field ... is not an object"
//   manifest_platform_missing  "None of the fallback platforms `[\"a\",
//                              \"b\"]` were found in the response
//                              `platforms` object", "the platform `k` was not
//                              found in the response `platforms` object"
// Pure functions, never throw.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "updater/semver.h"

namespace tavimek::updater {

using Json = nlohmann::json;

struct Artifact {
  std::string url;
  std::string signature;  // Base64 of the minisign signature file's text
};

struct Manifest {
  SemVer version;
  std::string version_text;  // as written, without the leading "v"
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;  // normalised RFC 3339
  Json platforms;                       // an object, or null when absent
  std::optional<Artifact> top_level;    // set exactly when `platforms` is absent
  Json raw;
};

[[nodiscard]] Result<Manifest> parse_manifest(const Json& json);

// JSON text first, then parse_manifest.
[[nodiscard]] Result<Manifest> parse_manifest_text(std::string_view text);

[[nodiscard]] Result<Artifact> select_artifact(const Manifest& manifest,
                                               const std::vector<std::string>& keys,
                                               const std::optional<std::string>& override_key);

}  // namespace tavimek::updater
