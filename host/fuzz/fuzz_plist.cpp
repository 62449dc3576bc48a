// The bundle's Info.plist is read on relaunch; any text must be read safely.
#include <cstdint>
#include <string_view>

#include "app/services/bundle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)tavimek::plist_string(text, "CFBundleExecutable");
  return 0;
}
