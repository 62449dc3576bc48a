// Whatever text reaches the host's message handler is either a command call
// or an error value; the reply to it always encodes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/bridge_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto call = tavimek::shell::parse_bridge_message(text, "k3y", "main");
  if (call.ok()) {
    if (call.value().name.empty() || !call.value().args.is_object()) std::abort();
    const std::string reply = tavimek::shell::encode_reply(call.value().args);
    if (reply.empty()) std::abort();
  } else if (call.error().code != "malformed_message" &&
             call.error().code != "bridge_key_mismatch") {
    std::abort();
  }
  return 0;
}
