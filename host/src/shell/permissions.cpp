#include "shell/permissions.h"

namespace tavimek::shell {

PermissionTable::PermissionTable(const std::vector<Grant>& grants) {
  for (const Grant& grant : grants) {
    for (const std::string& command : grant.commands) granted_.emplace(grant.window_label, command);
  }
}

bool PermissionTable::allows(std::string_view window_label, std::string_view command) const {
  return granted_.contains(std::pair<std::string, std::string>(window_label, command));
}

}  // namespace tavimek::shell
