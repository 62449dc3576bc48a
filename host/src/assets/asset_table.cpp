/*
 * Maps a key to one slot by masking its seeded hash, so the slot count must be a power of two.
 */
#include "assets/asset_table.h"

#include "assets/perfect_hash.h"

namespace tavimek::assets {

const AssetEntry* AssetTable::find(std::string_view key) const {
  if (slots_.empty()) return nullptr;
  const AssetEntry& entry = slots_[hash_key(key, seed_) & (slots_.size() - 1)];
  // Unused slots hold an empty key, so looking up an empty key must miss.
  return !entry.key.empty() && entry.key == key ? &entry : nullptr;
}

}  // namespace tavimek::assets
