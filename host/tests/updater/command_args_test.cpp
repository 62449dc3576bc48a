// The updater commands' arguments as the page sends them, through the
// readers the build generates from contract/commands.json and on to the
// updater's options. A member renamed or retyped in the contract and not
// here fails to build (the struct members) or fails these cases.
#include "updater/command_args.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/matchers.h"

namespace tavimek::updater {
namespace {

using tavimek::testing::HasCode;
using tavimek::testing::IsOk;

TEST(CommandArgsTest, ReadsWhatThePageSends) {
  const auto check = contract::read_updater_check_args(Json::parse(
      R"({"headers":[["accept","application/octet-stream"],["authorization","Bearer t"]],
          "timeout":20000,"target":"darwin-aarch64","allowDowngrades":true,"proxy":null})"));
  ASSERT_THAT(check, IsOk());
  const CheckOptions options = check_options(check.value());
  EXPECT_EQ(options.headers,
            (Headers{{"accept", "application/octet-stream"}, {"authorization", "Bearer t"}}));
  EXPECT_EQ(options.timeout, std::chrono::milliseconds(20000));
  EXPECT_EQ(options.target, "darwin-aarch64");
  EXPECT_TRUE(options.allow_downgrades);
  EXPECT_EQ(options.proxy, std::nullopt);

  const auto download =
      contract::read_updater_download_args(Json{{"rid", 3}, {"timeout", 120000.0}});
  ASSERT_THAT(download, IsOk());
  EXPECT_EQ(download_options(download.value()).stall_limit, std::chrono::milliseconds(120000));
  EXPECT_TRUE(download_options(download.value()).headers.empty());
  EXPECT_EQ(download.value().rid, 3u);
  EXPECT_EQ(download.value().on_event, std::nullopt);

  const auto defaults = contract::read_updater_check_args(Json::object());
  ASSERT_THAT(defaults, IsOk());
  EXPECT_EQ(check_options(defaults.value()).timeout, std::nullopt);
  EXPECT_FALSE(check_options(defaults.value()).allow_downgrades);
}

// Each fault names the member in its detail, so the log says what the page got wrong.
TEST(CommandArgsTest, RefusesMalformedMembers) {
  struct Case {
    const char* args;
    const char* detail;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"({"headers":{"accept":"x"}})", "headers must be a list of [name, value] pairs"},
           {R"({"headers":[["accept"]]})", "headers must be a list of [name, value] pairs"},
           {R"({"headers":[["a",1]]})", "headers must be a list of [name, value] pairs"},
           {R"({"headers":"accept: x"})", "headers must be a list of [name, value] pairs"},
           {R"({"timeout":-1})", "timeout must be a number of milliseconds"},
           {R"({"timeout":"20000"})", "timeout must be a number of milliseconds"},
           {R"({"timeout":1e300})", "timeout must be a number of milliseconds"},
           {R"({"timeout":2147483648})", "timeout must be a number of milliseconds"},
           {R"({"target":5})", "target must be a string"},
           {R"({"allowDowngrades":"yes"})", "allowDowngrades must be a boolean"},
           {"[]", "arguments must be an object"},
       }) {
    const auto read = contract::read_updater_check_args(Json::parse(c.args));
    ASSERT_THAT(read, HasCode("invalid_arguments")) << c.args;
    EXPECT_EQ(read.error().detail, c.detail) << c.args;
  }
  for (const char* args : {R"({})", R"({"rid":-1})", R"({"rid":"1"})", R"({"rid":1.5})", "[]"}) {
    EXPECT_THAT(contract::read_updater_install_args(Json::parse(args)),
                HasCode("invalid_arguments"))
        << args;
  }
  // The one download that reports its progress needs a channel; the other may go without.
  for (const char* args :
       {R"({"rid":1})", R"({"rid":1,"onEvent":-1})", R"({"rid":1,"onEvent":9007199254740992})",
        R"({"rid":1,"onEvent":"7"})"}) {
    const auto read = contract::read_updater_download_and_install_args(Json::parse(args));
    ASSERT_THAT(read, HasCode("invalid_arguments")) << args;
    EXPECT_EQ(read.error().detail, "onEvent must be a channel id") << args;
  }
  EXPECT_THAT(contract::read_updater_download_args(Json::parse(R"({"rid":1,"onEvent":null})")),
              IsOk());
}

}  // namespace
}  // namespace tavimek::updater
