// What serving an asset costs next to decoding its Brotli bytes alone.
//
// For each table (the front end compiled into the executable, and a
// synthetic page with a 400 KB script) the largest ".js" entry is found at
// run time and measured three ways:
//   serve       serve_asset(table, "tavimek://localhost<key>"): URL parsing,
//               lookup with fallbacks, decompression into a new string and
//               the content type, i.e. everything the scheme handler asks for;
//   decompress  BrotliDecoderDecompress into a buffer allocated once, the
//               floor that serving can only approach;
//   entry       decompress_entry(), decoding into a freshly allocated string.
// scripts/bench reads the medians and reports serve / decompress.
#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assets/asset_server.h"

namespace tavimek::assets {
const AssetTable& bench_assets();
}

namespace {

using tavimek::assets::AssetEntry;
using tavimek::assets::AssetTable;

using TableFn = const AssetTable& (*)();

const AssetEntry* largest_script(const AssetTable& table) {
  const AssetEntry* best = nullptr;
  for (const AssetEntry& entry : table.slots()) {
    if (entry.key.ends_with(".js") && (best == nullptr || entry.size > best->size)) best = &entry;
  }
  return best;
}

std::string url_of(const AssetEntry& entry) {
  return "tavimek://localhost" + std::string(entry.key);
}

void label(benchmark::State& state, const AssetEntry& entry) {
  state.SetLabel(std::string(entry.key) + " " + std::to_string(entry.brotli.size()) + " -> " +
                 std::to_string(entry.size) + " bytes");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * entry.size));
}

void serve(benchmark::State& state, TableFn table_fn) {
  const AssetTable& table = table_fn();
  const AssetEntry* entry = largest_script(table);
  if (entry == nullptr) return state.SkipWithError("no .js entry in the table");
  const std::string url = url_of(*entry);
  for (auto _ : state) {
    tavimek::assets::AssetResponse response = tavimek::assets::serve_asset(table, url);
    benchmark::DoNotOptimize(response.body.data());
    if (response.status != 200) return state.SkipWithError("serve_asset did not answer 200");
  }
  label(state, *entry);
}

void decompress(benchmark::State& state, TableFn table_fn) {
  const AssetEntry* entry = largest_script(table_fn());
  if (entry == nullptr) return state.SkipWithError("no .js entry in the table");
  std::vector<uint8_t> out(entry->size);
  for (auto _ : state) {
    size_t decoded = out.size();
    const auto result =
        BrotliDecoderDecompress(entry->brotli.size(), entry->brotli.data(), &decoded, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
    if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != entry->size) {
      return state.SkipWithError("the entry does not decode");
    }
  }
  label(state, *entry);
}

void entry_decompress(benchmark::State& state, TableFn table_fn) {
  const AssetEntry* entry = largest_script(table_fn());
  if (entry == nullptr) return state.SkipWithError("no .js entry in the table");
  for (auto _ : state) {
    auto body = tavimek::assets::decompress_entry(*entry);
    benchmark::DoNotOptimize(body);
    if (!body.ok()) return state.SkipWithError("the entry does not decode");
  }
  label(state, *entry);
}

// Serving must hand out exactly the decoded bytes, or the timings compare
// different work.
bool same_bytes(TableFn table_fn) {
  const AssetTable& table = table_fn();
  const AssetEntry* entry = largest_script(table);
  if (entry == nullptr) return true;  // reported by the benchmark itself
  const auto served = tavimek::assets::serve_asset(table, url_of(*entry));
  const auto decoded = tavimek::assets::decompress_entry(*entry);
  return served.status == 200 && served.served_key == entry->key && decoded.ok() &&
         served.body == decoded.value();
}

}  // namespace

int main(int argc, char** argv) {
  // The host tunes its allocator the same way before serving.
  tavimek::assets::tune_allocator_for_serving();
  const struct {
    const char* name;
    TableFn table;
  } tables[] = {{"page", &tavimek::assets::embedded_assets},
                {"synthetic400k", &tavimek::assets::bench_assets}};
  for (const auto& t : tables) {
    if (!same_bytes(t.table)) {
      std::fprintf(stderr, "asset_bench: serving %s does not give the decoded bytes\n", t.name);
      return 1;
    }
    const std::string suffix = std::string("/") + t.name;
    benchmark::RegisterBenchmark(("serve" + suffix).c_str(), serve, t.table);
    benchmark::RegisterBenchmark(("decompress" + suffix).c_str(), decompress, t.table);
    benchmark::RegisterBenchmark(("entry" + suffix).c_str(), entry_decompress, t.table);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
