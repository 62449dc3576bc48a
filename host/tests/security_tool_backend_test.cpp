/*
 * Checks how keychain operations are carried out by running a command line tool, with a fake tool
 * that records its arguments and the kind of its standard input and can be told how to end. Most
 * tests go through a SecretStore, so they cover the path from a store call to the child process
 * and back to an error code. A write sends one command line over standard input; a read takes the
 * tool's output, and runs it a second time for an attribute dump when that output could be hex.
 * The helpers that quote arguments, build the store line, recognise hex and parse the dump are
 * also tested alone, with exact strings.
 */
#include "keychain/security_tool_backend.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "keychain/secret_store.h"
#include "testing/keychain_harness.h"
#include "testing/store_answers.h"

namespace tavimek::keychain {
namespace {

using testing::FakeSecurityTool;
using testing::kService;
using testing::ToolCall;
using Json = nlohmann::json;

using tavimek::testing::answer_of;

// Nothing is stored, so the read answers null and the removal still succeeds.
TEST(SecurityToolBackendTest, ReadAndDeleteRunTheExactVectorsWithStandardInputFromTheNullDevice) {
  FakeSecurityTool tool;
  const SecretStore store(tool.backend());
  EXPECT_EQ(answer_of(store.read("authToken")), "null");
  EXPECT_EQ(answer_of(store.remove("supabaseAnonKey")), "ok");
  const std::vector<ToolCall> calls = tool.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].argv,
            (std::vector<std::string>{TAVIMEK_FAKE_SECURITY_PATH, "find-generic-password", "-w",
                                      "-s", "com.tavimek.desktop.session", "-a", "authToken"}));
  EXPECT_EQ(calls[1].argv,
            (std::vector<std::string>{TAVIMEK_FAKE_SECURITY_PATH, "delete-generic-password", "-s",
                                      "com.tavimek.desktop.session", "-a", "supabaseAnonKey"}));
  // The null device gives end of file at once, so a tool that tries to read input cannot wait for
  // it.
  EXPECT_EQ(calls[0].stdin_kind, "null");
  EXPECT_EQ(calls[1].stdin_kind, "null");
}

TEST(SecurityToolBackendTest, WriteHandsTheValueOverOnStandardInput) {
  FakeSecurityTool tool;
  const SecretStore store(tool.backend());
  EXPECT_EQ(answer_of(store.write("llmApiKey", "sk-live-1")), "ok");
  const std::vector<ToolCall> calls = tool.calls();
  ASSERT_EQ(calls.size(), 1u);
  // The arguments hold neither the key nor the value; both travel in the line on standard input.
  EXPECT_EQ(calls[0].argv, (std::vector<std::string>{TAVIMEK_FAKE_SECURITY_PATH, "-i"}));
  EXPECT_EQ(calls[0].stdin_kind, "pipe");
  EXPECT_EQ(answer_of(store.read("llmApiKey")), "value:sk-live-1");
}

// Other processes can often see a program's arguments, so neither a value nor its hex form may
// appear there.
TEST(SecurityToolBackendTest, ValuesNeverAppearInAnyArgumentVector) {
  FakeSecurityTool tool;
  const SecretStore store(tool.backend());
  // The values cover what could upset a command line: leading dashes, quotes, backslashes, a line
  // feed, bytes outside ASCII and length. The literal is split before "and" because the letter a
  // is a hex digit and would be read as part of the \xB1 escape.
  const std::vector<std::string> values = {"-w hunter2",
                                           "--password=hunter2",
                                           "line one\nline two",
                                           R"(q"uo'te \\ back\slash)",
                                           "\xC3\xB1"
                                           "and\xC3\xBA \xF0\x9F\x94\x91",
                                           "ghp_0123456789abcdef",
                                           std::string(1500, 'k')};
  for (const std::string& value : values) {
    EXPECT_EQ(answer_of(store.write("githubReleaseToken", value)), "ok");
    // Comparing inside EXPECT_TRUE makes a failure print only the size, not the whole value.
    EXPECT_TRUE(answer_of(store.read("githubReleaseToken")) == "value:" + value) << value.size();
    // The second write replaces an existing item. Its value begins with the first one, in hex as
    // well, so the search below finds it too.
    EXPECT_EQ(answer_of(store.write("githubReleaseToken", value + "2")), "ok");
    EXPECT_EQ(answer_of(store.remove("githubReleaseToken")), "ok");
  }
  const std::vector<ToolCall> calls = tool.calls();
  // Four steps for each of seven values make at least 28 runs. It is a lower bound because a read
  // whose output could be hex runs the tool twice.
  EXPECT_GE(calls.size(), 4 * values.size());
  for (const ToolCall& call : calls) {
    for (const std::string& argument : call.argv) {
      for (const std::string& value : values) {
        EXPECT_EQ(argument.find(value), std::string::npos) << argument;
        EXPECT_EQ(argument.find(FakeSecurityTool::hex(value)), std::string::npos) << argument;
      }
    }
  }
}

