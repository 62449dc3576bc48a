/*
 * Chooses the program a relaunch starts by reading the Info.plist of the bundle around the
 * executable. The plist is loaded whole and searched as text, not parsed as XML, and each check
 * that fails falls back to the executable itself.
 */
#include "app/services/bundle.h"

#include <fstream>
#include <iterator>

namespace tavimek {
namespace {

std::string_view trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Works in one pass and never rescans its output, so "&amp;lt;" gives "&lt;", not "<". An
// ampersand that starts none of the listed entities is copied as it is.
std::string unescape_xml(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      static constexpr std::pair<std::string_view, char> kEntities[] = {
          {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
      bool matched = false;
      for (const auto& [entity, c] : kEntities) {
        if (s.substr(i).starts_with(entity)) {
          out += c;
          // The loop's own ++i takes the last character: for "&amp;" at 0, i becomes 4 here and 5
          // next.
          i += entity.size() - 1;
          matched = true;
          break;
        }
      }
      if (matched) continue;
    }
    out += s[i];
  }
  return out;
}

}  // namespace

// The first match of the key element counts, and only white space may stand between it and its
// <string>; a value such as <true/> gives nullopt.
std::optional<std::string> plist_string(std::string_view plist, std::string_view key) {
  const std::string wanted = "<key>" + std::string(key) + "</key>";
  const size_t at = plist.find(wanted);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = trim(plist.substr(at + wanted.size()));
  constexpr std::string_view kOpen = "<string>", kClose = "</string>";
  if (!rest.starts_with(kOpen)) return std::nullopt;
  rest.remove_prefix(kOpen.size());
  const size_t end = rest.find(kClose);
  if (end == std::string_view::npos) return std::nullopt;
  return unescape_xml(rest.substr(0, end));
}

std::filesystem::path relaunch_target(const std::filesystem::path& executable) {
  const std::filesystem::path macos = executable.parent_path();
  const std::filesystem::path contents = macos.parent_path();
  // For /X.app/Contents/MacOS/a both names match, and a plist naming b yields
  // /X.app/Contents/MacOS/b.
  if (macos.filename() != "MacOS" || contents.filename() != "Contents") return executable;
  std::ifstream in(contents / "Info.plist", std::ios::binary);
  if (!in) return executable;
  const std::string plist{std::istreambuf_iterator<char>(in), {}};
  const auto name = plist_string(plist, "CFBundleExecutable");
  // A name that could step out of the folder is not followed.
  if (!name || name->empty() || *name == "." || *name == ".." ||
      name->find('/') != std::string::npos || name->find('\0') != std::string::npos) {
    return executable;
  }
  return macos / *name;
}

}  // namespace tavimek
