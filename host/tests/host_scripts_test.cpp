#include "shell/scripts/host_scripts.h"

#include <gtest/gtest.h>

#include "contract/bridge_contract.h"
#include "shell/bridge_protocol.h"

namespace tavimek::shell::scripts {

// Embedded by this test's build from tests/scripts/embedding_fixture.js.
HostScript embedding_fixture();

namespace {

TEST(HostScriptsTest, EmbeddingKeepsEveryByte) {
  // What a raw string or a text template would break on: its end marker,
  // escapes, quotes, markers, a NUL, a line separator, no final newline.
  // (A string_view literal, which keeps the NUL.)
  using namespace std::string_view_literals;
  constexpr std::string_view kExpected =
      "// Every byte must arrive: a raw string end )JS\" and )\" , a backslash \\ and "
      "\"quotes\",\n"
      "// template markers @METADATA@ @HANDLER@, a tab\t, a line separator \xe2\x80\xa8, "
      "a NUL \0 and a last line without a newline.\n"
      "const s = `${\"\\\\\"}`;"sv;
  const HostScript fixture = embedding_fixture();
  EXPECT_EQ(fixture.file_name, "embedding_fixture.js");
  EXPECT_EQ(fixture.source, kExpected);
}

TEST(HostScriptsTest, ConfigGoesInFrontInABlockAndTheSourceIsNamed) {
  const HostScript script{"demo.js", "run(config);\n// last line"};
  const std::string text = with_config(script, {{"text", "\"\xE2\x80\xA8</script>\xff"}, {"n", 1}});
  // ASCII only: the line separator and the invalid byte are escaped.
  for (const unsigned char c : text) EXPECT_LT(c, 0x80);
  EXPECT_EQ(text,
            "{ const config = {\"n\":1,\"text\":\"\\\"\\u2028</script>\\ufffd\"}; run(config);\n"
            "// last line\n}\n//# sourceURL=tavimek://host/demo.js\n");
}

TEST(HostScriptsTest, TheRelayIsConfiguredNotRewritten) {
  const std::string configured = relay_script("main");
  EXPECT_TRUE(configured.starts_with("{ const config = {"));
  EXPECT_NE(configured.find(relay().source), std::string::npos);
  EXPECT_TRUE(configured.ends_with("//# sourceURL=tavimek://host/relay.js\n"));
  for (const std::string_view event : contract::events::kAll) {
    EXPECT_NE(configured.find("\"" + std::string(event) + "\""), std::string::npos) << event;
  }
}

}  // namespace
}  // namespace tavimek::shell::scripts
