/*
 * Checks a date-time strictly from left to right and returns it with its letters in upper case.
 * normalize_rfc3339 drives a Reader, whose position moves only when a read succeeds, and gives up
 * at the first part that does not fit. The offset is checked but not applied, so the result keeps
 * the time zone it was written in.
 */
#include "updater/rfc3339.h"

namespace tavimek::updater {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Exactly `count` digits as a number, or -1.
  int digits(size_t count) {
    // A failed read returns before pos_ moves, which the fraction loop in normalize_rfc3339
    // depends on.
    if (pos_ + count > text_.size()) return -1;
    int value = 0;
    for (size_t i = 0; i < count; ++i) {
      const char c = text_[pos_ + i];
      if (c < '0' || c > '9') return -1;
      value = value * 10 + (c - '0');
    }
    pos_ += count;
    return value;
  }
  bool literal(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  std::optional<char> next() {
    if (pos_ >= text_.size()) return std::nullopt;
    return text_[pos_++];
  }
  [[nodiscard]] bool done() const { return pos_ == text_.size(); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// `month` must be 1 to 12, as it indexes the table; the caller checks that first. February has 29
// days in 2000 and 2024 but 28 in 1900.
int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<std::string> normalize_rfc3339(std::string_view text) {
  Reader r(text);
  const int year = r.digits(4);
  if (year < 0 || !r.literal('-')) return std::nullopt;
  const int month = r.digits(2);
  // The lower bound also catches the -1 that digits returns on failure.
  if (month < 1 || month > 12 || !r.literal('-')) return std::nullopt;
  const int day = r.digits(2);
  if (day < 1 || day > days_in_month(year, month)) return std::nullopt;
  if (!r.literal('T') && !r.literal('t')) return std::nullopt;
  const int hour = r.digits(2);
  if (hour < 0 || hour > 23 || !r.literal(':')) return std::nullopt;
  const int minute = r.digits(2);
  if (minute < 0 || minute > 59 || !r.literal(':')) return std::nullopt;
  const int second = r.digits(2);
  if (second < 0 || second > 60) return std::nullopt;
  if (r.literal('.')) {
    // At least one digit must follow the point. The loop then takes the rest and stops, without
    // consuming it, at the zone character.
    if (r.digits(1) < 0) return std::nullopt;
    while (r.digits(1) >= 0) {
    }
  }
  const auto zone = r.next();
  if (!zone) return std::nullopt;
  if (*zone == '+' || *zone == '-') {
    const int offset_hour = r.digits(2);
    if (offset_hour < 0 || offset_hour > 23 || !r.literal(':')) return std::nullopt;
    const int offset_minute = r.digits(2);
    if (offset_minute < 0 || offset_minute > 59) return std::nullopt;
  } else if (*zone != 'Z' && *zone != 'z') {
    return std::nullopt;
  }
  if (!r.done()) return std::nullopt;
  std::string normalized(text);
  // The date part has a fixed width of ten characters, so index 10 is the separator. A zone letter
  // can only be last, since done() held: "2024-05-01t12:30:00z" becomes "2024-05-01T12:30:00Z".
  normalized[10] = 'T';
  if (normalized.back() == 'z') normalized.back() = 'Z';
  return normalized;
}

}  // namespace tavimek::updater
