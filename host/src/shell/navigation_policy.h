// Where the main window may go: the rules, apart from the web view.
//
// The window shows the app's own origin and nothing else. WebKitGTK asks
// about every navigation of every frame without saying which frame it is
// for, so the rules come in two steps:
//   - decide_navigation judges a navigation when it is asked for. A link
//     the user clicks (or a new window the user asks for) to an http, https,
//     mailto or tel address goes to the system's opener instead; a new window
//     is never opened in the app; addresses no frame may show (file:, about:
//     other than srcdoc, schemes the web view cannot load) are refused. Other
//     addresses are allowed here, since subframes may load what the page puts
//     in them.
//   - is_allowed_main_document judges the main frame's document once its
//     response has come and again when it commits: only the own origin (and
//     the shell's own start address) may be shown.
// Pure functions; they never throw.
#pragma once

#include <string>
#include <string_view>

namespace tavimek::shell {

enum class NavigationTrigger { kLinkClick, kFormSubmit, kBackForward, kReload, kOther };

struct NavigationRequest {
  std::string_view uri;
  NavigationTrigger trigger = NavigationTrigger::kOther;
  bool user_gesture = false;
  bool new_window = false;  // window.open, target=_blank, a middle click
};

enum class NavigationVerdict {
  kAllow,           // the web view goes on with it
  kOpenExternally,  // refused here, handed to the system's opener
  kRefuse,          // refused and noted
};

[[nodiscard]] NavigationVerdict decide_navigation(const NavigationRequest& request,
                                                  std::string_view own_origin);

// True when `uri` is a document of `origin` ("scheme://host"): the origin
// itself or the origin followed by a path, query or fragment.
[[nodiscard]] bool is_own_origin(std::string_view uri, std::string_view origin);

// Whether the main frame may show `uri`: a document of the own origin, or
// exactly the address the shell itself started on.
[[nodiscard]] bool is_allowed_main_document(std::string_view uri, std::string_view own_origin,
                                            std::string_view start_uri);

// The address as it may be written to a log: "scheme://host[:port]/path"
// for addresses with an authority (user name, password, query and fragment
// dropped), the scheme alone for any other ("mailto:", "data:").
[[nodiscard]] std::string loggable_address(std::string_view uri);

}  // namespace tavimek::shell
