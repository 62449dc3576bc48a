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

// What a lead byte announces: the sequence length and the range of the
// byte after it (Unicode 15, table 3-7: no overlongs, no surrogates,
// nothing above U+10FFFF). Length 0 for a byte that cannot start a sequence.
struct Lead {
  size_t length = 0;
  std::uint8_t lo = 0x80, hi = 0xBF;
};

Lead classify_lead(std::uint8_t b) {
  if (b < 0x80) return {1};
  if (b >= 0xC2 && b <= 0xDF) return {2};
  if (b >= 0xE0 && b <= 0xEF)
    return {3, std::uint8_t(b == 0xE0 ? 0xA0 : 0x80), std::uint8_t(b == 0xED ? 0x9F : 0xBF)};
  if (b >= 0xF0 && b <= 0xF4)
    return {4, std::uint8_t(b == 0xF0 ? 0x90 : 0x80), std::uint8_t(b == 0xF4 ? 0x8F : 0xBF)};
  return {0};
}

// How many bytes at the start of `s` form one well-formed sequence (`valid`
// true), or else how many one U+FFFD stands for: the maximal prefix of a
// well-formed sequence, at least one byte ("substitution of maximal
// subparts", the practice of the Encoding standard).
struct Step {
  size_t length;
  bool valid;
};

Step next_step(std::string_view s) {
  const Lead lead = classify_lead(static_cast<std::uint8_t>(s[0]));
  if (lead.length == 0) return {1, false};
  size_t i = 1;
  for (; i < lead.length && i < s.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(s[i]);
    if (c < (i == 1 ? lead.lo : 0x80) || c > (i == 1 ? lead.hi : 0xBF)) break;
  }
  return {i, i == lead.length};
}

std::string to_valid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const Step step = next_step(bytes);
    if (step.valid) {
      out.append(bytes.substr(0, step.length));
    } else {
      out.append(kReplacement);
    }
    bytes.remove_prefix(step.length);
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
