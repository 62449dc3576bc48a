// The archive's signature comes from the manifest: any text, Base64 or not,
// must decode or fail cleanly, and verification must never accept it for
// a key that did not sign.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "updater/minisign.h"

namespace {
// A minisign public key (Base64 of the key file) whose secret key is gone.
constexpr std::string_view kKey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgNTVCNzQzNzU3MDIwRjI4RgpSV1NQOGlCd2RVTzNW"
    "Y1FYNGZGUDVzditKZ0NSejNhd0lWSWloYkQrZlJPYW5LVVJDc0w2RytUYQo=";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (tavimek::updater::verify_archive(kKey, text, "archive").ok()) std::abort();
  (void)tavimek::updater::parse_signature(text);
  (void)tavimek::updater::parse_public_key(text);
  return 0;
}
