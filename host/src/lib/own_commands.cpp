#include "lib/own_commands.h"

#include <array>

namespace tavimek {
namespace {

constexpr std::array<std::string_view, 8> kSessionSecretKeys{
    "tenantId",    "authEmail",       "authToken", "backendUrl",
    "supabaseUrl", "supabaseAnonKey", "llmApiKey", "githubReleaseToken",
};

// The keychain store arrives with its own module; until then every valid
// request reads as an unreachable keychain, which the page treats as absent.
shell::CommandResult keychain_unavailable() {
  return Error{"session_secret_keychain_unavailable", ""};
}

}  // namespace

bool is_session_secret_key(std::string_view key) {
  for (const std::string_view allowed : kSessionSecretKeys) {
    if (key == allowed) return true;
  }
  return false;
}

std::optional<shell::CommandResult> handle_own_command(const shell::CommandCall& call) {
  const bool is_get = call.name == "tavimek_get_session_secret";
  const bool is_set = call.name == "tavimek_set_session_secret";
  const bool is_delete = call.name == "tavimek_delete_session_secret";
  if (!is_get && !is_set && !is_delete) return std::nullopt;

  Result<std::string> key = shell::string_argument(call, "key");
  if (!key.ok()) return key.error();
  if (is_set) {
    Result<std::string> value = shell::string_argument(call, "value");
    if (!value.ok()) return value.error();
  }
  if (!is_session_secret_key(key.value())) return Error{"session_secret_key_not_allowed", ""};
  return keychain_unavailable();
}

}  // namespace tavimek
