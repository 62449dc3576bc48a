// Update endpoint addresses: the HTTPS rule and template variables.
//
// is_secure_endpoint: the address uses the "https" scheme (any letter case)
// and names a host. Addresses are checked when the updater's settings are
// read, so a build can never fetch its manifest over plain HTTP.
//
// substitute_endpoint: replaces "{{current_version}}", "{{target}}",
// "{{arch}}" and "{{bundle_type}}" by the running version and the build's
// platform identity, and does the same for their percent-encoded spellings
// ("%7B%7Btarget%7D%7D", hex digits in either case), which is how the
// braces arrive when the address went through a URL parser. Other text is
// left as it is. Pure functions, never throw.
#pragma once

#include <string>
#include <string_view>

#include "updater/platform_identity.h"

namespace tavimek::updater {

[[nodiscard]] bool is_secure_endpoint(std::string_view url);

[[nodiscard]] std::string substitute_endpoint(std::string_view url,
                                              std::string_view current_version,
                                              const PlatformIdentity& platform);

}  // namespace tavimek::updater
