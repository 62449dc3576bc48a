// The keychain of macOS through its command-line tool, /usr/bin/security.
//
// find   runs  find-generic-password -w -s <service> -a <account>
// remove runs  delete-generic-password -s <service> -a <account>
//   each started directly with standard input from the null device and
//   standard output and error captured in full. Exit 0: done (find: the
//   standard output, with the line feed the tool adds). Another end for
//   which the not-found test holds: kNotFound; otherwise kFailed.
//
//   With -w the tool prints a password that holds any byte outside
//   printable ASCII (a line feed, a tab, any non-ASCII letter) as bare
//   lowercase hex digits instead, indistinguishable from a password that is
//   made of hex digits. Only when the output has that form does find run
//   find-generic-password -g -s <service> -a <account>, whose attribute
//   dump on standard error ("password: 0x<HEX>..." or "password: "<text>"")
//   tells the two apart, and takes the password from there.
//
// store  runs  security -i  and gives it, on standard input, the single line
//   add-generic-password -U -s "<service>" -a "<account>" -X "<password as hex>"
//   so the password appears in no argument list, is never re-parsed by the
//   tool (hex digits only), and may hold line feeds, quotes, backslashes, a
//   leading "-" or any other byte. The tool reads interactive lines into a
//   4096-byte buffer and splits longer ones into two commands, so a line
//   that would not fit (passwords above about 2000 bytes) is refused as
//   kFailed without starting the tool, as is a password with a NUL byte (the
//   tool measures password data with strlen). Output is discarded; exit 0 is
//   done, any other end kFailed. In interactive mode the exit status is that
//   of the last command, which is why exactly one line is sent.
//
// Any call whose tool cannot be started or waited for: kUnreachable.
//
// Not-found test: the tool ended normally with exit code 44 (errSecItemNotFound,
// -25300, as an 8-bit exit status), or its standard error, decoded as UTF-8
// with invalid bytes replaced and ASCII letters lowered, contains
// "could not be found". A tool ended by a signal is judged by the text alone.
//
// Portable POSIX; thread-safe (no state beyond the two names it was given).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "keychain/keychain_backend.h"
#include "platform/spawn.h"

namespace tavimek::keychain {

inline constexpr std::string_view kSecurityToolPath = "/usr/bin/security";

class SecurityToolBackend final : public KeychainBackend {
 public:
  explicit SecurityToolBackend(std::string service,
                               std::string tool = std::string(kSecurityToolPath))
      : service_(std::move(service)), tool_(std::move(tool)) {}

  [[nodiscard]] KeychainAnswer find(std::string_view account) override;
  [[nodiscard]] KeychainAnswer store(std::string_view account, std::string_view password) override;
  [[nodiscard]] KeychainAnswer remove(std::string_view account) override;

 private:
  std::string service_;
  std::string tool_;
};

// True when the output of find-generic-password -w may be the tool's hex
// form of a password: hex digits only, an even number of them.
[[nodiscard]] bool may_be_hex_printed(std::string_view output);

// The password in the attribute dump find-generic-password -g writes to
// standard error; nullopt when the dump has no readable password line.
[[nodiscard]] std::optional<std::string> password_from_dump(std::string_view dump);

// The not-found test over a finished run of the tool.
[[nodiscard]] bool tool_reports_not_found(const platform::ProgramRun& run);

// `text` as one argument of the tool's interactive mode: in double quotes,
// with '"' and '\' escaped by a backslash. nullopt for text holding a line
// feed or a NUL byte, which that mode cannot carry.
[[nodiscard]] std::optional<std::string> quote_interactive_argument(std::string_view text);

// The line `security -i` is given to store `password`, with its line feed;
// nullopt when it cannot be sent (see above).
[[nodiscard]] std::optional<std::string> add_password_line(std::string_view service,
                                                           std::string_view account,
                                                           std::string_view password);

}  // namespace tavimek::keychain
