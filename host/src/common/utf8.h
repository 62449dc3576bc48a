// UTF-8 as the host reads it from outside: well-formedness after Unicode 15,
// table 3-7 (no overlongs, no surrogates, nothing above U+10FFFF), lossy
// decoding that puts U+FFFD for each maximal subpart of an ill-formed
// sequence (the practice of the Encoding standard), and the White_Space
// property of the Unicode character database.
//
// Pure functions over any bytes (NUL included); they never throw.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavimek {

struct CodePoint {
  char32_t value;
  std::size_t length;  // bytes it takes in the text
};

// The code point that starts `bytes`, or nullopt when `bytes` is empty or
// does not start with a well-formed sequence.
[[nodiscard]] std::optional<CodePoint> decode_first(std::string_view bytes);

[[nodiscard]] bool is_valid_utf8(std::string_view bytes);

// `bytes` with every ill-formed part replaced by U+FFFD. ASCII bytes are
// never swallowed into a replaced part.
[[nodiscard]] std::string to_valid_utf8(std::string_view bytes);

// True for the 25 code points with the White_Space property (tab to
// carriage return, space, U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028,
// U+2029, U+202F, U+205F, U+3000).
[[nodiscard]] bool is_unicode_white_space(char32_t c);

}  // namespace tavimek
