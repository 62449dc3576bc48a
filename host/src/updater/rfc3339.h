// RFC 3339 date-times ("2024-05-01T12:30:00Z", "2024-05-01t12:30:00.5+02:00").
//
// normalize_rfc3339 checks that `text` is one RFC 3339 date-time (section
// 5.6: a real calendar day, hours 00-23, minutes 00-59, seconds 00-60 for a
// leap second, an optional fraction, "Z" or a numeric offset) and returns it
// with the separator and the zone letter upper-cased; nullopt otherwise.
// Pure function, never throws.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavimek::updater {

[[nodiscard]] std::optional<std::string> normalize_rfc3339(std::string_view text);

}  // namespace tavimek::updater
