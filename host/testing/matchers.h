// gmock matchers for the host's Result<T> and Result<void> (and so for
// shell::CommandResult, a Result<Json>): what a test says about an outcome.
//
//   EXPECT_THAT(parse(text), IsOk());
//   EXPECT_THAT(parse(text), HasCode("manifest_not_json"));
//   EXPECT_THAT(parse(text), HasCode("manifest_not_json", HasSubstr("JSON")));
//
// HasCode's second argument, a matcher or a string, is for the detail: the
// sentence a user sees, where that sentence is what the test is about. A
// failed expectation prints the outcome (PrintTo below): the error's code
// and detail, or "ok" and the value. Test-only: needs gmock.
#pragma once

#include <gmock/gmock.h>

#include <ostream>
#include <string>
#include <type_traits>

#include "common/result.h"

namespace tavimek {

// How gtest prints a Result in its failure messages (found by ADL).
template <typename T>
void PrintTo(const Result<T>& result, std::ostream* os) {
  if (!result.ok()) {
    *os << "error " << ::testing::PrintToString(result.error().code) << " with detail "
        << ::testing::PrintToString(result.error().detail);
  } else if constexpr (std::is_void_v<T>) {
    *os << "ok";
  } else {
    *os << "ok: " << ::testing::PrintToString(result.value());
  }
}

namespace testing {

MATCHER(IsOk, negation ? "fails" : "succeeds") { return arg.ok(); }

MATCHER_P(HasCode, code,
          std::string(negation ? "does not fail" : "fails") + " with code " +
              ::testing::PrintToString(std::string(code))) {
  return !arg.ok() && arg.error().code == code;
}

MATCHER_P2(HasCode, code, detail,
           std::string(negation ? "does not fail" : "fails") + " with code " +
               ::testing::PrintToString(std::string(code)) + " and a detail that " +
               ::testing::DescribeMatcher<const std::string&>(detail)) {
  return !arg.ok() && arg.error().code == code &&
         ::testing::MatcherCast<const std::string&>(detail).Matches(arg.error().detail);
}

}  // namespace testing
}  // namespace tavimek
