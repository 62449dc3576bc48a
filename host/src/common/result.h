// Result<T>: a value or an error code with an optional detail; Result<void>:
// success or an error. The one error model of the host.
//
// Errors are short snake_case codes that tell the caller what to do
// ("session_secret_key_not_allowed"); the detail carries context for a human
// and never replaces the code. Nothing here throws.
#pragma once

#include <optional>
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

// Success carries nothing: `return {};`.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}  // NOLINT: implicit by design

  [[nodiscard]] bool ok() const { return !error_.has_value(); }
  [[nodiscard]] const Error& error() const { return *error_; }

 private:
  std::optional<Error> error_;
};

// Ends the enclosing function with the error of `expr` (any Result) when it
// failed. The function returns a Result (or an Error).
#define TAVIMEK_RETURN_IF_ERROR(expr)                             \
  do {                                                            \
    if (auto&& tavimek_status_ = (expr); !tavimek_status_.ok()) { \
      return tavimek_status_.error();                             \
    }                                                             \
  } while (false)

// `TAVIMEK_ASSIGN_OR_RETURN(Type name, expr);` declares `name` holding the
// value of `expr` (a Result<Type>), or ends the enclosing function with its
// error.
#define TAVIMEK_ASSIGN_OR_RETURN(declaration, expr) \
  TAVIMEK_ASSIGN_OR_RETURN_WITH(TAVIMEK_RESULT_NAME(__LINE__), declaration, expr)
#define TAVIMEK_RESULT_NAME(line) TAVIMEK_RESULT_NAME_JOIN(tavimek_result_, line)
#define TAVIMEK_RESULT_NAME_JOIN(a, b) a##b
#define TAVIMEK_ASSIGN_OR_RETURN_WITH(result, declaration, expr) \
  auto result = (expr);                                          \
  if (!result.ok()) return result.error();                       \
  declaration = std::move(result).value()

}  // namespace tavimek
