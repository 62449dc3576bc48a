/*
 * Parses semantic versions, orders them and writes them back as text. parse_semver peels the
 * string from the right, build metadata first, then the pre-release, and leaves the three core
 * numbers. Pre-release and build identifiers stay as text, so to_string can reproduce them exactly
 * and compare decides for each pair whether to treat them as numbers. Build metadata takes part in
 * the order as a last tie-break, which goes beyond semver.org precedence.
 */
#include "updater/semver.h"

#include <algorithm>
#include <charconv>

namespace tavimek::updater {
namespace {

bool is_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_identifier(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
  });
}

// Refuses an empty string, a sign, a leading zero ("01", though "0" is fine) and values over 64
// bits: 18446744073709551616 is out of range and gives nullopt.
std::optional<std::uint64_t> parse_number(std::string_view s) {
  if (!is_digits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Gives at least one part, and empty parts are kept: "1..2" yields "1", "" and "2". The callers
// rely on this to reject stray dots. The parts are views into `s`.
std::vector<std::string_view> split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = s.find(separator, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// semver.org rule 11.4: numeric identifiers compare numerically and rank
// below alphanumeric ones; alphanumeric ones compare in ASCII order.
std::strong_ordering compare_identifier(const std::string& a, const std::string& b) {
  const bool a_numeric = is_digits(a), b_numeric = is_digits(b);
  if (a_numeric && b_numeric) {
    // Without leading zeros a longer number is a larger one; build metadata
    // may have leading zeros, so strip them before comparing lengths.
    const std::string_view x =
        std::string_view(a).substr(std::min(a.find_first_not_of('0'), a.size()));
    // For an all-zero identifier the search finds nothing, so min turns the result into an empty
    // view; "0" thus has length 0 and ranks below "1".
    const std::string_view y =
        std::string_view(b).substr(std::min(b.find_first_not_of('0'), b.size()));
    // Comparing length and then digits avoids converting to an integer, so build numbers of any
    // length work: "10" beats "9" by length.
    if (x.size() != y.size()) return x.size() <=> y.size();
    if (const auto c = x.compare(y); c != 0) return c <=> 0;
    // Equal values with different zero padding still need an order, and the longer text ranks
    // higher: "7" comes before "007". Only identical identifiers compare equal.
    return a.size() <=> b.size();
  }
  if (a_numeric != b_numeric)
    return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
  return a.compare(b) <=> 0;
}

std::strong_ordering compare_identifiers(const std::vector<std::string>& a,
                                         const std::vector<std::string>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (const auto c = compare_identifier(a[i], b[i]); c != 0) return c;
  }
  // When all shared positions are equal the longer list ranks higher, so "alpha" comes before
  // "alpha.1".
  return a.size() <=> b.size();
}

}  // namespace

std::optional<SemVer> parse_semver(std::string_view text) {
  SemVer version;
  std::string_view core = text;
  // The plus sign must be handled before the dash, because build metadata may itself contain
  // dashes: in "1.0.0+a-b" the dash does not start a pre-release.
  if (const size_t plus = core.find('+'); plus != std::string_view::npos) {
    for (std::string_view id : split(core.substr(plus + 1), '.')) {
      if (!is_identifier(id)) return std::nullopt;
      version.build.emplace_back(id);
    }
    core = core.substr(0, plus);
  }
  if (const size_t dash = core.find('-'); dash != std::string_view::npos) {
    for (std::string_view id : split(core.substr(dash + 1), '.')) {
      // Numeric pre-release identifiers may not have leading zeros or exceed 64 bits, so
      // "1.0.0-01" fails while "1.0.0+01" passes. parse_number serves only as a check here.
      if (!is_identifier(id) || (is_digits(id) && !parse_number(id))) return std::nullopt;
      version.pre.emplace_back(id);
    }
    core = core.substr(0, dash);
  }
  const auto numbers = split(core, '.');
  if (numbers.size() != 3) return std::nullopt;
  const auto major = parse_number(numbers[0]);
  const auto minor = parse_number(numbers[1]);
  const auto patch = parse_number(numbers[2]);
  if (!major || !minor || !patch) return std::nullopt;
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

std::strong_ordering compare(const SemVer& a, const SemVer& b) {
  if (const auto c = a.major <=> b.major; c != 0) return c;
  if (const auto c = a.minor <=> b.minor; c != 0) return c;
  if (const auto c = a.patch <=> b.patch; c != 0) return c;
  // A pre-release ranks below the release it leads up to.
  if (a.pre.empty() != b.pre.empty()) {
    return a.pre.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  }
  if (const auto c = compare_identifiers(a.pre, b.pre); c != 0) return c;
  // Reached only when core and pre-release are equal. A version with build metadata ranks above
  // the same one without: 1.0.0 is below 1.0.0+1.
  if (a.build.empty() != b.build.empty()) {
    return a.build.empty() ? std::strong_ordering::less : std::strong_ordering::greater;
  }
  return compare_identifiers(a.build, b.build);
}

std::string SemVer::to_string() const {
  std::string s = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  // The first identifier gets the section's own mark and later ones a dot: pre {"beta", "2"} and
  // build {"7"} on 1.4.0 give "1.4.0-beta.2+7".
  for (size_t i = 0; i < pre.size(); ++i) s += (i == 0 ? "-" : ".") + pre[i];
  for (size_t i = 0; i < build.size(); ++i) s += (i == 0 ? "+" : ".") + build[i];
  return s;
}

}  // namespace tavimek::updater