TEST(SecurityToolBackendTest, MissingOrUnusableToolMeansUnavailable) {
  // mkdtemp writes the final name over the X characters, so this must be a writable array and not
  // a pointer to a literal.
  char pattern[] = "/tmp/tavimek-not-a-tool-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string not_executable = dir + "/security";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before it is tried.
  std::ofstream(not_executable) << "#!/bin/sh\nexit 0\n";
  chmod(not_executable.c_str(), 0600);
  // Three ways a path cannot be run: nothing there, a file without execute permission, and a
  // directory.
  for (const std::string& path : {dir + "/absent", not_executable, dir}) {
    FakeSecurityTool tool(path);
    const SecretStore store(tool.backend());
    EXPECT_EQ(answer_of(store.read("authToken")), "session_secret_keychain_unavailable") << path;
    EXPECT_EQ(answer_of(store.write("authToken", "v")), "session_secret_keychain_unavailable")
        << path;
    // A blank write takes the removal path and must report the same error.
    EXPECT_EQ(answer_of(store.write("authToken", " ")), "session_secret_keychain_unavailable")
        << path;
    EXPECT_EQ(answer_of(store.remove("authToken")), "session_secret_keychain_unavailable") << path;
  }
  std::filesystem::remove_all(dir);
}

TEST(SecurityToolBackendTest, RefusedWriteFails) {
  FakeSecurityTool tool;
  const SecretStore store(tool.backend());
  tool.behave({{"exit", 1}, {"stderr", "security: SecKeychainItemCreateFromContent: denied\n"}});
  EXPECT_EQ(answer_of(store.write("authToken", "v")), "session_secret_keychain_write_failed");
  tool.behave({{"signal", SIGKILL}});
  EXPECT_EQ(answer_of(store.write("authToken", "v")), "session_secret_keychain_write_failed");
  // The tool's own words do not matter for a write, only how it ended.
  tool.behave({{"exit", 1}, {"stderr", "The specified item could not be found in the keychain."}});
  // The same text on a read or a removal means that nothing is stored; for a write it stays a
  // failure.
  EXPECT_EQ(answer_of(store.write("authToken", "v")), "session_secret_keychain_write_failed");
}

struct EndCase {
  const char* name;
  // Handed to the fake tool as it is: how to end, and what to print on either output.
  Json behaviour;
  const char* read;    // what a read answers
  const char* remove;  // what a delete (and a blank write) answers
};

// Exit 44 is enough without any text. Otherwise the phrase "could not be found" has to appear on
// standard error, in any case and unbroken, whatever the exit code or signal in these rows. The
// bytes ff and e2 around it in one row show that output which is not valid UTF-8 is still
// searched.
TEST(SecurityToolBackendTest, NotFoundIsExit44OrTheTextAndOnlyTheTextAfterASignal) {
  const std::vector<EndCase> cases = {
      {"exit 44 without text", {{"exit", 44}}, "null", "ok"},
      {"exit 1 with the text",
       {{"exit", 1}, {"stderr", "The specified item could not be found."}},
       "null",
       "ok"},
      {"text in capitals", {{"exit", 2}, {"stderr", "ITEM COULD NOT BE FOUND"}}, "null", "ok"},
      {"text between bytes that are not UTF-8",
       {{"exit", 3}, {"stderr_hex", "ff" + FakeSecurityTool::hex("Could Not Be Found") + "e2"}},
       "null",
       "ok"},
      {"signal with the text",
       {{"signal", SIGKILL}, {"stderr", "could not be found"}},
       "null",
       "ok"},
      {"signal without the text",
       {{"signal", SIGKILL}},
       "session_secret_keychain_read_failed",
       "session_secret_keychain_delete_failed"},
      {"other exit without the text",
       {{"exit", 36}, {"stderr", "User interaction is not allowed."}},
       "session_secret_keychain_read_failed",
       "session_secret_keychain_delete_failed"},
      {"text broken by a line feed",
       {{"exit", 1}, {"stderr", "could not be\nfound"}},
       "session_secret_keychain_read_failed",
       "session_secret_keychain_delete_failed"},
      {"text on standard output only",
       {{"exit", 1}, {"stdout", "could not be found"}},
       "session_secret_keychain_read_failed",
       "session_secret_keychain_delete_failed"},
  };
  for (const auto& c : cases) {
    FakeSecurityTool tool;
    // An item is stored, so an answer of null comes from the way the tool ended and not from an
    // empty keychain.
    tool.put("authToken", "stored");
    tool.behave(c.behaviour);
    const SecretStore store(tool.backend());
    EXPECT_EQ(answer_of(store.read("authToken")), c.read) << c.name;
    EXPECT_EQ(answer_of(store.remove("authToken")), c.remove) << c.name;
    // A tab is blank, so this write becomes a removal and shares its expected answer.
    EXPECT_EQ(answer_of(store.write("authToken", "\t")), c.remove) << c.name;
  }
}

