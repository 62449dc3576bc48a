// Whatever arguments the page sends with one of the own commands, the
// handler answers a JSON value or one of its codes; a refused key never
// reaches the keychain; a value it stores is the value it was given and
// reads back without its trailing line ends. The keychain is in memory:
// no process is started and no real keychain touched.
//
// Input: the first byte picks the command (and how the keychain answers),
// the rest is the JSON argument object.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "app/own_commands.h"
#include "common/utf8.h"
#include "contract/bridge_contract.h"
#include "testing/memory_keychain.h"

namespace {

using tavimek::keychain::KeychainStatus;
using tavimek::shell::Json;

namespace own = tavimek::contract::commands::own;
namespace errors = tavimek::contract::errors;

// In the order the seeds' first bytes pick them; the last one is no own command.
constexpr std::string_view kNames[] = {own::kGetSessionSecret, own::kSetSessionSecret,
                                       own::kDeleteSessionSecret, "tavimek_other_command"};

const std::set<std::string, std::less<>> kCodes = {
    std::string(errors::kInvalidArguments),
    std::string(errors::kSessionSecretKeyNotAllowed),
    std::string(errors::kSessionSecretKeychainUnavailable),
    std::string(errors::kSessionSecretKeychainReadFailed),
    std::string(errors::kSessionSecretKeychainValueInvalid),
    std::string(errors::kSessionSecretKeychainWriteFailed),
    std::string(errors::kSessionSecretKeychainDeleteFailed),
};

void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string name(kNames[data[0] % 4]);
  Json args = Json::parse(data + 1, data + size, nullptr, /*allow_exceptions=*/false);
  if (args.is_discarded()) return 0;

  tavimek::testing::MemoryKeychain keychain;
  keychain.items["authToken"] = "stored \r\n";
  keychain.items["llmApiKey"] = "\xFF not text";
  switch ((data[0] >> 2) % 4) {
    case 1:
      keychain.forced = KeychainStatus::kUnreachable;
      break;
    case 2:
      keychain.forced = KeychainStatus::kFailed;
      break;
    default:
      break;
  }
  const tavimek::keychain::SecretStore store(keychain);
  const auto result = tavimek::handle_own_command({"main", name, args}, store);

  if (name == kNames[3]) {
    check(!result.has_value() && keychain.calls.empty());
    return 0;
  }
  check(result.has_value());
  const bool key_allowed = args.is_object() && args.contains("key") && args["key"].is_string() &&
                           tavimek::keychain::is_session_secret_key(args["key"].get<std::string>());
  if (!key_allowed) check(keychain.calls.empty());

  if (!result->ok()) {
    check(kCodes.count(result->error().code) == 1);
    check(result->error().code == errors::kInvalidArguments || result->error().detail.empty());
    return 0;
  }
  const Json& answer = result->value();
  if (name != own::kGetSessionSecret) {
    check(answer.is_null());
  } else if (answer.is_string()) {
    const std::string value = answer.get<std::string>();
    check(tavimek::is_valid_utf8(value));
    check(value.empty() || (value.back() != '\n' && value.back() != '\r'));
  }
  if (name == own::kSetSessionSecret && !keychain.forced) {
    const std::string key = args["key"].get<std::string>();
    const std::string value = args["value"].get<std::string>();
    if (tavimek::keychain::is_blank(value)) {
      check(keychain.items.count(key) == 0);
    } else {
      check(keychain.items.at(key) == value);
      std::string expected = value;
      while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r')) {
        expected.pop_back();
      }
      const auto read = tavimek::handle_own_command(
          {"main", std::string(own::kGetSessionSecret), {{"key", key}}}, store);
      check(read && read->ok() && read->value() == Json(expected));
    }
  }
  return 0;
}
