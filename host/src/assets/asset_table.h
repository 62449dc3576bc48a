// A read-only table of Brotli-compressed files keyed by path ("/index.html").
//
// The table is a static array laid out by a perfect hash (see
// perfect_hash.h): find() hashes the key once and compares it with the one
// entry in that slot, so lookups are constant time and allocate nothing.
// The embedded front end is one such table, generated at build time;
// tests build their own with OwnedAssetTable (tests/owned_asset_table.h).
// Thread-safe: the table is immutable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tavimek::assets {

struct AssetEntry {
  std::string_view key;                   // empty in unused slots
  std::span<const unsigned char> brotli;  // compressed bytes
  std::size_t size = 0;                   // uncompressed size
};

class AssetTable {
 public:
  constexpr AssetTable(std::span<const AssetEntry> slots, std::uint64_t seed)
      : slots_(slots), seed_(seed) {}

  // The entry stored under `key` (with its leading '/'), or nullptr.
  [[nodiscard]] const AssetEntry* find(std::string_view key) const;

  [[nodiscard]] std::span<const AssetEntry> slots() const { return slots_; }

 private:
  std::span<const AssetEntry> slots_;  // size is a power of two
  std::uint64_t seed_;
};

// The front end compiled into this executable.
[[nodiscard]] const AssetTable& embedded_assets();

}  // namespace tavimek::assets
