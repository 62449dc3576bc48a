// The Content-Type an asset is served with, chosen by its file extension
// (any case). The table, and the type of unknown extensions, come from
// contract/content-types.json (generated into content_type_table.h).
// Pure; never fails.
#pragma once

#include <string_view>

namespace tavimek::assets {

[[nodiscard]] std::string_view content_type_for(std::string_view path);

// The type of the plain-text body of an error answer (status 500).
[[nodiscard]] std::string_view error_content_type();

}  // namespace tavimek::assets
