/*
 * Guards the session secrets: a key outside the fixed list is refused first, and only then does a
 * SecretStore method call the backend and translate its KeychainStatus into a result or an error
 * code. A write hands a blank value over to remove, so its errors are then those of a deletion.
 * Reading also cleans up what the backend returns before the caller sees it.
 */
#include "keychain/secret_store.h"

#include "common/utf8.h"
#include "contract/bridge_contract.h"

namespace tavimek::keychain {
namespace {

namespace errors = contract::errors;

Error failure(std::string_view code) { return Error{std::string(code), ""}; }

}  // namespace

bool is_session_secret_key(std::string_view key) {
  for (const std::string_view allowed : kSessionSecretKeys) {
    if (key == allowed) return true;
  }
  return false;
}

// Looks from the front only: the first code point that is not white space settles the answer. A
// space, a tab and then "x" drops two code points and returns false at "x"; an empty value returns
// true without decoding anything.
bool is_blank(std::string_view value) {
  while (!value.empty()) {
    const std::optional<CodePoint> c = decode_first(value);
    // Undecodable bytes count as content, so writing them never turns into a removal.
    if (!c || !is_unicode_white_space(c->value)) return false;
    value.remove_prefix(c->length);
  }
  return true;
}

Result<std::optional<std::string>> SecretStore::read(std::string_view key) const {
  if (!is_session_secret_key(key)) return failure(errors::kSessionSecretKeyNotAllowed);
  KeychainAnswer answer = backend_.find(key);
  switch (answer.status) {
    case KeychainStatus::kDone:
      break;
    case KeychainStatus::kNotFound:
      // An empty optional, unlike "", tells the caller that there is no item.
      return std::optional<std::string>{};
    case KeychainStatus::kUnreachable:
      return failure(errors::kSessionSecretKeychainUnavailable);
    case KeychainStatus::kFailed:
      return failure(errors::kSessionSecretKeychainReadFailed);
  }
  std::string& value = answer.password;
  if (!is_valid_utf8(value)) return failure(errors::kSessionSecretKeychainValueInvalid);
  // The keychain tool ends what it prints with a line feed; values that
  // themselves end in line ends lose them too, which the page accepts.
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
  return std::optional<std::string>{std::move(value)};
}

Result<void> SecretStore::write(std::string_view key, std::string_view value) const {
  if (!is_session_secret_key(key)) return failure(errors::kSessionSecretKeyNotAllowed);
  // The page trims before it writes; a blank value here means "forget it".
  if (is_blank(value)) return remove(key);
  switch (backend_.store(key, value).status) {
    case KeychainStatus::kDone:
      return {};
    case KeychainStatus::kUnreachable:
      return failure(errors::kSessionSecretKeychainUnavailable);
    // A store that reports no item has still not saved the value, so it counts as a failed write.
    case KeychainStatus::kNotFound:
    case KeychainStatus::kFailed:
      break;
  }
  return failure(errors::kSessionSecretKeychainWriteFailed);
}

Result<void> SecretStore::remove(std::string_view key) const {
  if (!is_session_secret_key(key)) return failure(errors::kSessionSecretKeyNotAllowed);
  switch (backend_.remove(key).status) {
    case KeychainStatus::kDone:
    case KeychainStatus::kNotFound:
      return {};
    case KeychainStatus::kUnreachable:
      return failure(errors::kSessionSecretKeychainUnavailable);
    case KeychainStatus::kFailed:
      break;
  }
  return failure(errors::kSessionSecretKeychainDeleteFailed);
}

}  // namespace tavimek::keychain
