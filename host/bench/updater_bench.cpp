// What verifying an update archive costs next to hashing it alone.
//
// For a 50 MB archive (random bytes: a compressed archive looks like that):
//   blake2b         BLAKE2b-512 of the archive, the floor of a pre-hashed check;
//   verify          decode key and signature, check key ids, Ed25519 over the
//                   digest and the global signature, the archive in one piece;
//   verify_streamed the same fed in 16 KiB pieces through StreamingVerifier,
//                   as the updater checks a download while it arrives;
//   verify_legacy   the same with a legacy signature (Ed25519 over the whole
//                   archive, SHA-512 inside), for comparison.
// Throughput is reported in bytes per second; scripts/bench may read the
// medians and report verify / blake2b and verify_streamed / blake2b.
#include <benchmark/benchmark.h>
#include <sodium.h>

#include <string>
#include <string_view>

#include "testing/in_process_minisign.h"
#include "updater/minisign.h"

namespace {

constexpr size_t kArchiveSize = 50 * 1000 * 1000;

const std::string& archive() {
  static const std::string data = [] {
    if (sodium_init() < 0) std::abort();
    std::string bytes(kArchiveSize, '\0');
    randombytes_buf(bytes.data(), bytes.size());
    return bytes;
  }();
  return data;
}

void BM_Blake2b512(benchmark::State& state) {
  const std::string& data = archive();
  unsigned char digest[crypto_generichash_BYTES_MAX];
  for (auto _ : state) {
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size(), nullptr, 0);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

void BM_Verify(benchmark::State& state) {
  const std::string& data = archive();
  const tavimek::updater::testing::InProcessMinisignKey key;
  const std::string public_key = key.public_key();
  const std::string signature = key.sign(data);
  for (auto _ : state) {
    auto verified = tavimek::updater::verify_archive(public_key, signature, data);
    if (!verified.ok()) state.SkipWithError(verified.error().message().c_str());
    benchmark::DoNotOptimize(verified);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

void BM_VerifyStreamed(benchmark::State& state) {
  const std::string_view data = archive();
  const tavimek::updater::testing::InProcessMinisignKey key;
  const std::string public_key = key.public_key();
  const std::string signature = key.sign(data);
  constexpr size_t kPiece = 16 * 1024;  // what libcurl hands over at a time
  for (auto _ : state) {
    const auto decoded_key = tavimek::updater::decode_public_key(public_key);
    const auto decoded_signature = tavimek::updater::decode_signature(signature);
    if (!decoded_key.ok() || !decoded_signature.ok()) state.SkipWithError("undecodable");
    tavimek::updater::StreamingVerifier verifier(decoded_key.value(), decoded_signature.value());
    for (size_t at = 0; at < data.size(); at += kPiece) verifier.update(data.substr(at, kPiece));
    auto verified = verifier.finish();
    if (!verified.ok()) state.SkipWithError(verified.error().message().c_str());
    benchmark::DoNotOptimize(verified);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

void BM_VerifyLegacy(benchmark::State& state) {
  const std::string& data = archive();
  const tavimek::updater::testing::InProcessMinisignKey key;
  auto signature = tavimek::updater::decode_signature(key.sign(data)).value();
  const auto public_key = tavimek::updater::decode_public_key(key.public_key()).value();
  // Marked legacy, Ed25519 runs over the whole archive (SHA-512 inside). The
  // relabelled signature does not hold, which costs the same work.
  signature.prehashed = false;
  for (auto _ : state) {
    auto verified = tavimek::updater::verify(public_key, signature, data);
    benchmark::DoNotOptimize(verified);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

BENCHMARK(BM_Blake2b512)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Verify)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_VerifyStreamed)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_VerifyLegacy)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
