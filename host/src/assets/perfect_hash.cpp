/*
 * Tries seeds in order until no two keys share a slot, doubling the table when a size runs out of
 * seeds.
 */
#include "assets/perfect_hash.h"

namespace tavimek::assets {

PerfectHashLayout find_perfect_hash(std::span<const std::string> keys) {
  // Starts at no less than two slots per key: 5 keys begin with 16.
  std::size_t slots = 1;
  while (slots < keys.size() * 2) slots <<= 1;
  constexpr std::uint64_t kSeedsPerSize = 1 << 16;
  // Equal keys collide under every seed, so duplicates would keep this loop running.
  for (;; slots <<= 1) {
    std::vector<bool> used(slots);
    std::vector<std::size_t> slot_of_key(keys.size());
    for (std::uint64_t seed = 0; seed < kSeedsPerSize; ++seed) {
      used.assign(slots, false);
      bool collided = false;
      for (std::size_t i = 0; i < keys.size() && !collided; ++i) {
        const std::size_t slot = hash_key(keys[i], seed) & (slots - 1);
        collided = used[slot];
        used[slot] = true;
        slot_of_key[i] = slot;
      }
      if (!collided) return {seed, slots, std::move(slot_of_key)};
    }
  }
}

}  // namespace tavimek::assets
