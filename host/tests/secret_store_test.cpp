/*
 * Checks the rules the session secret store adds on top of a keychain: which keys it takes, which
 * values count as blank, how stored bytes are cleaned and validated on reading, and which error
 * each keychain outcome becomes. The store tests put a SecretStore over an in-memory keychain,
 * whose items, forced status and call list they set or inspect directly. The store works on that
 * same keychain object, so items changed after its construction are seen by the next read. Answers
 * are flattened by answer_of into one string, "value:" plus the text, "null", "ok" or an error
 * code, so that results of different types compare alike.
 */
#include "keychain/secret_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/memory_keychain.h"
#include "testing/store_answers.h"

namespace tavimek::keychain {
namespace {

using testing::MemoryKeychain;
using Status = KeychainStatus;

using tavimek::testing::answer_of;

TEST(SecretStoreTest, AcceptsExactlyTheEightKeys) {
  for (const std::string_view key : kSessionSecretKeys) EXPECT_TRUE(is_session_secret_key(key));
  // Near misses of an accepted key: other case, white space around it, a prefix, an added service
  // name or digit. The explicit length 10 keeps the NUL after the nine letters; without it the
  // string would end there and equal the accepted key.
  const std::vector<std::string> refused = {"AuthToken",
                                            "authtoken",
                                            "AUTHTOKEN",
                                            " authToken",
                                            "authToken ",
                                            "authToken\n",
                                            std::string("authToken\0", 10),
                                            "auth",
                                            "",
                                            "password",
                                            "tavimek:authToken",
                                            "llmApiKey2"};
  for (const std::string& key : refused) {
    EXPECT_FALSE(is_session_secret_key(key)) << key;
  }
}

// The key is checked before anything else, including the test for a blank value.
TEST(SecretStoreTest, RefusedKeysNeverReachTheKeychain) {
  MemoryKeychain keychain;
  keychain.items["authToken"] = "kept";
  const SecretStore store(keychain);
  for (const std::string key : {"AuthToken", "authtoken", "authToken ", "tenantID"}) {
    EXPECT_EQ(answer_of(store.read(key)), "session_secret_key_not_allowed") << key;
    EXPECT_EQ(answer_of(store.write(key, "value")), "session_secret_key_not_allowed") << key;
    // A blank write acts as a removal, so this path too must stop at the key.
    EXPECT_EQ(answer_of(store.write(key, "  ")), "session_secret_key_not_allowed") << key;
    EXPECT_EQ(answer_of(store.remove(key)), "session_secret_key_not_allowed") << key;
  }
  EXPECT_TRUE(keychain.calls.empty());
  EXPECT_EQ(keychain.items.at("authToken"), "kept");
}

struct BlankCase {
  const char* name;
  // A std::string rather than a C string, so that the row holding a single NUL keeps its byte.
  std::string value;
  bool blank;
};

// White space is judged on decoded characters, not on bytes. The pair C2 85 is the next line
// character and blank, while a lone 85 is malformed and not blank. That matters because a blank
// write deletes the item: a value misjudged here would be lost instead of stored.
TEST(SecretStoreTest, BlankMeansOnlyUnicodeWhiteSpace) {
  const std::vector<BlankCase> cases = {
      {"empty", "", true},
      {"ascii white space", " \t\n\v\f\r", true},
      {"next line and no-break space", "\xC2\x85\xC2\xA0", true},
      {"ogham, en quad to hair space", "\xE1\x9A\x80\xE2\x80\x80\xE2\x80\x8A", true},
      {"line and paragraph separators", "\xE2\x80\xA8\xE2\x80\xA9", true},
      {"narrow no-break, math and ideographic space", "\xE2\x80\xAF\xE2\x81\x9F\xE3\x80\x80", true},
      {"zero width space is not white space", "\xE2\x80\x8B", false},
      {"byte order mark is not white space", "\xEF\xBB\xBF", false},
      {"text between spaces", "  x  ", false},
      {"NUL", std::string("\0", 1), false},
      {"bytes that are not UTF-8", " \xFF ", false},
      {"a lone continuation byte", "\x85", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_blank(c.value), c.blank) << c.name;
}

// Carriage returns and line feeds are dropped from the end in any mix, up to the first other
// character. " \ttoken \t\n" loses only its line feed, and "\r\n" becomes an empty value, not a
// missing one.
TEST(SecretStoreTest, ReadRemovesOnlyTrailingLineEnds) {
  MemoryKeychain keychain;
  const SecretStore store(keychain);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"token\n", "value:token"},
      {"token\r\n\r\n", "value:token"},
      {"token\n\r\r", "value:token"},
      {" \ttoken \t\n", "value: \ttoken \t"},
      {"a\nb\r\nc", "value:a\nb\r\nc"},
      {"\r\n", "value:"},
      {"", "value:"},
  };
  for (const auto& [stored, read] : cases) {
    keychain.items["authToken"] = stored;
    EXPECT_EQ(answer_of(store.read("authToken")), read);
  }
}

TEST(SecretStoreTest, ValuesThatAreNotUtf8AreInvalid) {
  MemoryKeychain keychain;
  const SecretStore store(keychain);
  // In order: a byte UTF-8 never uses, a sequence cut short, an overlong form, a surrogate, and a
  // code point above U+10FFFF. The last row shows that dropping line ends does not hide a bad byte
  // before them.
  for (const std::string stored :
       {"\xFF", "abc\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "ok\n\xFE\n"}) {
    keychain.items["authToken"] = stored;
    EXPECT_EQ(answer_of(store.read("authToken")), "session_secret_keychain_value_invalid");
  }
}

// Only reading trims. The keychain receives the line feed, although a later read would leave it
// out.
TEST(SecretStoreTest, WriteStoresTheValueUnchanged) {
  MemoryKeychain keychain;
  const SecretStore store(keychain);
  EXPECT_EQ(answer_of(store.write("llmApiKey", "  sk-1 \n")), "ok");
  EXPECT_EQ(keychain.items.at("llmApiKey"), "  sk-1 \n");
}

TEST(SecretStoreTest, BlankWriteRemovesTheItem) {
  MemoryKeychain keychain;
  keychain.items["authEmail"] = "ana@tavimek.mx";
  const SecretStore store(keychain);
  EXPECT_EQ(answer_of(store.write("authEmail", " \xE3\x80\x80\t")), "ok");
  EXPECT_FALSE(keychain.items.count("authEmail"));
  // The removal is the only call, so no blank value is stored first.
  EXPECT_EQ(keychain.calls, std::vector<std::string>{"remove authEmail"});
}

struct FailureCase {
  const char* operation;
  Status status;
  // The expected answer_of text, which is "null" or "ok" where the status is no failure.
  const char* error;
};

// A missing item means something different for each operation: null for a read, success for a
// removal, a failure for a write. The blank write rows match the remove rows, since both take the
// same path.
TEST(SecretStoreTest, KeychainAnswersBecomeTheProductErrors) {
  const std::vector<FailureCase> cases = {
      {"read", Status::kUnreachable, "session_secret_keychain_unavailable"},
      {"read", Status::kFailed, "session_secret_keychain_read_failed"},
      {"read", Status::kNotFound, "null"},
      {"write", Status::kUnreachable, "session_secret_keychain_unavailable"},
      {"write", Status::kFailed, "session_secret_keychain_write_failed"},
      {"write", Status::kNotFound, "session_secret_keychain_write_failed"},
      {"blank write", Status::kUnreachable, "session_secret_keychain_unavailable"},
      {"blank write", Status::kFailed, "session_secret_keychain_delete_failed"},
      {"blank write", Status::kNotFound, "ok"},
      {"remove", Status::kUnreachable, "session_secret_keychain_unavailable"},
      {"remove", Status::kFailed, "session_secret_keychain_delete_failed"},
      {"remove", Status::kNotFound, "ok"},
  };
  for (const auto& c : cases) {
    MemoryKeychain keychain;
    keychain.forced = c.status;
    const SecretStore store(keychain);
    const std::string operation = c.operation;
    std::string got;
    // One of the four lines applies to each case. A misspelt operation would leave the string
    // empty, which matches no expected answer.
    if (operation == "read") got = answer_of(store.read("tenantId"));
    if (operation == "write") got = answer_of(store.write("tenantId", "t-1"));
    if (operation == "blank write") got = answer_of(store.write("tenantId", " "));
    if (operation == "remove") got = answer_of(store.remove("tenantId"));
    EXPECT_EQ(got, c.error) << c.operation;
  }
}

// The message is the bare code, without the key, the value or the keychain's own words.
TEST(SecretStoreTest, ErrorsCarryNoDetail) {
  MemoryKeychain keychain;
  keychain.forced = Status::kFailed;
  const SecretStore store(keychain);
  EXPECT_EQ(store.read("authToken").error().message(), "session_secret_keychain_read_failed");
  EXPECT_EQ(store.write("authToken", "v").error().message(),
            "session_secret_keychain_write_failed");
}

}  // namespace
}  // namespace tavimek::keychain
