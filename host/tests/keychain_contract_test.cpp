// The store's rules, one table, run over both real keychains: libsecret
// against a private GNOME Keyring, and the security-tool backend against
// the fake tool.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "keychain/secret_store.h"
#include "testing/keychain_harness.h"
#include "testing/store_answers.h"

namespace tavimek::keychain {
namespace {

using testing::CountingBackend;
using testing::FakeSecurityTool;
using testing::KeychainUnderTest;
using testing::PrivateKeyring;

// kSeed writes straight to the backend, past the store's rules, so a case can plant what the store
// itself would change: an empty item, trailing line ends, or bytes that are not UTF-8.
enum class Op { kSeed, kGet, kSet, kDelete };

// What a step answers: an error code, or success with (for a read) the
// value, "null" standing for no value.
struct Expect {
  // Compared as one whole string with the step's answer. The "value:" prefix keeps a stored text
  // apart from the other answers: a stored "null" reads as "value:null", and an empty item as
  // "value:" rather than "null".
  std::string text;
};
const Expect kOk{"ok"};
const Expect kNull{"null"};
Expect reads(std::string value) { return {"value:" + std::move(value)}; }
Expect fails(const char* code) { return {code}; }

struct Step {
  Op op;
  std::string key;
  std::string value;  // seed and set
  Expect expect;
};

struct StoreCase {
  const char* name;
  std::vector<Step> steps;
  // Counts one key only, so a case that writes just other keys expects 0, as
  // HexLookingValueRoundTrips does. Without a value the count is not checked.
  std::optional<size_t> items_after;  // items held for "authToken" at the end
};

// The cases below pick these by index, so their order matters. None ends in a line end, which the
// store would remove, so each must come back unchanged. The non-ASCII text is split into several
// literals because a hex escape takes in every hex digit that follows it: the 'a' after \xB1 would
// otherwise become part of the escape.
const std::string kTricky[] = {
    "-w --help",
    "line one\nline two\r\nthree",
    R"(say "hi", it's \n not a line feed \\ \" ')",
    "contrase\xC3\xB1"
    "a \xC3\xB1"
    "and\xC3\xBA \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x94\x91",
    "  leading and inner \t white space",
};

// Each row is a sequence run on one keychain, so later steps see what earlier ones left. Removing
// trailing line ends stops at the first other character: "a\r\nb\n \n" loses its last line feed
// and keeps the space and the line ends before it. A seeded "\r\n\n" reads as empty, so the
// removal has to work on reading too. For a key that is not allowed, even a white space write
// fails instead of deleting, so the key is judged before the value. Two seeds of one key still
// leave one item.
const std::vector<StoreCase> kCases = {
    {"NeverWrittenReadsNull", {{Op::kGet, "authToken", "", kNull}}, 0},
    {"EmptyItemReadsEmptyString",
     {{Op::kSeed, "authToken", "", kOk}, {Op::kGet, "authToken", "", reads("")}},
     1},
    {"ItemOfLineEndsOnlyReadsEmptyString",
     {{Op::kSeed, "authToken", "\r\n\n", kOk}, {Op::kGet, "authToken", "", reads("")}},
     1},
    {"TrailingLineEndsAreRemovedOtherWhiteSpaceStays",
     {{Op::kSet, "authToken", " \tlead and inner \t space \r\n\r\n", kOk},
      {Op::kGet, "authToken", "", reads(" \tlead and inner \t space ")}},
     1},
    {"LineEndsInsideStay",
     {{Op::kSet, "authToken", "a\r\nb\n \n", kOk}, {Op::kGet, "authToken", "", reads("a\r\nb\n ")}},
     1},
    {"WhiteSpaceOnlyWriteDeletes",
     {{Op::kSet, "authToken", "eyJ.token", kOk},
      {Op::kSet, "authToken", " \t\r\n\xC2\xA0\xE2\x80\x83\xE3\x80\x80", kOk},
      {Op::kGet, "authToken", "", kNull}},
     0},
    {"WhiteSpaceOnlyWriteOfAbsentKeySucceeds",
     {{Op::kSet, "authToken", "   ", kOk}, {Op::kGet, "authToken", "", kNull}},
     0},
    {"EmptyWriteDeletes",
     {{Op::kSet, "authToken", "eyJ.token", kOk},
      {Op::kSet, "authToken", "", kOk},
      {Op::kGet, "authToken", "", kNull}},
     0},
    {"WritingTwiceKeepsOneItemWithTheSecondValue",
     {{Op::kSet, "authToken", "first", kOk},
      {Op::kSet, "authToken", "second", kOk},
      {Op::kGet, "authToken", "", reads("second")}},
     1},
    {"DeletingRemovesTheItem",
     {{Op::kSet, "authToken", "eyJ.token", kOk},
      {Op::kDelete, "authToken", "", kOk},
      {Op::kGet, "authToken", "", kNull}},
     0},
    {"DeletingAbsentKeySucceeds",
     {{Op::kDelete, "authToken", "", kOk}, {Op::kDelete, "authToken", "", kOk}},
     0},
    {"KeysDifferingInCaseAreNotAllowed",
     {{Op::kSet, "authToken", "kept", kOk},
      {Op::kGet, "AuthToken", "", fails("session_secret_key_not_allowed")},
      {Op::kSet, "AUTHTOKEN", "other", fails("session_secret_key_not_allowed")},
      {Op::kSet, "authtoken", " ", fails("session_secret_key_not_allowed")},
      {Op::kDelete, "authtoken", "", fails("session_secret_key_not_allowed")},
      {Op::kDelete, "authToken ", "", fails("session_secret_key_not_allowed")},
      {Op::kGet, "authToken", "", reads("kept")}},
     1},
    {"ValueStartingWithDashRoundTrips",
     {{Op::kSet, "authToken", kTricky[0], kOk}, {Op::kGet, "authToken", "", reads(kTricky[0])}},
     1},
    {"ValueWithLineFeedsRoundTrips",
     {{Op::kSet, "authToken", kTricky[1], kOk}, {Op::kGet, "authToken", "", reads(kTricky[1])}},
     1},
    {"ValueWithQuotesAndBackslashesRoundTrips",
     {{Op::kSet, "authToken", kTricky[2], kOk}, {Op::kGet, "authToken", "", reads(kTricky[2])}},
     1},
    {"NonAsciiValueRoundTrips",
     {{Op::kSet, "authToken", kTricky[3], kOk}, {Op::kGet, "authToken", "", reads(kTricky[3])}},
     1},
    {"LeadingWhiteSpaceRoundTrips",
     {{Op::kSet, "authToken", kTricky[4], kOk}, {Op::kGet, "authToken", "", reads(kTricky[4])}},
     1},
    {"HexLookingValueRoundTrips",
     {{Op::kSet, "llmApiKey", "0a0d0a", kOk},
      {Op::kGet, "llmApiKey", "", reads("0a0d0a")},
      {Op::kSet, "tenantId", "c3b1", kOk},
      {Op::kGet, "tenantId", "", reads("c3b1")}},
     0},
    {"TokenOfTwoThousandBytesRoundTrips",
     {{Op::kSet, "githubReleaseToken", std::string(2000, 'T'), kOk},
      {Op::kGet, "githubReleaseToken", "", reads(std::string(2000, 'T'))}},
     0},
    {"EachKeyIsItsOwnItem",
     {{Op::kSet, "tenantId", "t-1", kOk},
      {Op::kSet, "authEmail", "ana@tavimek.mx", kOk},
      {Op::kSet, "authToken", "eyJ.token", kOk},
      {Op::kSet, "backendUrl", "https://api.tavimek.mx", kOk},
      {Op::kSet, "supabaseUrl", "https://auth.tavimek.mx", kOk},
      {Op::kSet, "supabaseAnonKey", "anon", kOk},
      {Op::kSet, "llmApiKey", "sk-1", kOk},
      {Op::kSet, "githubReleaseToken", "ghp_1", kOk},
      {Op::kDelete, "authEmail", "", kOk},
      {Op::kGet, "tenantId", "", reads("t-1")},
      {Op::kGet, "authEmail", "", kNull},
      {Op::kGet, "authToken", "", reads("eyJ.token")},
      {Op::kGet, "backendUrl", "", reads("https://api.tavimek.mx")},
      {Op::kGet, "supabaseUrl", "", reads("https://auth.tavimek.mx")},
      {Op::kGet, "supabaseAnonKey", "", reads("anon")},
      {Op::kGet, "llmApiKey", "", reads("sk-1")},
      {Op::kGet, "githubReleaseToken", "", reads("ghp_1")}},
     1},
    {"StoredBytesThatAreNotUtf8AreInvalid",
     {{Op::kSeed, "authToken", "ok \xFF\xFE", kOk},
      {Op::kGet, "authToken", "", fails("session_secret_keychain_value_invalid")},
      {Op::kSeed, "authToken", "cut \xE2\x82", kOk},
      {Op::kGet, "authToken", "", fails("session_secret_keychain_value_invalid")}},
     1},
};

enum class Keychain { kLibsecret, kSecurityTool };

// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads must stay in the
// namespace of their types. They give failure messages a readable parameter instead of a dump of
// its bytes.
void PrintTo(Keychain which, std::ostream* out) {
  *out << (which == Keychain::kLibsecret ? "libsecret" : "security tool");
}
void PrintTo(const StoreCase& c, std::ostream* out) { *out << c.name; }

// Both harnesses are used through their base class, so the test body has no branch for one
// keychain and a rule cannot quietly differ between them.
std::unique_ptr<KeychainUnderTest> make_keychain(Keychain which) {
  if (which == Keychain::kLibsecret) return std::make_unique<PrivateKeyring>();
  return std::make_unique<FakeSecurityTool>();
}

using tavimek::testing::answer_of;

// The parameter pairs a keychain with a row of the table, so each row runs once per keychain as a
// test of its own.
class SecretStoreOverKeychainTest
    : public ::testing::TestWithParam<std::tuple<Keychain, StoreCase>> {};

TEST_P(SecretStoreOverKeychainTest, FollowsTheStoreRules) {
  const auto& [which, store_case] = GetParam();
  const std::unique_ptr<KeychainUnderTest> keychain = make_keychain(which);
  // The text is empty when the keychain can be used and otherwise lands in the failure message. A
  // machine without a working keychain therefore fails the test rather than skipping it.
  ASSERT_EQ(keychain->unusable(), "");
  // The store reaches the keychain through this counter, which lets the loop tell whether a step
  // got that far. Locals are destroyed in reverse order, so the store and the counter go before
  // the keychain they use.
  CountingBackend counted(keychain->backend());
  const SecretStore store(counted);

  for (size_t i = 0; i < store_case.steps.size(); ++i) {
    const Step& step = store_case.steps[i];
    const size_t calls_before = counted.calls;
    std::string answer;
    switch (step.op) {
      case Op::kSeed: {
        // This calls the keychain's own backend and not the counter, so a seed neither passes
        // through the store nor changes the count.
        const KeychainStatus status = keychain->backend().store(step.key, step.value).status;
        answer = status == KeychainStatus::kDone ? "ok" : "seed failed";
        break;
      }
      case Op::kGet:
        answer = answer_of(store.read(step.key));
        break;
      case Op::kSet:
        answer = answer_of(store.write(step.key, step.value));
        break;
      case Op::kDelete:
        answer = answer_of(store.remove(step.key));
        break;
    }
    // A mismatch does not stop the loop, so the later steps still run and report. Step numbers
    // start at 0.
    EXPECT_EQ(answer, step.expect.text) << "step " << i;
    // A refused key must be turned away before the backend is called, whether the step reads,
    // writes or deletes. The code alone would not show that, so the call count must be the same as
    // before the step.
    if (step.expect.text == "session_secret_key_not_allowed") {
      EXPECT_EQ(counted.calls, calls_before) << "step " << i << " reached the keychain";
    }
  }
  if (store_case.items_after) {
    EXPECT_EQ(keychain->items("authToken"), *store_case.items_after);
  }
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// the texts of PrintTo, one of which has a space, cannot serve. The last row on the second
// keychain becomes SecurityTool_StoredBytesThatAreNotUtf8AreInvalid. A new row needs a name that
// follows the same rule.
std::string case_name(const ::testing::TestParamInfo<std::tuple<Keychain, StoreCase>>& info) {
  const Keychain which = std::get<0>(info.param);
  return std::string(which == Keychain::kLibsecret ? "Libsecret_" : "SecurityTool_") +
         std::get<1>(info.param).name;
}

// Combine builds every pair of keychain and row, so a row added to kCases runs on both without
// further changes.
INSTANTIATE_TEST_SUITE_P(BothKeychains, SecretStoreOverKeychainTest,
                         ::testing::Combine(::testing::Values(Keychain::kLibsecret,
                                                              Keychain::kSecurityTool),
                                            ::testing::ValuesIn(kCases)),
                         case_name);

}  // namespace
}  // namespace tavimek::keychain
