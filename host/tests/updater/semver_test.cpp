/*
 * Checks the parsing and ordering of version numbers. An ascending list is compared pair by pair
 * in both directions, and shorter tests cover build metadata, the fields of a parsed version and
 * text that must be refused.
 */
#include "updater/semver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavimek::updater {
namespace {

// Each version ranks strictly below the next: semver.org's own precedence
// examples (rules 11.2 to 11.4), then the tie-breaking by build metadata.
const std::vector<std::string> kAscending = {
    "0.1.2",         "0.1.4-rc.1",     "0.1.4",
    "0.1.5",         "0.2.0",          "0.10.0",
    "1.0.0-alpha",   "1.0.0-alpha.1",  "1.0.0-alpha.beta",
    "1.0.0-beta",    "1.0.0-beta.2",   "1.0.0-beta.11",
    "1.0.0-rc.1",    "1.0.0",          "1.0.0+build.1",
    "1.0.0+build.2", "1.0.0+build.11", "2.0.0",
    "2.1.0",         "2.1.1",          "18446744073709551615.0.0",
};

// Comparing every later entry, not just the neighbour, also shows that the order is transitive: 21
// entries make 210 pairs.
TEST(SemVerTest, OrdersTheSemverOrgPrecedenceList) {
  for (size_t i = 0; i < kAscending.size(); ++i) {
    const auto a = parse_semver(kAscending[i]);
    ASSERT_TRUE(a) << kAscending[i];
    // A version must equal itself, or the strict comparisons below would prove little.
    EXPECT_EQ(compare(*a, *a), std::strong_ordering::equal) << kAscending[i];
    for (size_t j = i + 1; j < kAscending.size(); ++j) {
      const auto b = parse_semver(kAscending[j]);
      ASSERT_TRUE(b) << kAscending[j];
      EXPECT_LT(*a, *b) << kAscending[i] << " < " << kAscending[j];
      EXPECT_GT(*b, *a) << kAscending[j] << " > " << kAscending[i];
    }
  }
}

TEST(SemVerTest, BuildMetadataDecidesOnlyTies) {
  // A pre-release stays below its release whatever its build metadata says.
  EXPECT_LT(*parse_semver("1.0.0-rc.1+zzz"), *parse_semver("1.0.0"));
  EXPECT_LT(*parse_semver("1.0.0+999"), *parse_semver("1.0.1"));
  // Numeric parts compare as numbers: as text, "10" would come before "9".
  EXPECT_LT(*parse_semver("1.0.0+9"), *parse_semver("1.0.0+10"));
  // A numeric part ranks below one with letters.
  EXPECT_LT(*parse_semver("1.0.0+10"), *parse_semver("1.0.0+a"));
}

TEST(SemVerTest, ReadsEveryPartOfAVersion) {
  // "01a" may begin with a zero because it is not a number, and "007" may because build metadata
  // keeps its parts as written. The same zero makes "1.0.0-01" invalid below.
  const auto v = parse_semver("1.2.3-alpha.01a.0+build.007");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->major, 1u);
  EXPECT_EQ(v->minor, 2u);
  EXPECT_EQ(v->patch, 3u);
  EXPECT_EQ(v->pre, (std::vector<std::string>{"alpha", "01a", "0"}));
  EXPECT_EQ(v->build, (std::vector<std::string>{"build", "007"}));
  EXPECT_EQ(v->to_string(), "1.2.3-alpha.01a.0+build.007");
  EXPECT_TRUE(parse_semver("1.0.0-0A.is.legal"));
  EXPECT_TRUE(parse_semver("1.0.0+0.build.1-rc.10000aaa-kk-0.1"));
  EXPECT_TRUE(parse_semver("1.0.0-x-y-z.--"));
}

TEST(SemVerTest, RejectsWhatIsNotOneVersion) {
  // The last entry is 2^64, one more than a 64-bit number holds; the ascending list ends with the
  // largest that fits.
  for (const char* text :
       {"",          "1",      "1.0",      "1.0.0.0",        "01.0.0",
        "1.01.0",    "1.0.01", "v1.0.0",   " 1.0.0",         "1.0.0 ",
        "1.0.0-",    "1.0.0+", "1.0.0-01", "1.0.0-alpha..1", "1.0.0-al$pha",
        "1.0.0+b+c", "a.b.c",  "-1.0.0",   "1.0.0-rc.1+",    "18446744073709551616.0.0"}) {
    EXPECT_FALSE(parse_semver(text)) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace tavimek::updater
