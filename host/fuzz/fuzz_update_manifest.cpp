// The update manifest comes from the network: any body must parse or fail
// cleanly, and so must the version and date texts inside it.
#include <cstdint>
#include <string_view>

#include "updater/manifest.h"
#include "updater/rfc3339.h"
#include "updater/semver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto manifest = tavimek::updater::parse_manifest_text(text);
  if (manifest.ok()) {
    (void)tavimek::updater::select_artifact(manifest.value(),
                                            {"darwin-aarch64-app", "darwin-aarch64"}, std::nullopt);
  }
  (void)tavimek::updater::parse_semver(text);
  (void)tavimek::updater::normalize_rfc3339(text);
  return 0;
}
