#include "shell/navigation_policy.h"

#include <algorithm>
#include <cctype>

#include "shell/services/opener.h"

namespace tavimek::shell {
namespace {

// The scheme in lower case, or empty when `uri` has none.
std::string scheme_of(std::string_view uri) {
  const size_t colon = uri.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (const char c : uri.substr(0, colon)) {
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
    scheme += static_cast<char>(std::tolower(u));
  }
  return scheme;
}

// Schemes a frame of the page may load: the web's own and the documents a
// page makes itself. The own origin is judged before this.
bool frame_may_load(std::string_view uri) {
  const std::string scheme = scheme_of(uri);
  if (scheme == "http" || scheme == "https" || scheme == "data" || scheme == "blob") return true;
  // An iframe's srcdoc document. about:blank is refused: in a subframe that
  // leaves the frame as it was (an empty frame already is about:blank), in
  // the main frame it would blank the window without ever asking for a
  // response.
  return scheme == "about" && uri.substr(6).starts_with("srcdoc");
}

}  // namespace

bool is_own_origin(std::string_view uri, std::string_view origin) {
  if (origin.empty() || !uri.starts_with(origin)) return false;
  if (uri.size() == origin.size()) return true;
  const char next = uri[origin.size()];
  return next == '/' || next == '?' || next == '#';
}

bool is_allowed_main_document(std::string_view uri, std::string_view own_origin,
                              std::string_view start_uri) {
  return is_own_origin(uri, own_origin) || (!start_uri.empty() && uri == start_uri);
}

NavigationVerdict decide_navigation(const NavigationRequest& request, std::string_view own_origin) {
  const bool openable = is_openable_url(request.uri);
  if (request.new_window) {
    // The app has one window. What the user asked to open in a new one goes
    // to the system's opener when it may; nothing else opens anywhere.
    if (request.user_gesture && openable && !is_own_origin(request.uri, own_origin)) {
      return NavigationVerdict::kOpenExternally;
    }
    return NavigationVerdict::kRefuse;
  }
  if (is_own_origin(request.uri, own_origin)) return NavigationVerdict::kAllow;
  if (request.user_gesture && request.trigger == NavigationTrigger::kLinkClick && openable) {
    return NavigationVerdict::kOpenExternally;
  }
  return frame_may_load(request.uri) ? NavigationVerdict::kAllow : NavigationVerdict::kRefuse;
}

std::string loggable_address(std::string_view uri) {
  const std::string scheme = scheme_of(uri);
  if (scheme.empty()) return "(no scheme)";
  const std::string_view rest = uri.substr(scheme.size() + 1);
  if (!rest.starts_with("//")) return scheme + ":";
  std::string_view tail = rest.substr(2);
  tail = tail.substr(0, std::min(tail.find('?'), tail.find('#')));
  const size_t path_start = std::min(tail.find('/'), tail.size());
  std::string_view authority = tail.substr(0, path_start);
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority = authority.substr(at + 1);
  }
  return scheme + "://" + std::string(authority) + std::string(tail.substr(path_start));
}

}  // namespace tavimek::shell
