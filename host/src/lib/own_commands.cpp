/*
 * Answers the page's session secret commands from a SecretStore. The asynchronous handler claims a
 * call by its name and runs handle_own_command on a detached thread, so a slow keychain does not
 * hold up the caller, and the reply is made from that thread. Claiming and handling share
 * is_own_command, so they agree on which names belong here.
 */
#include "lib/own_commands.h"

#include <array>
#include <exception>
#include <memory>
#include <string_view>
#include <thread>

#include "contract/bridge_contract.h"
#include "platform/session_keychain.h"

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

  Result<std::string> key = shell::string_argument(call, "key");
  if (!key.ok()) return key.error();

  if (is_get) {
    Result<std::optional<std::string>> read = store.read(key.value());
    if (!read.ok()) return read.error();
    const std::optional<std::string>& value = read.value();
    return value ? shell::Json(*value) : shell::Json(nullptr);
  }

  // The lambda gives both branches one result to check. Only a write asks for "value", so a delete
  // works without it. Whatever own name is neither get nor delete lands in the write, which
  // matters when a name is added to own::kAll.
  Result<keychain::Done> done = [&]() -> Result<keychain::Done> {
    if (is_delete) return store.remove(key.value());
    Result<std::string> value = shell::string_argument(call, "value");
    if (!value.ok()) return value.error();
    return store.write(key.value(), value.value());
  }();
  if (!done.ok()) return done.error();
  return shell::Json(nullptr);
}

shell::AsyncCommandHandler own_command_handler() {
  // The backend is stateless and safe from any thread; one instance serves
  // every call.
  return own_command_handler(platform::session_keychain());
}

shell::AsyncCommandHandler own_command_handler(std::shared_ptr<keychain::KeychainBackend> backend) {
  return [backend](const shell::CommandCall& call, const shell::Reply& reply) {
    if (!is_own_command(call.name)) return false;
    // Everything is captured by copy because the thread outlives this call; the shared pointer
    // keeps alive the backend that SecretStore only refers to.
    std::thread([backend, call, reply] {
      try {
        // The optional holds a result here, as the name was checked before the thread started.
        reply(*handle_own_command(call, keychain::SecretStore(*backend)));
      } catch (const std::exception& e) {
        // An exception leaving the thread would end the process, so it becomes an error reply.
        reply(Error{"command_failed", call.name + ": " + e.what()});
      }
    }).detach();
    return true;
  };
}

}  // namespace tavimek