TEST(SecurityToolBackendTest, OutputIsCapturedWhole) {
  FakeSecurityTool tool;
  // One mebibyte is far more than a pipe usually holds, so the host has to keep draining both
  // outputs while the tool runs. The letter v is no hex digit, which keeps the output from being
  // taken for the hex form.
  const std::string big(1 << 20, 'v');
  tool.put("authToken", big);
  // A tool that fills its standard error before it writes its answer must
  // not stall the host.
  tool.behave({{"flood_stderr", 1 << 20}});
  const SecretStore store(tool.backend());
  const std::string answer = answer_of(store.read("authToken"));
  // The 6 is the length of the "value:" prefix.
  EXPECT_EQ(answer.size(), big.size() + 6);
  EXPECT_TRUE(answer == "value:" + big);
}

TEST(SecurityToolBackendTest, ValuesTheInteractiveLineCannotCarryAreRefusedWithoutRunningTheTool) {
  FakeSecurityTool tool;
  const SecretStore store(tool.backend());
  // The line "add-generic-password -U -s "com.tavimek.desktop.session" -a
  // "authToken" -X "<hex>"" has 77 characters besides the hex digits, and
  // the tool reads at most 4094.
  const std::string longest(2008, 'k');
  // Each byte takes two hex digits: 77 + 2 * 2008 = 4093 fits within 4094, while one byte more
  // gives 4095 and does not. The key is part of the line, so a longer key name leaves less room
  // for the value.
  EXPECT_EQ(answer_of(store.write("authToken", longest)), "ok");
  EXPECT_TRUE(answer_of(store.read("authToken")) == "value:" + longest);
  // One run for the write and one for the read, as k is no hex digit. The count is checked again
  // after the refusals.
  ASSERT_EQ(tool.calls().size(), 2u);

  EXPECT_EQ(answer_of(store.write("authToken", longest + "b")),
            "session_secret_keychain_write_failed");
  // The length 10 counts the NUL, without which the string would end after "nul" and be an
  // ordinary value.
  EXPECT_EQ(answer_of(store.write("authToken", std::string("nul\0inside", 10))),
            "session_secret_keychain_write_failed");
  EXPECT_EQ(tool.calls().size(), 2u);
  // A refused write leaves the earlier value in place.
  EXPECT_TRUE(answer_of(store.read("authToken")) == "value:" + longest);
}

struct QuoteCase {
  std::string text;
  // No value means the text cannot be put on an interactive line at all.
  std::optional<std::string> quoted;
};

