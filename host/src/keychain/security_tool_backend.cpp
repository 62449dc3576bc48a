/*
 * Drives the keychain by running a command-line tool and reading its exit status and output. find
 * and remove pass their runs through judge_run, while store builds one input line with
 * add_password_line and judges the exit status alone, since it captures no output. find may need a
 * second run, whose dump password_from_dump decodes. The helpers that quote, encode and parse work
 * on text only and start nothing.
 */
#include "keychain/security_tool_backend.h"

#include <sys/wait.h>

#include <algorithm>
#include <vector>

#include "common/utf8.h"

namespace tavimek::keychain {
namespace {

// errSecItemNotFound (-25300) as the 8-bit exit status the tool ends with.
constexpr int kItemNotFoundExit = 44;

// The interactive mode reads lines with a 4096-byte buffer: at most 4094
// characters and the line feed arrive as one line.
constexpr std::size_t kMaxInteractiveLine = 4094;

// Overwrites a buffer that held a password before it is freed.
void wipe(std::string& text) {
  // Writes through a volatile pointer may not be optimised away, as plain writes to memory about
  // to be freed could be. The loop must come before clear(), which sets the size to 0.
  volatile char* p = text.data();
  for (std::size_t i = 0; i < text.size(); ++i) p[i] = 0;
  text.clear();
}

// An argument is a C string: a name with a NUL byte would name another item.
bool usable_name(std::string_view name) { return name.find('\0') == std::string_view::npos; }

KeychainAnswer answer(KeychainStatus status, std::string password = {}) {
  return {status, std::move(password)};
}

// Exit 0 is tested before the not-found text, so a successful run is done whatever it wrote to
// standard error. The output is copied and the run left intact, which lets find read the same
// run's standard error afterwards.
KeychainAnswer judge_run(const Result<platform::ProgramRun>& run) {
  if (!run.ok()) return answer(KeychainStatus::kUnreachable);
  const int status = run.value().wait_status;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    return answer(KeychainStatus::kDone, run.value().out);
  }
  return answer(tool_reports_not_found(run.value()) ? KeychainStatus::kNotFound
                                                    : KeychainStatus::kFailed);
}

}  // namespace

bool tool_reports_not_found(const platform::ProgramRun& run) {
  // WEXITSTATUS means something only after a normal exit, hence the order of the tests. The code
  // follows from keeping the low 8 bits: -25300 + 99 * 256 = 44.
  if (WIFEXITED(run.wait_status) && WEXITSTATUS(run.wait_status) == kItemNotFoundExit) {
    return true;
  }
  std::string text = to_valid_utf8(run.err);
  // Lowers A to Z by range rather than by locale, which leaves the bytes of multi-byte characters
  // alone.
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return text.find("could not be found") != std::string::npos;
}

// For example, a"b comes back as "a\"b" with the outer quotes included. A line feed would end the
// command early, so it is refused rather than escaped.
std::optional<std::string> quote_interactive_argument(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '\n' || c == '\0') return std::nullopt;
    if (c == '"' || c == '\\') quoted.push_back('\\');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

std::optional<std::string> add_password_line(std::string_view service, std::string_view account,
                                             std::string_view password) {
  if (password.find('\0') != std::string_view::npos) return std::nullopt;
  const std::optional<std::string> quoted_service = quote_interactive_argument(service);
  const std::optional<std::string> quoted_account = quote_interactive_argument(account);
  if (!quoted_service || !quoted_account) return std::nullopt;
  std::string line =
      "add-generic-password -U -s " + *quoted_service + " -a " + *quoted_account + " -X \"";
  // Counts two hex digits per byte and the closing quote, but not the line feed, which the limit
  // leaves out too. With 94 characters before the digits, 1999 bytes give 94 + 3998 + 1 = 4093 and
  // fit; 2000 bytes give 4095 and are refused.
  const std::size_t length = line.size() + 2 * password.size() + 1;
  if (length > kMaxInteractiveLine) return std::nullopt;
  // Room for the whole line, line feed included, is reserved before any digit is added, so growth
  // never leaves a partial copy of the password in freed memory.
  line.reserve(length + 1);
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char c : password) {
    // Where char is signed, a byte such as 0xE9 would be negative and index outside kHex; as
    // unsigned it gives "e9".
    const auto byte = static_cast<unsigned char>(c);
    line.push_back(kHex[byte >> 4]);
    line.push_back(kHex[byte & 0x0F]);
  }
  line += "\"\n";
  return line;
}

