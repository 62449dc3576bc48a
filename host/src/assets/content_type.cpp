#include "assets/content_type.h"

#include <array>
#include <utility>

namespace tavimek::assets {

std::string_view content_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kTypes{{
      {".html", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".webp", "image/webp"},
      {".woff2", "font/woff2"},
      {".wasm", "application/wasm"},
      {".txt", "text/plain"},
      {".webmanifest", "application/manifest+json"},
  }};
  const std::string_view name = path.substr(path.find_last_of('/') + 1);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  const std::string_view extension = name.substr(dot);
  for (const auto& [suffix, type] : kTypes) {
    if (extension.size() == suffix.size()) {
      bool same = true;
      for (size_t i = 0; i < suffix.size() && same; ++i) {
        const char c = extension[i];
        same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == suffix[i];
      }
      if (same) return type;
    }
  }
  return "application/octet-stream";
}

}  // namespace tavimek::assets
