// The hash and the seed search behind the asset table's perfect hashing.
//
// The generator runs find_perfect_hash over the asset keys at build time and
// writes the seed and slot count into the generated table; lookups at run
// time then cost one hash and one key comparison. Pure functions, no errors:
// a layout always exists because the slot count grows until one is found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavimek::assets {

// FNV-1a over the key with the seed folded into the offset basis, followed by
// a 64-bit finaliser so that low bits (used for the slot) depend on every byte.
[[nodiscard]] constexpr std::uint64_t hash_key(std::string_view key, std::uint64_t seed) {
  std::uint64_t h = 0xcbf29ce484222325ULL ^ (seed * 0x9E3779B97F4A7C15ULL);
  for (const char c : key) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return h;
}

struct PerfectHashLayout {
  std::uint64_t seed = 0;
  std::size_t slot_count = 1;            // a power of two
  std::vector<std::size_t> slot_of_key;  // parallel to the input keys
};

// Keys must be distinct.
[[nodiscard]] PerfectHashLayout find_perfect_hash(std::span<const std::string> keys);

}  // namespace tavimek::assets
