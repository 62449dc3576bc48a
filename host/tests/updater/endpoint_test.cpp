/*
 * Runs tables of update addresses through the template substitution and the https check, printing
 * the address of a failing case.
 */
#include "updater/endpoint.h"

#include <gtest/gtest.h>

namespace tavimek::updater {
namespace {

// Supplies three of the four variables; the version is passed separately at each call.
const PlatformIdentity kMac{"darwin", "aarch64", "app"};

struct Substitution {
  const char* url;
  const char* expected;
};

TEST(EndpointTest, SubstitutesTemplatesLiteralAndPercentEncoded) {
  // Braces may be plain, percent-encoded in either case, or mixed within one pair, as in
  // `{%7Btarget%7D}`. With doubled braces only the inner pair is consumed, so `{{{{target}}}}`
  // becomes `{{darwin}}`.
  const Substitution cases[] = {
      {"https://h/latest.json", "https://h/latest.json"},
      {"https://h/{{target}}/{{arch}}/{{current_version}}?b={{bundle_type}}",
       "https://h/darwin/aarch64/0.7.1?b=app"},
      {"https://h/%7B%7Btarget%7D%7D-%7B%7Barch%7D%7D/%7B%7Bcurrent_version%7D%7D",
       "https://h/darwin-aarch64/0.7.1"},
      {"https://h/%7b%7bbundle_type%7d%7d", "https://h/app"},
      {"https://h/{%7Btarget%7D}", "https://h/darwin"},
      // Anything that is not one of the four variables stays as written.
      {"https://h/{{other}}/{target}/%7B%7Btarget%7D/{{ target }}",
       "https://h/{{other}}/{target}/%7B%7Btarget%7D/{{ target }}"},
      {"https://h/{{{{target}}}}", "https://h/{{darwin}}"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(substitute_endpoint(c.url, "0.7.1", kMac), c.expected) << c.url;
  }
}

TEST(EndpointTest, OnlyHttpsAddressesWithAHostAreSecure) {
  for (const char* url : {"https://example.com/latest.json", "HTTPS://example.com",
                          "https://user@example.com:8443/x", "https://127.0.0.1:4443/"}) {
    EXPECT_TRUE(is_secure_endpoint(url)) << url;
  }
  for (const char* url :
       {"http://example.com/latest.json", "ftp://example.com", "https://", "https:///path",
        "https://:443/", "example.com", "", "httpss://x", " https://example.com"}) {
    EXPECT_FALSE(is_secure_endpoint(url)) << url;
  }
}

}  // namespace
}  // namespace tavimek::updater
