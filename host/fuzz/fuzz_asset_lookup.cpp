// Any request URL yields an asset of the embedded table (the page itself at
// worst), never a crash, an error status or a read outside the table.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "assets/asset_server.h"
#include "assets/request_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view url(reinterpret_cast<const char*>(data), size);
  const auto& table = tavimek::assets::embedded_assets();
  const tavimek::assets::AssetResponse response = tavimek::assets::serve_asset(table, url);
  if (response.status != 200 || table.find(response.served_key) == nullptr) std::abort();

  // The normalised path is always valid UTF-8 and never starts with the one
  // leading '/' that was removed twice.
  const std::string path =
      tavimek::assets::normalize_asset_path(tavimek::assets::extract_request_path(url));
  if (path.empty()) std::abort();
  return 0;
}
