/*
 * Pins down the text exchanged between a page and the host. A message goes in as JSON through
 * parse_bridge_message, which yields a call when its key matches the expected one and an error
 * code otherwise. Results come back through encode_reply, while attach_script and
 * channel_message_script build JavaScript that calls the relay object on globalThis. Many
 * expectations compare exact text, so a change of member order or spacing in the output fails here
 * even when the JSON means the same.
 */
#include "shell/bridge_protocol.h"

#include <gtest/gtest.h>

namespace tavimek::shell {
namespace {

// Several messages below spell this key out in raw strings, so changing it here means changing
// them too, along with the length 24 in the size test.
constexpr std::string_view kKey = "4f1e";
constexpr std::string_view kGetSecret = contract::commands::own::kGetSessionSecret;
const std::string kRelayGlobal(contract::names::kRelayGlobal);

TEST(BridgeProtocolTest, ParsesAKeyedMessage) {
  // The inner "key" is an argument of the command. It has to come through untouched although the
  // outer "key" is the one checked.
  const Json message{{"key", kKey}, {"cmd", kGetSecret}, {"args", {{"key", "authToken"}}}};
  const auto call = parse_bridge_message(message.dump(), kKey, "main");
  ASSERT_TRUE(call.ok());
  EXPECT_EQ(call.value().window_label, "main");
  EXPECT_EQ(call.value().name, kGetSecret);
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

TEST(BridgeProtocolTest, WithoutAnExpectedKeyNoMessageIsAccepted) {
  // No own document is committed: not even a message with an empty key runs.
  for (const char* text :
       {R"({"key":"","cmd":"x"})", R"({"cmd":"x"})", R"({"key":"4f1e","cmd":"x"})"}) {
    // The first text is the telling one: its key equals the expected "", so a plain comparison
    // would accept it.
    const auto call = parse_bridge_message(text, "", "main");
    ASSERT_FALSE(call.ok()) << text;
    EXPECT_EQ(call.error().code, "bridge_key_mismatch") << text;
  }
}

TEST(BridgeProtocolTest, RejectsMalformedAndUnkeyedMessages) {
  // The rows separate two failures. Text that is no JSON object is malformed; an object with a
  // missing, different, shortened or non-string key is a mismatch; with the right key, a bad cmd
  // or args is malformed again. The last row holds a byte that is not UTF-8.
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

TEST(BridgeProtocolTest, RefusesOversizedMessagesBeforeParsing) {
  const std::string padding(kMaxBridgeMessageBytes, ' ');
  // The message itself is 24 characters long, so the padding brings the text to exactly the limit.
  // Trailing spaces are legal JSON white space, which leaves size as the sole reason for the
  // refusal one byte later.
  const std::string at_limit =
      R"({"key":"4f1e","cmd":"x"})" + padding.substr(0, kMaxBridgeMessageBytes - 24);
  ASSERT_EQ(at_limit.size(), kMaxBridgeMessageBytes);
  EXPECT_TRUE(parse_bridge_message(at_limit, kKey, "main").ok());
  const auto over = parse_bridge_message(at_limit + " ", kKey, "main");
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error().code, "message_too_large");
}

TEST(BridgeProtocolTest, EncodesValuesAndErrors) {
  // Members are expected in alphabetical order: "error", "ok", "value".
  EXPECT_EQ(encode_reply(Json("v")), R"({"ok":true,"value":"v"})");
  EXPECT_EQ(encode_reply(Json(nullptr)), R"({"ok":true,"value":null})");
  // A failure carries its code apart from its detail: the page branches on
  // the code and never on a sentence.
  EXPECT_EQ(encode_reply(Error{"session_secret_key_not_allowed", ""}),
            R"({"error":{"code":"session_secret_key_not_allowed"},"ok":false})");
  EXPECT_EQ(encode_reply(Error{"unknown_command", "nope: \"x\""}),
            R"({"error":{"code":"unknown_command","detail":"nope: \"x\""},"ok":false})");
  // Bytes that are not UTF-8 are replaced rather than aborting the reply.
  EXPECT_EQ(encode_reply(Json(std::string("a\xff"))), "{\"ok\":true,\"value\":\"a\xEF\xBF\xBD\"}");
}

TEST(BridgeProtocolTest, KeysAreFreshAndOnlyTheAttachScriptCarriesOne) {
  const std::string a = make_bridge_key();
  const std::string b = make_bridge_key();
  EXPECT_EQ(a.size(), 64u);
  EXPECT_NE(a, b);
  // The copy has its own buffer, so equality must come from the characters and not from the
  // address.
  EXPECT_TRUE(same_bridge_key(a, std::string(a)));
  EXPECT_FALSE(same_bridge_key(a, b));
  EXPECT_FALSE(same_bridge_key(a, a.substr(1)));
  // The "?." turns the call into a no-op in a document where the relay object does not exist.
  EXPECT_EQ(attach_script(a), "globalThis[\"" + kRelayGlobal + "\"]?.attach(\"" + a + "\");");
  // The relay is the same text for every document: no key is built in.
  const std::string script = relay_script("main");
  EXPECT_EQ(script.find(a), std::string::npos);
  EXPECT_NE(script.find(std::string(kBridgeHandler)), std::string::npos);
  // The one label serves as both webview and window. The object is JSON placed inside a string
  // literal, hence the second layer of escaping.
  EXPECT_NE(script.find(R"("{\"webview\":\"main\",\"window\":\"main\"}")"), std::string::npos);
  EXPECT_EQ(script.find('@'), std::string::npos);
}

TEST(BridgeProtocolTest, ChannelMessagesAreOneEscapedStringLiteral) {
  // Quotes, a line separator, a script end tag and bytes that are not UTF-8
  // must all stay inside the literal: the script is ASCII and has one call.
  const std::string script = channel_message_script(
      "k1", 7, Json{{"event", "Progress"}, {"data", "\"\xE2\x80\xA8</script>\xff"}});
  const std::string kCall = "globalThis[\"" + kRelayGlobal + "\"]?.emit(\"k1\", ";
  ASSERT_TRUE(script.starts_with(kCall));
  ASSERT_TRUE(script.ends_with(");"));
  // The loop variable is unsigned because a byte such as 0xFF in a signed char is negative and
  // would pass the comparison.
  for (const unsigned char c : script) EXPECT_LT(c, 0x80);
  EXPECT_NE(script.find("\\u2028"), std::string::npos);
  // What lies between the call's opening and the final two characters ");" is the literal.
  const std::string literal = script.substr(kCall.size(), script.size() - kCall.size() - 2);
  // The inner parse undoes the string literal, the outer one reads the JSON it held.
  const Json detail = Json::parse(Json::parse(literal).get<std::string>());
  EXPECT_EQ(detail["channel"], 7);
  EXPECT_EQ(detail["message"]["event"], "Progress");
  EXPECT_EQ(detail["message"]["data"], "\"\xE2\x80\xA8</script>\xEF\xBF\xBD");
}

}  // namespace
}  // namespace tavimek::shell
