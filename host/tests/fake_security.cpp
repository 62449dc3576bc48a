// A stand-in for macOS's /usr/bin/security, for the keychain tests.
//
// Keeps generic-password items in $TAVIMEK_FAKE_SECURITY_DIR/items (one
// line per item: service, account and password, each hex-encoded) and
// implements what the host uses:
//   find-generic-password [-w] [-g] -s S -a A     exit 0, or 44 when missing
//        -w prints the password and a line feed, as the real tool does: as
//        it is when every byte is printable ASCII, else as "%02x" of each
//        byte as a signed char (so 0xC3 prints "ffffffc3"); -g prints the
//        attributes on standard output and "password: " with the bytes on
//        standard error, in the real tool's print_buffer format
//   delete-generic-password -s S -a A             exit 0, or 44 when missing
//   add-generic-password [-U] -s S -a A (-w P | -X HEX)
//   -i   the interactive mode: reads lines the way the real tool does (a
//        4096-byte buffer, so a longer line is cut and its rest read as the
//        next line; a last line without a line feed is dropped), splits
//        them with its quoting rules, runs each, and ends with the status
//        of the last command.
// A miss prints "The specified item could not be found in the keychain."
// to standard error, as the real tool does.
//
// Every start is appended to calls.jsonl: {"argv": [...], "stdin": "null" |
// "pipe" | "other"}. Interactive lines are never recorded.
//
// behaviour.json, when present, changes every start: {"flood_stderr": N}
// writes N bytes to standard error first; then "stderr" (text) or
// "stderr_hex" (bytes) is written to standard error and "stdout" to
// standard output, and "signal" raised or "exit" taken without touching
// the items.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::json;
using Items = std::map<std::pair<std::string, std::string>, std::string>;

constexpr int kNotFound = 44;   // errSecItemNotFound as an exit status
constexpr int kDuplicate = 45;  // errSecDuplicateItem as an exit status
constexpr int kUsage = 2;

std::string dir;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string to_hex(const std::string& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : bytes) {
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
  }
  return out;
}

std::optional<std::string> from_hex(const std::string& hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    for (size_t j = i; j < i + 2; ++j) {
      const char c = hex[j];
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<unsigned>(digit);
    }
    out.push_back(static_cast<char>(value));
  }
  return out;
}

Items load_items() {
  Items items;
  std::ifstream in(dir + "/items", std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const size_t a = line.find(' ');
    const size_t b = line.find(' ', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    const auto service = from_hex(line.substr(0, a));
    const auto account = from_hex(line.substr(a + 1, b - a - 1));
    const auto password = from_hex(line.substr(b + 1));
    if (service && account && password) items[{*service, *account}] = *password;
  }
  return items;
}

void save_items(const Items& items) {
  std::ofstream out(dir + "/items", std::ios::binary | std::ios::trunc);
  for (const auto& [name, password] : items) {
    out << to_hex(name.first) << ' ' << to_hex(name.second) << ' ' << to_hex(password) << '\n';
  }
}

std::string stdin_kind() {
  struct stat in, null;
  if (fstat(0, &in) != 0) return "closed";
  if (S_ISFIFO(in.st_mode)) return "pipe";
  if (stat("/dev/null", &null) == 0 && S_ISCHR(in.st_mode) && in.st_rdev == null.st_rdev) {
    return "null";
  }
  return "other";
}

void record(int argc, char** argv) {
  Json entry;
  entry["argv"] = Json::array();
  for (int i = 0; i < argc; ++i) entry["argv"].push_back(argv[i]);
  entry["stdin"] = stdin_kind();
  std::ofstream log(dir + "/calls.jsonl", std::ios::app);
  log << entry.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

void apply_behaviour() {
  const std::string text = read_file(dir + "/behaviour.json");
  if (text.empty()) return;
  const Json behaviour = Json::parse(text);
  if (behaviour.contains("flood_stderr")) {
    const std::string flood(behaviour["flood_stderr"].get<size_t>(), 'x');
    fwrite(flood.data(), 1, flood.size(), stderr);
  }
  std::string err;
  if (behaviour.contains("stderr")) err = behaviour["stderr"].get<std::string>();
  if (behaviour.contains("stderr_hex")) err = *from_hex(behaviour["stderr_hex"].get<std::string>());
  fwrite(err.data(), 1, err.size(), stderr);
  fflush(stderr);
  if (behaviour.contains("stdout")) {
    const std::string out = behaviour["stdout"].get<std::string>();
    fwrite(out.data(), 1, out.size(), stdout);
    fflush(stdout);
  }
  if (behaviour.contains("signal")) {
    signal(behaviour["signal"].get<int>(), SIG_DFL);
    raise(behaviour["signal"].get<int>());
  }
  if (behaviour.contains("exit")) std::exit(behaviour["exit"].get<int>());
}

void print_attributes(const std::string& service, const std::string& account) {
  printf("keychain: \"/Users/tavimek/Library/Keychains/login.keychain-db\"\n");
  printf("class: \"genp\"\nattributes:\n");
  printf("    \"acct\"<blob>=\"%s\"\n    \"svce\"<blob>=\"%s\"\n", account.c_str(),
         service.c_str());
}

// The real tool's print_buffer: "0x" and upper-case hex when any byte is
// outside printable ASCII or a backslash, a space (two when text follows),
// then the text in quotes with those bytes as \ooo, when any byte is
// printable.
void print_buffer(const std::string& bytes) {
  bool hex = false, ascii = false;
  for (const unsigned char c : bytes) {
    if (c >= ' ' && c <= '~' && c != '\\') {
      ascii = true;
    } else {
      hex = true;
    }
  }
  if (hex) {
    fputs("0x", stderr);
    for (const unsigned char c : bytes) fprintf(stderr, "%02X", c);
    fputs(ascii ? "  " : " ", stderr);
  }
  if (ascii) {
    fputc('"', stderr);
    for (const unsigned char c : bytes) {
      if (c >= ' ' && c <= '~' && c != '\\') {
        fputc(c, stderr);
      } else {
        fprintf(stderr, "\\%03o", c);
      }
    }
    fputc('"', stderr);
  }
}

int not_found() {
  fprintf(stderr,
          "security: SecKeychainSearchCopyNext: The specified item could not be found in the "
          "keychain.\n");
  return kNotFound;
}

struct Options {
  std::map<char, std::string> values;
  std::map<char, bool> flags;
};

// Options of one command: `with_value` take an argument, `flags` do not.
std::optional<Options> parse_options(const std::vector<std::string>& args, const char* with_value,
                                     const char* flags) {
  Options options;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.size() != 2 || a[0] != '-') return std::nullopt;
    if (std::strchr(flags, a[1]) != nullptr) {
      options.flags[a[1]] = true;
    } else if (std::strchr(with_value, a[1]) != nullptr && i + 1 < args.size()) {
      options.values[a[1]] = args[++i];
    } else {
      return std::nullopt;
    }
  }
  if (!options.values.count('s') || !options.values.count('a')) return std::nullopt;
  return options;
}

