#include "common/utf8.h"

#include <cstdint>

namespace tavimek {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// What a lead byte announces: the sequence length and the range of the
// byte after it. Length 0 for a byte that cannot start a sequence.
struct Lead {
  std::size_t length = 0;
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
// well-formed sequence, at least one byte.
struct Step {
  std::size_t length;
  bool valid;
};

Step next_step(std::string_view s) {
  const Lead lead = classify_lead(static_cast<std::uint8_t>(s[0]));
  if (lead.length == 0) return {1, false};
  std::size_t i = 1;
  for (; i < lead.length && i < s.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(s[i]);
    if (c < (i == 1 ? lead.lo : 0x80) || c > (i == 1 ? lead.hi : 0xBF)) break;
  }
  return {i, i == lead.length};
}

}  // namespace

std::optional<CodePoint> decode_first(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  const Step step = next_step(bytes);
  if (!step.valid) return std::nullopt;
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  static constexpr std::uint8_t kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t value = lead & kLeadMask[step.length];
  for (std::size_t i = 1; i < step.length; ++i) {
    value = (value << 6) | (static_cast<std::uint8_t>(bytes[i]) & 0x3F);
  }
  return CodePoint{value, step.length};
}

bool is_valid_utf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const Step step = next_step(bytes);
    if (!step.valid) return false;
    bytes.remove_prefix(step.length);
  }
  return true;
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

bool is_unicode_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace tavimek
