/*
 * Cuts a URL down to its path and turns that into a relative key. Cutting before decoding keeps an
 * encoded "%3F" in the path instead of letting it start a query.
 */
#include "assets/request_path.h"

#include "common/utf8.h"

namespace tavimek::assets {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string_view extract_request_path(std::string_view url) {
  if (const size_t cut = url.find_first_of("?#"); cut != std::string_view::npos) {
    url = url.substr(0, cut);
  }
  // The query is already gone, so a "://" inside it cannot pass for the scheme.
  if (const size_t scheme_end = url.find("://"); scheme_end != std::string_view::npos) {
    const size_t path_start = url.find('/', scheme_end + 3);
    return path_start == std::string_view::npos ? std::string_view{} : url.substr(path_start);
  }
  return url;
}

std::string percent_decode_lossy(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = hex_value(text[i + 1]);
      const int lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        bytes.push_back(static_cast<char>(hi * 16 + lo));
        // The loop's own increment skips the third character of the escape.
        i += 2;
        continue;
      }
    }
    bytes.push_back(text[i]);
  }
  // Repair waits for the whole string because "%C3%A9" is one character spread over two escapes.
  return to_valid_utf8(bytes);
}

std::string normalize_asset_path(std::string_view path) {
  // Done before decoding, so "/docs/" loses its slash but "/docs%2F" keeps the decoded one.
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  std::string decoded = percent_decode_lossy(path);
  if (!decoded.empty() && decoded.front() == '/') decoded.erase(0, 1);
  if (decoded.empty()) decoded = "index.html";
  return decoded;
}

}  // namespace tavimek::assets