int run_command(const std::vector<std::string>& args) {
  if (args.empty()) return 0;
  Items items = load_items();
  const std::string& command = args[0];
  if (command == "find-generic-password") {
    const auto options = parse_options(args, "sa", "wg");
    if (!options) return kUsage;
    const auto it = items.find({options->values.at('s'), options->values.at('a')});
    if (it == items.end()) return not_found();
    const std::string& password = it->second;
    if (options->flags.count('w')) {
      bool hex = false;
      for (const char c : password) hex = hex || !(c >= ' ' && c <= '~');
      for (const char c : password) {
        if (hex) {
          printf("%02x", static_cast<int>(static_cast<signed char>(c)));
        } else {
          putchar(c);
        }
      }
      putchar('\n');
    } else {
      print_attributes(options->values.at('s'), options->values.at('a'));
      if (options->flags.count('g')) {
        fputs("password: ", stderr);
        print_buffer(password);
        fputc('\n', stderr);
      }
    }
    return 0;
  }
  if (command == "delete-generic-password") {
    const auto options = parse_options(args, "sa", "");
    if (!options) return kUsage;
    if (items.erase({options->values.at('s'), options->values.at('a')}) == 0) return not_found();
    save_items(items);
    printf("password has been deleted.\n");
    return 0;
  }
  if (command == "add-generic-password") {
    const auto options = parse_options(args, "saXw", "U");
    if (!options) return kUsage;
    std::optional<std::string> password;
    if (options->values.count('X')) password = from_hex(options->values.at('X'));
    if (options->values.count('w')) password = options->values.at('w');
    if (!password) return 1;
    const std::pair<std::string, std::string> name{options->values.at('s'),
                                                   options->values.at('a')};
    if (items.count(name) && !options->flags.count('U')) {
      fprintf(stderr, "security: The specified item already exists in the keychain.\n");
      return kDuplicate;
    }
    // The real tool measures password data with strlen.
    items[name] = password->substr(0, password->find('\0'));
    save_items(items);
    return 0;
  }
  fprintf(stderr, "security: unknown command \"%s\"\n", command.c_str());
  return 1;
}

// The interactive mode's line reader: nullopt at end of input, even in the
// middle of a line.
std::optional<std::string> read_line() {
  constexpr size_t kBuffer = 4096;
  std::string line;
  for (;;) {
    if (line.size() == kBuffer - 1) break;
    const int c = getchar();
    if (c == EOF) return std::nullopt;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  return line;
}

// The interactive mode's argument splitter: white space separates, ' or "
// quote, a backslash takes the next character as it is.
std::vector<std::string> split_line(const std::string& line) {
  enum State { kSkip, kArg, kArgEscaped, kQuoted, kQuotedEscaped };
  std::vector<std::string> args;
  std::string current;
  State state = kSkip;
  char quote = 0;
  for (const char c : line) {
    switch (state) {
      case kSkip:
        if (isspace(static_cast<unsigned char>(c))) break;
        if (c == '"' || c == '\'') {
          quote = c;
          state = kQuoted;
          break;
        }
        state = kArg;
        [[fallthrough]];
      case kArg:
        if (c == '\\') {
          state = kArgEscaped;
        } else if (isspace(static_cast<unsigned char>(c))) {
          args.push_back(current);
          current.clear();
          state = kSkip;
        } else {
          current.push_back(c);
        }
        break;
      case kArgEscaped:
        current.push_back(c);
        state = kArg;
        break;
      case kQuoted:
        if (c == '\\') {
          state = kQuotedEscaped;
        } else if (c == quote) {
          args.push_back(current);
          current.clear();
          state = kSkip;
        } else {
          current.push_back(c);
        }
        break;
      case kQuotedEscaped:
        current.push_back(c);
        state = kQuoted;
        break;
    }
  }
  if (state != kSkip) args.push_back(current);
  return args;
}

int interactive() {
  int result = 0;
  while (const std::optional<std::string> line = read_line()) {
    const std::vector<std::string> args = split_line(*line);
    result = run_command(args);
    if (result != 0) fprintf(stderr, "%s: returned %d\n", args[0].c_str(), result);
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const char* where = getenv("TAVIMEK_FAKE_SECURITY_DIR");
  if (where == nullptr) {
    fprintf(stderr, "fake security: TAVIMEK_FAKE_SECURITY_DIR is not set\n");
    return 3;
  }
  dir = where;
  record(argc, argv);
  apply_behaviour();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "-i") return interactive();
  return run_command(args);
}
