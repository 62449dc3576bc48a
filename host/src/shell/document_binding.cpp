#include "shell/document_binding.h"

#include "shell/bridge_protocol.h"

namespace tavimek::shell {

std::optional<std::string> DocumentBinding::commit(bool own_document) {
  key_.clear();
  if (!own_document) return std::nullopt;
  key_ = make_bridge_key();
  return key_;
}

}  // namespace tavimek::shell
