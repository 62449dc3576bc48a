// The codes the asset layer's failures carry (see result.h).
#pragma once

#include <string_view>

namespace tavimek::asset_errors {

// An entry of the compiled-in table does not decompress to what it says.
inline constexpr std::string_view kAssetCorrupt = "asset_corrupt";

}  // namespace tavimek::asset_errors
