#include "app/own_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/memory_keychain.h"

namespace tavimek {
namespace {

using shell::Json;
using testing::MemoryKeychain;

struct OwnCommands {
  MemoryKeychain keychain;
  keychain::SecretStore store{keychain};

  std::optional<shell::CommandResult> call(const std::string& name, Json args) {
    return handle_own_command({"main", name, std::move(args)}, store);
  }
};

std::string answer_of(const std::optional<shell::CommandResult>& result) {
  if (!result) return "(not handled)";
  return result->ok() ? result->value().dump() : result->error().message();
}

TEST(OwnCommandsTest, SetGetAndDeleteAnswerJson) {
  OwnCommands own;
  EXPECT_EQ(answer_of(own.call("tavimek_get_session_secret", {{"key", "authToken"}})), "null");
  EXPECT_EQ(answer_of(own.call("tavimek_set_session_secret",
                               {{"key", "authToken"}, {"value", "eyJ.a\"b\\c\n"}})),
            "null");
  EXPECT_EQ(answer_of(own.call("tavimek_get_session_secret", {{"key", "authToken"}})),
            R"("eyJ.a\"b\\c")");
  EXPECT_EQ(answer_of(own.call("tavimek_delete_session_secret", {{"key", "authToken"}})), "null");
  EXPECT_EQ(answer_of(own.call("tavimek_get_session_secret", {{"key", "authToken"}})), "null");
  EXPECT_EQ(own.keychain.calls,
            (std::vector<std::string>{"find authToken", "store authToken", "find authToken",
                                      "remove authToken", "find authToken"}));
}

struct CommandCase {
  const char* name;
  Json args;
  const char* answer;
};

TEST(OwnCommandsTest, ArgumentsAreCheckedBeforeTheKeyAndTheKeyBeforeTheKeychain) {
  const std::vector<CommandCase> cases = {
      {"tavimek_get_session_secret", Json::object(),
       "invalid_arguments: tavimek_get_session_secret: key must be a string"},
      {"tavimek_get_session_secret", Json::array(),
       "invalid_arguments: tavimek_get_session_secret: arguments must be an object"},
      {"tavimek_delete_session_secret",
       {{"key", nullptr}},
       "invalid_arguments: tavimek_delete_session_secret: key must be a string"},
      {"tavimek_set_session_secret",
       {{"key", "nope"}},
       "invalid_arguments: tavimek_set_session_secret: value must be a string"},
      {"tavimek_set_session_secret",
       {{"key", "authToken"}, {"value", 5}},
       "invalid_arguments: tavimek_set_session_secret: value must be a string"},
      {"tavimek_get_session_secret", {{"key", "AuthToken"}}, "session_secret_key_not_allowed"},
      {"tavimek_set_session_secret",
       {{"key", "AUTHTOKEN"}, {"value", "x"}},
       "session_secret_key_not_allowed"},
      {"tavimek_delete_session_secret", {{"key", "authtoken"}}, "session_secret_key_not_allowed"},
  };
  for (const auto& c : cases) {
    OwnCommands own;
    EXPECT_EQ(answer_of(own.call(c.name, c.args)), c.answer) << c.name << " " << c.args.dump();
    EXPECT_TRUE(own.keychain.calls.empty()) << c.name << " " << c.args.dump();
  }
}

TEST(OwnCommandsTest, OtherNamesAreNotHandled) {
  OwnCommands own;
  for (const char* name : {"tavimek_list_session_secrets", "TAVIMEK_GET_SESSION_SECRET",
                           "tavimek_get_session_secret ", "plugin:process|restart", ""}) {
    EXPECT_FALSE(own.call(name, {{"key", "authToken"}}).has_value()) << name;
  }
  EXPECT_TRUE(own.keychain.calls.empty());
}

TEST(OwnCommandsTest, KeychainErrorsReachThePageAsBareCodes) {
  OwnCommands own;
  own.keychain.forced = keychain::KeychainStatus::kUnreachable;
  for (const char* name : {"tavimek_get_session_secret", "tavimek_set_session_secret",
                           "tavimek_delete_session_secret"}) {
    EXPECT_EQ(answer_of(own.call(name, {{"key", "githubReleaseToken"}, {"value", "ghp_1"}})),
              "session_secret_keychain_unavailable")
        << name;
  }
}

}  // namespace
}  // namespace tavimek
