#include "app/own_commands.h"

#include <array>
#include <exception>
#include <memory>
#include <string_view>
#include <thread>

#include "app/session_keychain.h"
#include "contract/bridge_contract.h"

namespace tavimek {
namespace {

namespace own = contract::commands::own;

bool is_own_command(std::string_view name) {
  for (const std::string_view own : own::kAll) {
    if (name == own) return true;
  }
  return false;
}

}  // namespace

std::optional<shell::CommandResult> handle_own_command(const shell::CommandCall& call,
                                                       const keychain::SecretStore& store) {
  if (!is_own_command(call.name)) return std::nullopt;
  const bool is_get = call.name == own::kGetSessionSecret;
  const bool is_delete = call.name == own::kDeleteSessionSecret;

  TAVIMEK_ASSIGN_OR_RETURN(const std::string key, shell::string_argument(call, "key"));
  if (is_get) {
    TAVIMEK_ASSIGN_OR_RETURN(const std::optional<std::string> value, store.read(key));
    return value ? shell::Json(*value) : shell::Json(nullptr);
  }
  if (is_delete) {
    TAVIMEK_RETURN_IF_ERROR(store.remove(key));
  } else {
    TAVIMEK_ASSIGN_OR_RETURN(const std::string value, shell::string_argument(call, "value"));
    TAVIMEK_RETURN_IF_ERROR(store.write(key, value));
  }
  return shell::Json(nullptr);
}

shell::AsyncCommandHandler own_command_handler() {
  // The backend is stateless and safe from any thread; one instance serves
  // every call.
  return own_command_handler(session_keychain());
}

shell::AsyncCommandHandler own_command_handler(std::shared_ptr<keychain::KeychainBackend> backend) {
  return [backend](const shell::CommandCall& call, const shell::Reply& reply) {
    if (!is_own_command(call.name)) return false;
    std::thread([backend, call, reply] {
      try {
        reply(*handle_own_command(call, keychain::SecretStore(*backend)));
      } catch (const std::exception& e) {
        reply(shell::bridge_error(contract::errors::kCommandFailed, call.name + ": " + e.what()));
      }
    }).detach();
    return true;
  };
}

}  // namespace tavimek
