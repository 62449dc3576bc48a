// Which commands the page of each window may call.
//
// Grants are fixed when the application is configured: a window label and
// the exact command names it may call. Service commands are refused unless
// granted; the application's own commands need no grant. Immutable after
// construction, so safe to read from any thread.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavimek::shell {

struct Grant {
  std::string window_label;
  std::vector<std::string> commands;
};

class PermissionTable {
 public:
  PermissionTable() = default;
  explicit PermissionTable(const std::vector<Grant>& grants);

  [[nodiscard]] bool allows(std::string_view window_label, std::string_view command) const;

 private:
  std::set<std::pair<std::string, std::string>, std::less<>> granted_;
};

}  // namespace tavimek::shell
