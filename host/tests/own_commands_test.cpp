/*
 * Drives the session secret commands through the same entry point for each test, with an in-memory
 * keychain standing behind the secret store. A call passes from the handler to the store and then
 * to the keychain, which logs the operations it receives. The tests compare the answer as text
 * and, in most cases, that log as well, so a refusal has to show that the keychain was left
 * untouched. Each test builds its own fixture, so no secrets or log entries carry over.
 */
#include "app/own_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/contract_names.h"
#include "testing/memory_keychain.h"

namespace tavimek {
namespace {

using shell::Json;
using testing::MemoryKeychain;

struct OwnCommands {
  MemoryKeychain keychain;
  // Declared after the keychain because members are initialised in declaration order and the store
  // is built on it.
  keychain::SecretStore store{keychain};

  std::optional<shell::CommandResult> call(const std::string& name, Json args) {
    return handle_own_command({"main", name, std::move(args)}, store);
  }
};

// Flattens the three outcomes into one comparable string. A missing secret gives null, while a
// stored secret with the text null would give "null" in quotes, so the two stay distinct.
std::string answer_of(const std::optional<shell::CommandResult>& result) {
  if (!result) return "(not handled)";
  return result->ok() ? result->value().dump() : result->error().message();
}

TEST(OwnCommandsTest, SetGetAndDeleteAnswerJson) {
  OwnCommands own;
  EXPECT_EQ(answer_of(own.call(command_names::kGetSessionSecret, {{"key", "authToken"}})), "null");
  EXPECT_EQ(answer_of(own.call(command_names::kSetSessionSecret,
                               {{"key", "authToken"}, {"value", "eyJ.a\"b\\c\n"}})),
            "null");
  // The quote and backslash come back JSON-escaped, but the trailing newline that was passed in
  // does not come back.
  EXPECT_EQ(answer_of(own.call(command_names::kGetSessionSecret, {{"key", "authToken"}})),
            R"("eyJ.a\"b\\c")");
  EXPECT_EQ(answer_of(own.call(command_names::kDeleteSessionSecret, {{"key", "authToken"}})),
            "null");
  EXPECT_EQ(answer_of(own.call(command_names::kGetSessionSecret, {{"key", "authToken"}})), "null");
  // One keychain operation per command: storing and removing do not look the key up first.
  EXPECT_EQ(own.keychain.calls,
            (std::vector<std::string>{"find authToken", "store authToken", "find authToken",
                                      "remove authToken", "find authToken"}));
}

struct CommandCase {
  std::string name;
  Json args;
  std::string answer;
};

TEST(OwnCommandsTest, ArgumentsAreCheckedBeforeTheKeyAndTheKeyBeforeTheKeychain) {
  // The case with key "nope" and no value breaks both rules; expecting the value message proves
  // that arguments are checked first. The miscased keys show that matching is case-sensitive.
  const std::vector<CommandCase> cases = {
      {command_names::kGetSessionSecret, Json::object(),
       "invalid_arguments: " + command_names::kGetSessionSecret + ": key must be a string"},
      {command_names::kGetSessionSecret, Json::array(),
       "invalid_arguments: " + command_names::kGetSessionSecret + ": arguments must be an object"},
      {command_names::kDeleteSessionSecret,
       {{"key", nullptr}},
       "invalid_arguments: " + command_names::kDeleteSessionSecret + ": key must be a string"},
      {command_names::kSetSessionSecret,
       {{"key", "nope"}},
       "invalid_arguments: " + command_names::kSetSessionSecret + ": value must be a string"},
      {command_names::kSetSessionSecret,
       {{"key", "authToken"}, {"value", 5}},
       "invalid_arguments: " + command_names::kSetSessionSecret + ": value must be a string"},
      {command_names::kGetSessionSecret, {{"key", "AuthToken"}}, "session_secret_key_not_allowed"},
      {command_names::kSetSessionSecret,
       {{"key", "AUTHTOKEN"}, {"value", "x"}},
       "session_secret_key_not_allowed"},
      {command_names::kDeleteSessionSecret,
       {{"key", "authtoken"}},
       "session_secret_key_not_allowed"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so the empty log below speaks for that case alone.
    OwnCommands own;
    EXPECT_EQ(answer_of(own.call(c.name, c.args)), c.answer) << c.name << " " << c.args.dump();
    EXPECT_TRUE(own.keychain.calls.empty()) << c.name << " " << c.args.dump();
  }
}

TEST(OwnCommandsTest, OtherNamesAreNotHandled) {
  OwnCommands own;
  for (const std::string& name :
       {std::string("tavimek_list_session_secrets"), std::string("TAVIMEK_GET_SESSION_SECRET"),
        command_names::kGetSessionSecret + " ", command_names::kProcessRestart, std::string()}) {
    // The arguments are valid for a get, so only the name can cause the refusal.
    EXPECT_FALSE(own.call(name, {{"key", "authToken"}}).has_value()) << name;
  }
  EXPECT_TRUE(own.keychain.calls.empty());
}

TEST(OwnCommandsTest, KeychainErrorsReachThePageAsBareCodes) {
  OwnCommands own;
  own.keychain.forced = keychain::KeychainStatus::kUnreachable;
  for (const std::string& name :
       {command_names::kGetSessionSecret, command_names::kSetSessionSecret,
        command_names::kDeleteSessionSecret}) {
    // One argument set serves all three commands, since get and delete accept the extra value. The
    // exact match also shows that neither key nor secret is appended to the code.
    EXPECT_EQ(answer_of(own.call(name, {{"key", "githubReleaseToken"}, {"value", "ghp_1"}})),
              "session_secret_keychain_unavailable")
        << name;
  }
}

}  // namespace
}  // namespace tavimek
