#define G_LOG_DOMAIN "tavimek-assets"
#include "assets/asset_server.h"

#include <brotli/decode.h>
#include <glib.h>

#include <array>

#include "assets/asset_errors.h"
#include "assets/content_type.h"
#include "assets/request_path.h"
#include "platform/runtime.h"

namespace tavimek::assets {

// Stops at the first key that exists. A path normalized to "about" tries /about, /about.html,
// /about/index.html and /index.html, so an unknown path gets the start page, and nullopt means
// that /index.html is missing too.
std::optional<std::string> resolve_asset_key(
    std::string_view url, const std::function<bool(std::string_view key)>& exists) {
  // The key keeps its leading '/' (built by insert: GCC 12 misreports "/" + a
  // temporary under -Wrestrict).
  std::string path = normalize_asset_path(extract_request_path(url));
  path.insert(path.begin(), '/');
  if (exists(path)) return path;
  // Fallbacks are built only once the path itself has missed.
  std::array<std::string, 3> fallbacks{path + ".html", path + "/index.html", "/index.html"};
  std::string_view missed = path;
  for (std::string& candidate : fallbacks) {
    g_debug("asset %.*s not found; trying %s", static_cast<int>(missed.size()), missed.data(),
            candidate.c_str());
    if (exists(candidate)) return std::move(candidate);
    missed = candidate;
  }
  return std::nullopt;
}

// The predicate keeps the pointer it found, which saves a second search; after a complete miss the
// last probe has left it null.
const AssetEntry* lookup_with_fallbacks(const AssetTable& table, std::string_view url) {
  const AssetEntry* found = nullptr;
  (void)resolve_asset_key(url, [&](std::string_view key) {
    found = table.find(key);
    return found != nullptr;
  });
  return found;
}

// The buffer has exactly the size the entry declares. Longer data makes the decoder fail, and
// shorter data, say 90 bytes for a declared 100, is caught by comparing decoded.
Result<std::string> decompress_entry(const AssetEntry& entry) {
  std::string body(entry.size, '\0');
  size_t decoded = body.size();
  const auto status = BrotliDecoderDecompress(entry.brotli.size(), entry.brotli.data(), &decoded,
                                              reinterpret_cast<uint8_t*>(body.data()));
  if (status != BROTLI_DECODER_RESULT_SUCCESS || decoded != entry.size) {
    return Error{std::string(asset_errors::kAssetCorrupt), std::string(entry.key)};
  }
  return body;
}

void tune_allocator_for_serving() { platform::keep_freed_memory(4 << 20); }

AssetResponse serve_asset(const AssetTable& table, std::string_view url) {
  const AssetEntry* entry = lookup_with_fallbacks(table, url);
  if (entry == nullptr) {
    return {500,
            std::string(error_content_type()),
            "asset_not_found: index.html is missing from the asset table",
            {}};
  }
  Result<std::string> body = decompress_entry(*entry);
  if (!body.ok()) return {500, std::string(error_content_type()), body.error().message(), {}};
  // The type follows the key found, not the URL, so /about answered by /index.html is typed as
  // that file.
  return {200, std::string(content_type_for(entry->key)), std::move(body).value(),
          std::string(entry->key)};
}

}  // namespace tavimek::assets
