#include "updater/manifest.h"

#include "updater/rfc3339.h"

namespace tavimek::updater {
namespace {

constexpr const char* kNoUrl = "the `url` field was not set on the updater response";
constexpr const char* kNoSignature = "the `signature` field was not set on the updater response";

Error fail(std::string message) { return Error{std::move(message), ""}; }

// A member that must be a string when present; null counts as absent.
Result<std::optional<std::string>> optional_string(const Json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return std::optional<std::string>{};
  if (!it->is_string()) {
    return fail(std::string("the `") + name + "` field of the updater response is not a string");
  }
  return std::optional<std::string>{it->get<std::string>()};
}

Result<Artifact> artifact_of(const Json& object) {
  auto url = optional_string(object, "url");
  if (!url.ok()) return url.error();
  if (!url.value()) return fail(kNoUrl);
  auto signature = optional_string(object, "signature");
  if (!signature.ok()) return signature.error();
  if (!signature.value()) return fail(kNoSignature);
  return Artifact{*url.value(), *signature.value()};
}

}  // namespace

Result<Manifest> parse_manifest(const Json& json) {
  if (!json.is_object()) return fail("the updater response is not a JSON object");
  Manifest manifest;

  auto version = optional_string(json, "version");
  if (!version.ok()) return version.error();
  if (!version.value()) {
    version = optional_string(json, "name");
    if (!version.ok()) return version.error();
  }
  if (!version.value()) return fail("the `version` field was not set on the updater response");
  std::string_view text = *version.value();
  while (text.starts_with('v')) text.remove_prefix(1);
  const auto parsed = parse_semver(text);
  if (!parsed) {
    return fail("the `version` field of the updater response is not a semantic version: " +
                *version.value());
  }
  manifest.version = *parsed;
  manifest.version_text = std::string(text);

  auto notes = optional_string(json, "notes");
  if (!notes.ok()) return notes.error();
  manifest.notes = notes.value();

  auto pub_date = optional_string(json, "pub_date");
  if (!pub_date.ok()) return pub_date.error();
  if (pub_date.value()) {
    manifest.pub_date = normalize_rfc3339(*pub_date.value());
    if (!manifest.pub_date) {
      return fail("the `pub_date` field of the updater response is not an RFC 3339 date-time: " +
                  *pub_date.value());
    }
  }

  const auto platforms = json.find("platforms");
  if (platforms != json.end() && !platforms->is_null()) {
    if (!platforms->is_object()) {
      return fail("the `platforms` field of the updater response is not an object");
    }
    manifest.platforms = *platforms;
  } else {
    auto artifact = artifact_of(json);
    if (!artifact.ok()) return artifact.error();
    manifest.top_level = std::move(artifact).value();
  }
  manifest.raw = json;
  return manifest;
}

Result<Manifest> parse_manifest_text(std::string_view text) {
  Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return fail("the updater response is not valid JSON");
  return parse_manifest(json);
}

Result<Artifact> select_artifact(const Manifest& manifest, const std::vector<std::string>& keys,
                                 const std::optional<std::string>& override_key) {
  if (manifest.top_level) return *manifest.top_level;
  const auto entry_for = [&](const std::string& key) -> const Json* {
    const auto it = manifest.platforms.find(key);
    return it == manifest.platforms.end() ? nullptr : &*it;
  };
  if (override_key) {
    const Json* entry = entry_for(*override_key);
    if (entry == nullptr) {
      return fail("the platform `" + *override_key +
                  "` was not found in the response `platforms` object");
    }
    if (!entry->is_object()) return fail(kNoUrl);
    return artifact_of(*entry);
  }
  for (const std::string& key : keys) {
    if (const Json* entry = entry_for(key)) {
      if (!entry->is_object()) return fail(kNoUrl);
      return artifact_of(*entry);
    }
  }
  std::string tried;
  for (const std::string& key : keys) tried += (tried.empty() ? "\"" : ", \"") + key + "\"";
  return fail("None of the fallback platforms `[" + tried +
              "]` were found in the response `platforms` object");
}

}  // namespace tavimek::updater
