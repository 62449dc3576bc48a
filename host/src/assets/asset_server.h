// Answers an asset request of the page from an AssetTable.
//
// serve_asset(table, url):
//   1. the path is taken from the URL and normalised (request_path.h);
//   2. lookup with fallbacks, stopping at the first hit: the path, the path
//      + ".html", the path + "/index.html", then "index.html" — so a deep
//      link yields the application page, which routes from its hash. Each
//      fallback is noted at debug level (log domain "tavimek-assets");
//   3. a hit is decompressed and answered with status 200 and the content
//      type of its extension; no Content-Security-Policy or other header is
//      added, and the HTML is sent unchanged;
//   4. when even "index.html" is missing (or an entry fails to decompress)
//      the answer is status 500 with a plain-text body naming the error.
// Never throws and never reads the file system. Thread-safe.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "assets/asset_table.h"
#include "common/result.h"

namespace tavimek::assets {

struct AssetResponse {
  int status = 200;
  std::string content_type;
  std::string body;
  std::string served_key;  // the table key that answered; empty on 500
};

[[nodiscard]] AssetResponse serve_asset(const AssetTable& table, std::string_view url);

// The key (with its leading '/') that answers `url` by the rules above: the
// first of the normalised path, + ".html", + "/index.html" and "/index.html"
// for which `exists` is true; nullopt when none is. Each fallback is noted
// at debug level. The rules for anything that answers from other storage
// (the benchmarks' bare window reads files).
[[nodiscard]] std::optional<std::string> resolve_asset_key(
    std::string_view url, const std::function<bool(std::string_view key)>& exists);

// The entry that serve_asset would answer with, or nullptr when even
// "index.html" is missing.
[[nodiscard]] const AssetEntry* lookup_with_fallbacks(const AssetTable& table,
                                                      std::string_view url);

// Lets the allocator keep and reuse freed blocks of up to 4 MiB instead of
// mapping fresh pages for every response: with glibc's defaults each
// response of a few hundred KB faulted its pages in anew, which cost four
// times the decoding itself in a VM (measured with make bench). Call once at
// start-up; does nothing where the C library has no such setting.
void tune_allocator_for_serving();

// Decompresses one entry; fails with "asset_corrupt" when the bytes do not
// decode to exactly the recorded size.
[[nodiscard]] Result<std::string> decompress_entry(const AssetEntry& entry);

}  // namespace tavimek::assets
