// Serves an asset table to a WebKit web context under the "tavimek" scheme.
// Every request is answered from memory (assets/asset_server.h); the answer
// carries exactly one header, Content-Type, so fetch() sees the type too
// (WebKitGTK 2.50 does not expose the content type set on the response
// object to fetch()). Main thread only.
#pragma once

#include <webkit/webkit.h>

#include "assets/asset_table.h"

namespace tavimek::shell {

void register_asset_scheme(WebKitWebContext* context, const assets::AssetTable& table);

}  // namespace tavimek::shell
