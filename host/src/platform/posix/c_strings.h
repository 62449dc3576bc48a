// The null-terminated pointer arrays exec and posix_spawn take (argv,
// envp), over strings that outlive the call.
#pragma once

#include <string>
#include <vector>

namespace tavimek::platform {

inline std::vector<char*> c_string_array(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace tavimek::platform
