// Result<T>: a value or an error code with an optional detail.
//
// Errors are short snake_case codes that tell the caller what to do
// ("session_secret_key_not_allowed"); the detail carries context for a human
// and never replaces the code. Nothing here throws.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace tavimek {

struct Error {
  std::string code;
  std::string detail;

  // "code" or "code: detail", the form shown to callers that take one string.
  [[nodiscard]] std::string message() const { return detail.empty() ? code : code + ": " + detail; }
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}      // NOLINT: implicit by design
  Result(Error error) : state_(std::move(error)) {}  // NOLINT

  [[nodiscard]] bool ok() const { return state_.index() == 0; }
  [[nodiscard]] const T& value() const& { return std::get<0>(state_); }
  [[nodiscard]] T&& value() && { return std::get<0>(std::move(state_)); }
  [[nodiscard]] const Error& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

}  // namespace tavimek
