// The page's arguments of the updater commands, read into plain options.
//
// check:                 headers, timeout, proxy, target, allowDowngrades
// download_and_install:  rid, headers, timeout, proxy (and onEvent, the
// download:              page's channel, which the bridge adapter reads)
// install:               rid
//
// `headers` is a list of [name, value] string pairs; `timeout` a whole
// number of milliseconds (for the check the limit of the whole exchange,
// for the downloads the limit on a stall: see updater.h); `rid` the resource id a check returned;
// every member but `rid` may be absent or null. Anything else fails with the code
// "invalid_arguments" and a detail naming the member. Never throws.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "common/result.h"
#include "updater/updater.h"

namespace tavimek::updater {

[[nodiscard]] Result<CheckOptions> check_options_from(const nlohmann::json& args);
[[nodiscard]] Result<DownloadOptions> download_options_from(const nlohmann::json& args);
[[nodiscard]] Result<Rid> rid_from(const nlohmann::json& args);

}  // namespace tavimek::updater
