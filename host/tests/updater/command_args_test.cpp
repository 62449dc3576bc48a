#include "updater/command_args.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/matchers.h"

namespace tavimek::updater {
namespace {

using tavimek::testing::HasCode;
using tavimek::testing::IsOk;

TEST(CommandArgsTest, ReadsWhatThePageSends) {
  const auto check = check_options_from(Json::parse(
      R"({"headers":[["accept","application/octet-stream"],["authorization","Bearer t"]],
          "timeout":20000,"target":"darwin-aarch64","allowDowngrades":true,"proxy":null})"));
  ASSERT_THAT(check, IsOk());
  EXPECT_EQ(check.value().headers,
            (Headers{{"accept", "application/octet-stream"}, {"authorization", "Bearer t"}}));
  EXPECT_EQ(check.value().timeout, std::chrono::milliseconds(20000));
  EXPECT_EQ(check.value().target, "darwin-aarch64");
  EXPECT_TRUE(check.value().allow_downgrades);
  EXPECT_EQ(check.value().proxy, std::nullopt);

  const auto download = download_options_from(Json{{"rid", 3}, {"timeout", 120000.0}});
  ASSERT_THAT(download, IsOk());
  EXPECT_EQ(download.value().stall_limit, std::chrono::milliseconds(120000));
  EXPECT_TRUE(download.value().headers.empty());
  EXPECT_EQ(rid_from(Json{{"rid", 3}}).value(), 3u);
  EXPECT_EQ(check_options_from(Json::object()).value().timeout, std::nullopt);
}

TEST(CommandArgsTest, RefusesMalformedMembers) {
  for (const char* args :
       {R"({"headers":{"accept":"x"}})", R"({"headers":[["accept"]]})", R"({"headers":[["a",1]]})",
        R"({"headers":"accept: x"})", R"({"timeout":-1})", R"({"timeout":"20000"})",
        R"({"timeout":1e300})", R"({"target":5})", R"({"allowDowngrades":"yes"})"}) {
    EXPECT_THAT(check_options_from(Json::parse(args)), HasCode("invalid_arguments")) << args;
  }
  for (const char* args : {R"({})", R"({"rid":-1})", R"({"rid":"1"})", R"({"rid":1.5})", "[]"}) {
    EXPECT_THAT(rid_from(Json::parse(args)), HasCode("invalid_arguments")) << args;
  }
}

}  // namespace
}  // namespace tavimek::updater
