#include "shell/scripts/host_scripts.h"

namespace tavimek::shell::scripts {

std::string with_config(const HostScript& script, const nlohmann::json& config) {
  std::string text = "{ const config = ";
  text += config.dump(-1, ' ', /*ensure_ascii=*/true, nlohmann::json::error_handler_t::replace);
  // The script starts on the first line, so the inspector's line numbers
  // are the file's.
  text += "; ";
  text += script.source;
  text += "\n}\n//# sourceURL=tavimek://host/";
  text += script.file_name;
  text += "\n";
  return text;
}

}  // namespace tavimek::shell::scripts
