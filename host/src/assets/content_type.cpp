/*
 * Picks a type by comparing the last extension of the path's final segment with a generated table.
 */
#include "assets/content_type.h"

#include "assets/content_type_table.h"

namespace tavimek::assets {

std::string_view content_type_for(std::string_view path) {
  using generated::kContentTypes;
  using generated::kUnknownContentType;
  // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
  const std::string_view name = path.substr(path.find_last_of('/') + 1);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return kUnknownContentType;
  const std::string_view extension = name.substr(dot);
  for (const auto& [suffix, type] : kContentTypes) {
    if (extension.size() == suffix.size()) {
      bool same = true;
      for (size_t i = 0; i < suffix.size() && same; ++i) {
        const char c = extension[i];
        // Only the path's letters are lowered, so a table suffix containing capitals would never
        // match.
        same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == suffix[i];
      }
      if (same) return type;
    }
  }
  return kUnknownContentType;
}

std::string_view error_content_type() { return generated::kErrorContentType; }

}  // namespace tavimek::assets
