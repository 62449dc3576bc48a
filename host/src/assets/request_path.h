// Turns the URL of an asset request into the key of the asset table.
//
// extract_request_path: drops everything from the first '?' or '#' on, then
//   the scheme and authority ("tavimek://localhost"), leaving the path.
// normalize_asset_path: removes one trailing '/', percent-decodes (bytes that
//   are not valid UTF-8 after decoding become U+FFFD, an incomplete or
//   non-hex '%' sequence stays as written), removes one leading '/', and maps
//   the empty path to "index.html". The result has no leading '/'.
//
// Both are pure, never fail and accept any bytes (NUL, overlong input,
// dot segments are kept verbatim: the table never touches the file system).
#pragma once

#include <string>
#include <string_view>

namespace tavimek::assets {

[[nodiscard]] std::string_view extract_request_path(std::string_view url);
[[nodiscard]] std::string percent_decode_lossy(std::string_view text);
[[nodiscard]] std::string normalize_asset_path(std::string_view path);

}  // namespace tavimek::assets
