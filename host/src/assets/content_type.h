// The Content-Type an asset is served with, chosen by its file extension.
// Unknown extensions get "application/octet-stream". Pure; never fails.
#pragma once

#include <string_view>

namespace tavimek::assets {

[[nodiscard]] std::string_view content_type_for(std::string_view path);

}  // namespace tavimek::assets
