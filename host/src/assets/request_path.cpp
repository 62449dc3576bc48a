#include "assets/request_path.h"

#include <cstdint>

namespace tavimek::assets {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence at the start of `s`, or 0 when the
// first bytes are not one. Follows the well-formed table of Unicode 15
// (table 3-7): no overlongs, no surrogates, nothing above U+10FFFF.
size_t valid_sequence_length(std::string_view s) {
  const auto b = [&](size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::uint8_t lead = b(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  std::uint8_t lo = 0x80, hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  if (b(1) < lo || b(1) > hi) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (b(i) < 0x80 || b(i) > 0xBF) return 0;
  }
  return length;
}

// How many bytes of an invalid sequence one U+FFFD stands for: the maximal
// prefix of a well-formed sequence, at least one byte ("substitution of
// maximal subparts", the practice of the Encoding standard).
size_t invalid_prefix_length(std::string_view s) {
  const auto lead = static_cast<std::uint8_t>(s[0]);
  size_t expected = 0;
  std::uint8_t lo = 0x80, hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    expected = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    expected = 3;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    expected = 4;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return 1;
  }
  size_t i = 1;
  for (; i < expected && i < s.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(s[i]);
    const std::uint8_t l = i == 1 ? lo : 0x80;
    const std::uint8_t h = i == 1 ? hi : 0xBF;
    if (c < l || c > h) break;
  }
  return i;
}

std::string to_valid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    if (const size_t n = valid_sequence_length(bytes); n > 0) {
      out.append(bytes.substr(0, n));
      bytes.remove_prefix(n);
    } else {
      out.append(kReplacement);
      bytes.remove_prefix(invalid_prefix_length(bytes));
    }
  }
  return out;
}

}  // namespace

std::string_view extract_request_path(std::string_view url) {
  if (const size_t cut = url.find_first_of("?#"); cut != std::string_view::npos) {
    url = url.substr(0, cut);
  }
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
        i += 2;
        continue;
      }
    }
    bytes.push_back(text[i]);
  }
  return to_valid_utf8(bytes);
}

std::string normalize_asset_path(std::string_view path) {
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  std::string decoded = percent_decode_lossy(path);
  if (!decoded.empty() && decoded.front() == '/') decoded.erase(0, 1);
  if (decoded.empty()) decoded = "index.html";
  return decoded;
}

}  // namespace tavimek::assets
