// The secret store's answers read as one string, so a table of cases can
// hold them: "value:<text>" (found), "null" (nothing stored), "ok" (written
// or removed), or the error's message ("code" or "code: detail").
#pragma once

#include <optional>
#include <string>

#include "common/result.h"

namespace tavimek::testing {

inline std::string answer_of(const Result<std::optional<std::string>>& read) {
  if (!read.ok()) return read.error().message();
  return read.value() ? "value:" + *read.value() : "null";
}

inline std::string answer_of(const Result<void>& done) {
  return done.ok() ? "ok" : done.error().message();
}

}  // namespace tavimek::testing
