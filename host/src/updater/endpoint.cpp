/*
 * Checks endpoint addresses and fills in their template variables by scanning the text directly,
 * without a URL parser. Substitution walks the address once, left to right, and asks
 * template_length at each possible opening brace whether a known variable starts there.
 */
#include "updater/endpoint.h"

#include <array>
#include <utility>

namespace tavimek::updater {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (lower(text[i]) != lower(prefix[i])) return false;
  }
  return true;
}

// Length of the template "{{name}}" at the start of `text`, written with
// literal or percent-encoded braces; 0 when there is none.
size_t template_length(std::string_view text, std::string_view name) {
  size_t at = 0;
  // Consumes one brace and moves `at` past it. Each brace is matched by itself, so mixed spellings
  // such as "%7B{target}%7d" count as a template.
  const auto brace = [&](char literal, std::string_view encoded) {
    if (at < text.size() && text[at] == literal) {
      at += 1;
      return true;
    }
    if (starts_with_ignoring_case(text.substr(at), encoded)) {
      at += encoded.size();
      return true;
    }
    return false;
  };
  if (!brace('{', "%7b") || !brace('{', "%7b")) return 0;
  // Variable names are compared with their letter case. Returning here also keeps `at` within the
  // text for the next substr.
  if (text.substr(at, name.size()) != name) return 0;
  at += name.size();
  if (!brace('}', "%7d") || !brace('}', "%7d")) return 0;
  return at;
}

}  // namespace

bool is_secure_endpoint(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (!starts_with_ignoring_case(url, kScheme)) return false;
  const std::string_view rest = url.substr(kScheme.size());
  const size_t host_end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, host_end);
  // Drops user information before the host: "a@host" leaves "host", while "a@:443" leaves ":443",
  // which names no host and is refused below.
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  return !authority.empty() && authority.front() != ':';
}

std::string substitute_endpoint(std::string_view url, std::string_view current_version,
                                const PlatformIdentity& platform) {
  const std::array<std::pair<std::string_view, std::string_view>, 4> variables = {{
      {"current_version", current_version},
      {"target", platform.os},
      {"arch", platform.arch},
      {"bundle_type", platform.bundle_type},
  }};
  std::string out;
  out.reserve(url.size());
  size_t i = 0;
  while (i < url.size()) {
    bool replaced = false;
    if (url[i] == '{' || url[i] == '%') {
      for (const auto& [name, value] : variables) {
        if (const size_t length = template_length(url.substr(i), name); length != 0) {
          out += value;
          // Continues after the template, so braces inside an inserted value are not expanded
          // again. For "%7B%7Btarget%7D%7D" this skips 18 characters.
          i += length;
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += url[i++];
  }
  return out;
}

}  // namespace tavimek::updater
