#include "shell/bridge_protocol.h"

#include <gtest/gtest.h>

namespace tavimek::shell {
namespace {

constexpr std::string_view kKey = "4f1e";

TEST(BridgeProtocolTest, ParsesAKeyedMessage) {
  const auto call = parse_bridge_message(
      R"({"key":"4f1e","cmd":"tavimek_get_session_secret","args":{"key":"authToken"}})", kKey,
      "main");
  ASSERT_TRUE(call.ok());
  EXPECT_EQ(call.value().window_label, "main");
  EXPECT_EQ(call.value().name, "tavimek_get_session_secret");
  EXPECT_EQ(call.value().args, Json({{"key", "authToken"}}));
}

TEST(BridgeProtocolTest, MissingOrNullArgsBecomeAnEmptyObject) {
  for (const char* text :
       {R"({"key":"4f1e","cmd":"x"})", R"({"key":"4f1e","cmd":"x","args":null})"}) {
    const auto call = parse_bridge_message(text, kKey, "main");
    ASSERT_TRUE(call.ok()) << text;
    EXPECT_EQ(call.value().args, Json::object());
  }
}

struct BadMessage {
  const char* text;
  const char* error;
};

TEST(BridgeProtocolTest, RejectsMalformedAndUnkeyedMessages) {
  const std::vector<BadMessage> cases = {
      {"", "malformed_message"},
      {"{", "malformed_message"},
      {"[1,2]", "malformed_message"},
      {"\"text\"", "malformed_message"},
      {R"({"cmd":"x"})", "bridge_key_mismatch"},
      {R"({"key":"4f1f","cmd":"x"})", "bridge_key_mismatch"},
      {R"({"key":"4f1","cmd":"x"})", "bridge_key_mismatch"},
      {R"({"key":12,"cmd":"x"})", "bridge_key_mismatch"},
      {R"({"key":"4f1e"})", "malformed_message"},
      {R"({"key":"4f1e","cmd":""})", "malformed_message"},
      {R"({"key":"4f1e","cmd":7})", "malformed_message"},
      {R"({"key":"4f1e","cmd":"x","args":[1]})", "malformed_message"},
      {R"({"key":"4f1e","cmd":"x","args":"a"})", "malformed_message"},
      {"{\"key\":\"4f1e\",\"cmd\":\"\xff\"}", "malformed_message"},
  };
  for (const auto& c : cases) {
    const auto call = parse_bridge_message(c.text, kKey, "main");
    ASSERT_FALSE(call.ok()) << c.text;
    EXPECT_EQ(call.error().code, c.error) << c.text;
  }
}

TEST(BridgeProtocolTest, EncodesValuesAndErrors) {
  EXPECT_EQ(encode_reply(Json("v")), R"({"ok":true,"value":"v"})");
  EXPECT_EQ(encode_reply(Json(nullptr)), R"({"ok":true,"value":null})");
  EXPECT_EQ(encode_reply(Error{"session_secret_key_not_allowed", ""}),
            R"({"error":"session_secret_key_not_allowed","ok":false})");
  EXPECT_EQ(encode_reply(Error{"unknown_command", "nope"}),
            R"({"error":"unknown_command: nope","ok":false})");
  // Bytes that are not UTF-8 are replaced rather than aborting the reply.
  EXPECT_EQ(encode_reply(Json(std::string("a\xff"))), "{\"ok\":true,\"value\":\"a\xEF\xBF\xBD\"}");
}

TEST(BridgeProtocolTest, KeysAreFreshAndTheRelayCarriesIt) {
  const std::string a = make_bridge_key();
  const std::string b = make_bridge_key();
  EXPECT_EQ(a.size(), 64u);
  EXPECT_NE(a, b);
  const std::string script = relay_script(a);
  EXPECT_NE(script.find(a), std::string::npos);
  EXPECT_NE(script.find(std::string(kBridgeHandler)), std::string::npos);
  EXPECT_EQ(script.find('@'), std::string::npos);
}

}  // namespace
}  // namespace tavimek::shell