// Only double quotes and backslashes are escaped; single quotes, carriage returns and bytes
// outside ASCII pass unchanged. A line feed would end the command early, so it is refused, as is a
// NUL. Empty text still yields a pair of quotes, or the argument would vanish from the line.
TEST(SecurityToolBackendTest, InteractiveArgumentsAreQuoted) {
  const std::vector<QuoteCase> cases = {
      {"authToken", "\"authToken\""},
      {"", "\"\""},
      {"-a", "\"-a\""},
      {"two words", "\"two words\""},
      {R"(say "hi")", R"("say \"hi\"")"},
      {R"(back\slash)", R"("back\\slash")"},
      {"it's", "\"it's\""},
      {"\xC3\xB1", "\"\xC3\xB1\""},
      {"carriage\rreturn", "\"carriage\rreturn\""},
      {"line\nfeed", std::nullopt},
      {std::string("nul\0", 4), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(quote_interactive_argument(c.text), c.quoted) << c.text;
}

TEST(SecurityToolBackendTest, TheStoreLineCarriesThePasswordAsHexOnly) {
  // The four characters become 2d, 61, 0a and 22. As hex, the leading dash, the line feed and the
  // quote can neither end the line nor pass for an option, so values allow characters that quoting
  // refuses.
  EXPECT_EQ(add_password_line(kService, "authToken", "-a\n\""),
            "add-generic-password -U -s \"com.tavimek.desktop.session\" -a \"authToken\" "
            "-X \"2d610a22\"\n");
  // Bytes are encoded, not characters, so this single letter takes four digits.
  EXPECT_EQ(add_password_line(kService, "authToken", "\xC3\xB1"),
            "add-generic-password -U -s \"com.tavimek.desktop.session\" -a \"authToken\" "
            "-X \"c3b1\"\n");
}

TEST(SecurityToolBackendTest, PasswordsTheToolPrintsAsHexAreReadFromItsAttributeDump) {
  FakeSecurityTool tool;
  const SecretStore store(tool.backend());
  EXPECT_EQ(answer_of(store.write("authEmail", "jos\xC3\xA9@tavimek.mx")), "ok");
  EXPECT_EQ(answer_of(store.write("tenantId", "t-1")), "ok");
  EXPECT_EQ(answer_of(store.read("authEmail")), "value:jos\xC3\xA9@tavimek.mx");
  EXPECT_EQ(answer_of(store.read("tenantId")), "value:t-1");
  const std::vector<ToolCall> calls = tool.calls();
  // Two writes, two runs for the address and one for the tenant. The accented letter makes the
  // tool print hex, which sends the read on to the dump, while "t-1" cannot be hex and needs no
  // second run.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[3].argv,
            (std::vector<std::string>{TAVIMEK_FAKE_SECURITY_PATH, "find-generic-password", "-g",
                                      "-s", "com.tavimek.desktop.session", "-a", "authEmail"}));
  EXPECT_EQ(calls[3].stdin_kind, "null");
  EXPECT_EQ(calls[4].argv[2], "-w");
}

struct PrintedCase {
  // The raw output, including the line feed the tool adds.
  std::string output;
  bool may_be_hex;
};

// At most one final line feed is allowed for, and what remains must be a non-empty, even run of
// 0-9 and a-f. "deadbeef" passes although it could be a real password; the check only says that
// the dump must be asked, not that the value is hex.
TEST(SecurityToolBackendTest, OnlyEvenRunsOfLowerCaseHexMayBeTheHexForm) {
  const std::vector<PrintedCase> cases = {
      {"0a\n", true},     {"ffffffc3ffffffb1\n", true},
      {"deadbeef", true}, {"0A\n", false},
      {"abc\n", false},   {"\n", false},
      {"", false},        {"t-1\n", false},
      {"0a\n\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(may_be_hex_printed(c.output), c.may_be_hex) << c.output;
}

struct DumpCase {
  std::string dump;
  // No value means no readable password line, which is different from an empty password.
  std::optional<std::string> password;
};

// The dump settles what plain output leaves open: a quoted "0a0d" is those four characters, while
// 0xC3B1 is two bytes. Escapes in quoted text are octal, so \134 is 92, a backslash. A malformed
// line, such as one with bad digits or no closing quote, gives no value instead of a partial
// password.
TEST(SecurityToolBackendTest, AttributeDumpPasswordLine) {
  const std::vector<DumpCase> cases = {
      {"password: \"0a0d\"\n", "0a0d"},
      {"keychain: \"x\"\npassword: 0xC3B1 \n", "\xC3\xB1"},
      {"password: 0x610A62  \"a\\012b\"\n", "a\nb"},
      {"password: 0x5C \n", "\\"},
      {"password: \n", ""},
      {"password: \"back\\134slash\"", "back\\slash"},
      {"no password line\n", std::nullopt},
      {"password: 0xZZ\n", std::nullopt},
      {"password: \"unterminated\n", std::nullopt},
      {"password: \"bad \\9 escape\"\n", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(password_from_dump(c.dump), c.password) << c.dump;
}

}  // namespace
}  // namespace tavimek::keychain
