#include "lib/own_commands.h"

#include <memory>

#include "platform/session_keychain.h"

namespace tavimek {

std::optional<shell::CommandResult> handle_own_command(const shell::CommandCall& call,
                                                       const keychain::SecretStore& store) {
  const bool is_get = call.name == "tavimek_get_session_secret";
  const bool is_set = call.name == "tavimek_set_session_secret";
  const bool is_delete = call.name == "tavimek_delete_session_secret";
  if (!is_get && !is_set && !is_delete) return std::nullopt;

  Result<std::string> key = shell::string_argument(call, "key");
  if (!key.ok()) return key.error();

  if (is_get) {
    Result<std::optional<std::string>> read = store.read(key.value());
    if (!read.ok()) return read.error();
    const std::optional<std::string>& value = read.value();
    return value ? shell::Json(*value) : shell::Json(nullptr);
  }

  Result<keychain::Done> done = [&]() -> Result<keychain::Done> {
    if (is_delete) return store.remove(key.value());
    Result<std::string> value = shell::string_argument(call, "value");
    if (!value.ok()) return value.error();
    return store.write(key.value(), value.value());
  }();
  if (!done.ok()) return done.error();
  return shell::Json(nullptr);
}

shell::CommandHandler own_command_handler() {
  // The backend is stateless; one instance serves every call.
  std::shared_ptr<keychain::KeychainBackend> backend = platform::session_keychain();
  return [backend](const shell::CommandCall& call) {
    return handle_own_command(call, keychain::SecretStore(*backend));
  };
}

}  // namespace tavimek
