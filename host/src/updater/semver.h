// Semantic versions (semver.org 2.0.0): parsing and precedence.
//
// A version is MAJOR.MINOR.PATCH with optional "-pre.release" and
// "+build.metadata" parts. Numbers have no leading zeros; identifiers are
// non-empty runs of [0-9A-Za-z-]. Precedence is semver.org's: the numbers
// numerically, then a pre-release below its release, pre-release identifiers
// field by field (numeric ones numerically and below alphanumeric ones,
// which compare in ASCII order; a shorter list first when all else is
// equal). Build metadata does not take part in semver.org's precedence; here
// it only breaks the ties that remain (none before some, then field by field
// like pre-release), so that the order is total. Pure functions, never throw.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavimek::updater {

struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre;    // the dot-separated pre-release identifiers
  std::vector<std::string> build;  // the dot-separated build identifiers

  [[nodiscard]] std::string to_string() const;
};

// nullopt when `text` is not exactly one semantic version.
[[nodiscard]] std::optional<SemVer> parse_semver(std::string_view text);

[[nodiscard]] std::strong_ordering compare(const SemVer& a, const SemVer& b);

inline bool operator==(const SemVer& a, const SemVer& b) { return compare(a, b) == 0; }
inline std::strong_ordering operator<=>(const SemVer& a, const SemVer& b) { return compare(a, b); }

}  // namespace tavimek::updater