// A true answer is only a suspicion: "cafe" may be that text or the two bytes CA FE. "Cafe" is
// surely text because of its capital, and "abc" because its length is odd.
bool may_be_hex_printed(std::string_view output) {
  if (!output.empty() && output.back() == '\n') output.remove_suffix(1);
  if (output.empty() || output.size() % 2 != 0) return false;
  return std::all_of(output.begin(), output.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::optional<std::string> password_from_dump(std::string_view dump) {
  constexpr std::string_view kLabel = "password: ";
  std::size_t start = 0;
  // start stands at the beginning of a line on each pass, so the label is not matched in the
  // middle of another attribute's line.
  while (dump.substr(start, kLabel.size()) != kLabel) {
    start = dump.find('\n', start);
    if (start == std::string_view::npos) return std::nullopt;
    ++start;
  }
  std::string_view rest = dump.substr(start + kLabel.size());
  rest = rest.substr(0, rest.find('\n'));

  // Any byte outside printable ASCII, or a backslash: "0x" and the bytes in
  // upper-case hex, then possibly the text form, which adds nothing.
  std::string password;
  if (rest.substr(0, 2) == "0x") {
    rest.remove_prefix(2);
    const auto digit = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    std::size_t i = 0;
    // Takes whole pairs only: 4A0A becomes "J" and a line feed.
    for (; i + 1 < rest.size() && digit(rest[i]) >= 0 && digit(rest[i + 1]) >= 0; i += 2) {
      password.push_back(static_cast<char>(digit(rest[i]) * 16 + digit(rest[i + 1])));
    }
    // The digits must run to the end of the line or stop at a space. "0x4A6" leaves a single 6
    // over and is refused instead of losing half a byte.
    if (i < rest.size() && rest[i] != ' ') return std::nullopt;
    return password;
  }
  // Printable ASCII only: the text in double quotes, other bytes as \ooo.
  if (rest.empty()) return password;  // an empty password prints nothing
  if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') return std::nullopt;
  rest = rest.substr(1, rest.size() - 2);
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '\\') {
      password.push_back(rest[i]);
      continue;
    }
    int value = 0;
    // Needs exactly three octal digits: \303 gives 3 * 64 + 0 * 8 + 3 = 195, the byte C3. The i +=
    // 3 below and the loop's own step then pass all four characters.
    for (std::size_t j = i + 1; j <= i + 3; ++j) {
      if (j >= rest.size() || rest[j] < '0' || rest[j] > '7') return std::nullopt;
      value = value * 8 + (rest[j] - '0');
    }
    password.push_back(static_cast<char>(value));
    i += 3;
  }
  return password;
}

KeychainAnswer SecurityToolBackend::find(std::string_view account) {
  if (!usable_name(account)) return answer(KeychainStatus::kFailed);
  const std::string name(account);
  KeychainAnswer printed = judge_run(
      platform::spawn(tool_, {"find-generic-password", "-w", "-s", service_, "-a", name}, {}));
  // Failures and output that cannot be hex are final after one run. That output still carries the
  // tool's line feed, whereas a password taken from the dump has none added; SecretStore::read
  // copes with both.
  if (printed.status != KeychainStatus::kDone || !may_be_hex_printed(printed.password)) {
    return printed;
  }
  wipe(printed.password);
  Result<platform::ProgramRun> dumped =
      platform::spawn(tool_, {"find-generic-password", "-g", "-s", service_, "-a", name}, {});
  KeychainAnswer dump = judge_run(dumped);
  // The second run is judged afresh, since the item may have gone or the keychain may have failed
  // in between.
  if (dump.status != KeychainStatus::kDone) return dump;
  std::optional<std::string> password = password_from_dump(dumped.value().err);
  // Moved out to get a string that can be overwritten; this must follow the parsing, which reads
  // the same buffer.
  platform::ProgramRun run = std::move(dumped).value();
  wipe(run.err);
  // An unreadable dump is a failure, because returning the first output could pass hex digits off
  // as the password.
  if (!password) return answer(KeychainStatus::kFailed);
  return answer(KeychainStatus::kDone, std::move(*password));
}

KeychainAnswer SecurityToolBackend::remove(std::string_view account) {
  if (!usable_name(account)) return answer(KeychainStatus::kFailed);
  return judge_run(platform::spawn(
      tool_, {"delete-generic-password", "-s", service_, "-a", std::string(account)}, {}));
}

KeychainAnswer SecurityToolBackend::store(std::string_view account, std::string_view password) {
  // Needs no usable_name check: quoting already refuses a NUL byte in the account.
  std::optional<std::string> line = add_password_line(service_, account, password);
  if (!line) return answer(KeychainStatus::kFailed);
  const Result<platform::ProgramRun> run =
      platform::spawn(tool_, {"-i"}, {.input = *line, .capture_output = false});
  // The line holds the password as hex, so it is wiped before the result is examined, whichever
  // way the run ended.
  wipe(*line);
  if (!run.ok()) return answer(KeychainStatus::kUnreachable);
  const int status = run.value().wait_status;
  return answer(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? KeychainStatus::kDone
                                                              : KeychainStatus::kFailed);
}

}  // namespace tavimek::keychain
