// An AssetTable built at run time from (path, bytes) pairs, laid out by the
// same perfect hash and Brotli compression as the generated one, so tests
// can serve contents of their own (a table without "index.html", say).
#pragma once

#include <brotli/encode.h>

#include <map>
#include <string>
#include <vector>

#include "assets/asset_table.h"
#include "assets/perfect_hash.h"

namespace tavimek::assets {

class OwnedAssetTable {
 public:
  explicit OwnedAssetTable(const std::map<std::string, std::string>& files) {
    for (const auto& [key, raw] : files) {
      keys_.push_back(key);
      size_t size = BrotliEncoderMaxCompressedSize(raw.size()) + 16;
      std::string compressed(size, '\0');
      BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, raw.size(),
                            reinterpret_cast<const uint8_t*>(raw.data()), &size,
                            reinterpret_cast<uint8_t*>(compressed.data()));
      compressed.resize(size);
      compressed_.push_back(std::move(compressed));
      sizes_.push_back(raw.size());
    }
    const PerfectHashLayout layout = find_perfect_hash(keys_);
    slots_.resize(layout.slot_count);
    for (size_t i = 0; i < keys_.size(); ++i) {
      const auto& bytes = compressed_[i];
      slots_[layout.slot_of_key[i]] = {
          keys_[i],
          {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()},
          sizes_[i]};
    }
    seed_ = layout.seed;
  }
  OwnedAssetTable(const OwnedAssetTable&) = delete;
  OwnedAssetTable& operator=(const OwnedAssetTable&) = delete;

  [[nodiscard]] AssetTable table() const { return AssetTable(slots_, seed_); }
  [[nodiscard]] std::vector<AssetEntry>& mutable_slots() { return slots_; }

 private:
  std::vector<std::string> keys_;
  std::vector<std::string> compressed_;
  std::vector<size_t> sizes_;
  std::vector<AssetEntry> slots_;
  std::uint64_t seed_ = 0;
};

}  // namespace tavimek::assets
