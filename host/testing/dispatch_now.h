// A command dispatched and its answer read, for commands that answer during
// the call (every synchronous command, and asynchronous ones that reply at
// once); a command that has not answered yet reads as "test_no_answer".
#pragma once

#include <optional>
#include <utility>

#include "shell/dispatcher.h"

namespace tavimek::testing {

inline shell::CommandResult dispatch_now(const shell::Dispatcher& dispatcher,
                                         shell::CommandCall call) {
  std::optional<shell::CommandResult> answer;
  dispatcher.dispatch(call, [&](shell::CommandResult result) { answer = std::move(result); });
  if (!answer) return Error{"test_no_answer", call.name};
  return std::move(*answer);
}

}  // namespace tavimek::testing
