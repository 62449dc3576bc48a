/*
 * Carries the page's calls for the own commands to a secret store and turns the outcome into an
 * answer. The asynchronous handler screens the name on the calling thread, then gives a detached
 * thread its own copies of the call and the reply and a share in the backend. That thread runs the
 * synchronous handler, which reads the arguments before it touches the store.
 */
#include "app/own_commands.h"

#include <array>
#include <exception>
#include <memory>
#include <string_view>
#include <thread>

#include "app/session_keychain.h"
#include "contract/bridge_commands.h"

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
  // An argument fault names the command, as the bridge's own do.
  const auto named = [&](const Error& error) {
    return Error{error.code, call.name + ": " + error.detail};
  };
  if (call.name == own::kGetSessionSecret) {
    auto args = contract::read_get_session_secret_args(call.args);
    if (!args.ok()) return named(args.error());
    TAVIMEK_ASSIGN_OR_RETURN(const std::optional<std::string> value, store.read(args.value().key));
    return contract::write_get_session_secret_answer(value);
  }
  if (call.name == own::kDeleteSessionSecret) {
    auto args = contract::read_delete_session_secret_args(call.args);
    if (!args.ok()) return named(args.error());
    TAVIMEK_RETURN_IF_ERROR(store.remove(args.value().key));
    return contract::write_delete_session_secret_answer();
  }
  // No name test is needed here: whatever passed is_own_command() and is neither of the two above
  // is taken as a write. A name added to own::kAll needs a branch before this one.
  auto args = contract::read_set_session_secret_args(call.args);
  if (!args.ok()) return named(args.error());
  TAVIMEK_RETURN_IF_ERROR(store.write(args.value().key, args.value().value));
  return contract::write_set_session_secret_answer();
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
        // The dereference holds because the name was tested before the thread began, and nullopt
        // is returned only for names that fail that test.
        reply(*handle_own_command(call, keychain::SecretStore(*backend)));
      } catch (const std::exception& e) {
        // An exception leaving a thread's function would terminate the process, so it becomes an
        // error answer.
        reply(shell::bridge_error(contract::errors::kCommandFailed, call.name + ": " + e.what()));
      }
    }).detach();
    return true;
  };
}

}  // namespace tavimek
