/*
 * Turns an update server's reply into a Manifest, then picks from it the one archive the caller
 * should fetch. Text goes through parse_manifest_text, which hands the parsed JSON to
 * parse_manifest; select_artifact later works on the result alone. Both stages share artifact_of,
 * since the top-level pair and a platform entry have the same shape. Platform entries are stored
 * unread and examined just when chosen, so a broken entry for another platform does not spoil the
 * manifest. Checks stop at the first failure, and its error is what the caller receives.
 */
#include "updater/manifest.h"

#include "contract/bridge_contract.h"
#include "updater/rfc3339.h"

namespace tavimek::updater {
namespace {

constexpr const char* kNoUrl = "the `url` field was not set on the updater response";
constexpr const char* kNoSignature = "the `signature` field was not set on the updater response";

Error missing(std::string sentence) {
  return Error{std::string(contract::updater_errors::kManifestFieldMissing), std::move(sentence)};
}
Error invalid(std::string sentence) {
  return Error{std::string(contract::updater_errors::kManifestFieldInvalid), std::move(sentence)};
}

// A member that must be a string when present; null counts as absent.
Result<std::optional<std::string>> optional_string(const Json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return std::optional<std::string>{};
  if (!it->is_string()) {
    return invalid(std::string("the `") + name + "` field of the updater response is not a string");
  }
  return std::optional<std::string>{it->get<std::string>()};
}

Result<Artifact> artifact_of(const Json& object) {
  TAVIMEK_ASSIGN_OR_RETURN(const auto url, optional_string(object, "url"));
  if (!url) return missing(kNoUrl);
  TAVIMEK_ASSIGN_OR_RETURN(const auto signature, optional_string(object, "signature"));
  if (!signature) return missing(kNoSignature);
  return Artifact{*url, *signature};
}

}  // namespace

Result<Manifest> parse_manifest(const Json& json) {
  if (!json.is_object()) {
    return Error{std::string(contract::updater_errors::kManifestNotObject),
                 "the updater response is not a JSON object"};
  }
  Manifest manifest;

  // A `version` of the wrong type is an error here and does not fall back to `name`; the alias is
  // read just when `version` is absent or null.
  TAVIMEK_ASSIGN_OR_RETURN(auto version, optional_string(json, "version"));
  if (!version) {
    TAVIMEK_ASSIGN_OR_RETURN(version, optional_string(json, "name"));
  }
  if (!version) return missing("the `version` field was not set on the updater response");
  // `text` is a view into `version`, which must stay unchanged while it is used. "vv1.2.3" becomes
  // "1.2.3"; an upper-case "V" is kept and fails to parse.
  std::string_view text = *version;
  while (text.starts_with('v')) text.remove_prefix(1);
  const auto parsed = parse_semver(text);
  if (!parsed) {
    return invalid("the `version` field of the updater response is not a semantic version: " +
                   *version);
  }
  manifest.version = *parsed;
  manifest.version_text = std::string(text);

  TAVIMEK_ASSIGN_OR_RETURN(manifest.notes, optional_string(json, "notes"));

  TAVIMEK_ASSIGN_OR_RETURN(const auto pub_date, optional_string(json, "pub_date"));
  if (pub_date) {
    manifest.pub_date = normalize_rfc3339(*pub_date);
    if (!manifest.pub_date) {
      return invalid("the `pub_date` field of the updater response is not an RFC 3339 date-time: " +
                     *pub_date);
    }
  }

  const auto platforms = json.find("platforms");
  if (platforms != json.end() && !platforms->is_null()) {
    if (!platforms->is_object()) {
      return invalid("the `platforms` field of the updater response is not an object");
    }
    // Once `platforms` is an object, even an empty one, a top-level `url` and `signature` are not
    // read.
    manifest.platforms = *platforms;
  } else {
    TAVIMEK_ASSIGN_OR_RETURN(manifest.top_level, artifact_of(json));
  }
  manifest.raw = json;
  return manifest;
}

Result<Manifest> parse_manifest_text(std::string_view text) {
  // With exceptions off, bad input yields a discarded value instead of a throw, so it must be
  // tested before use.
  Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) {
    return Error{std::string(contract::updater_errors::kManifestNotJson),
                 "the updater response is not valid JSON"};
  }
  return parse_manifest(json);
}

Result<Artifact> select_artifact(const Manifest& manifest, const std::vector<std::string>& keys,
                                 const std::optional<std::string>& override_key) {
  // A top-level pair wins over everything, including override_key, because it exists just when
  // there are no platform entries to search.
  if (manifest.top_level) return *manifest.top_level;
  // The pointer refers into manifest.platforms and is null when the key is missing; it is good
  // only as long as the manifest lives.
  const auto entry_for = [&](const std::string& key) -> const Json* {
    const auto it = manifest.platforms.find(key);
    return it == manifest.platforms.end() ? nullptr : &*it;
  };
  if (override_key) {
    const Json* entry = entry_for(*override_key);
    if (entry == nullptr) {
      return Error{
          "manifest_platform_missing",
          "the platform `" + *override_key + "` was not found in the response `platforms` object"};
    }
    if (!entry->is_object()) return missing(kNoUrl);
    return artifact_of(*entry);
  }
  // The first key present decides. If "linux-x86_64-app" exists but lacks a `url`, that is an
  // error, and "linux-x86_64" is not tried.
  for (const std::string& key : keys) {
    if (const Json* entry = entry_for(key)) {
      if (!entry->is_object()) return missing(kNoUrl);
      return artifact_of(*entry);
    }
  }
  std::string tried;
  for (const std::string& key : keys) tried += (tried.empty() ? "\"" : ", \"") + key + "\"";
  return Error{std::string(contract::updater_errors::kManifestPlatformMissing),
               "None of the fallback platforms `[" + tried +
                   "]` were found in the response `platforms` object"};
}

}  // namespace tavimek::updater
