#include "shell/command.h"

namespace tavimek::shell {

Result<std::string> string_argument(const CommandCall& call, const char* name) {
  if (!call.args.is_object()) {
    return Error{"invalid_arguments", call.name + ": arguments must be an object"};
  }
  const auto it = call.args.find(name);
  if (it == call.args.end() || !it->is_string()) {
    return Error{"invalid_arguments", call.name + ": " + name + " must be a string"};
  }
  return it->get<std::string>();
}

}  // namespace tavimek::shell
