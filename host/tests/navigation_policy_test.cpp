#include "shell/navigation_policy.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/document_binding.h"

namespace tavimek::shell {
namespace {

constexpr std::string_view kOrigin = "tavimek://localhost";

using enum NavigationTrigger;
using enum NavigationVerdict;

struct NavigationCase {
  const char* uri;
  NavigationTrigger trigger;
  bool user_gesture;
  bool new_window;
  NavigationVerdict verdict;
};

TEST(NavigationPolicyTest, DecidesEachNavigation) {
  const std::vector<NavigationCase> cases = {
      // The app's own documents, however they are reached.
      {"tavimek://localhost/", kOther, false, false, kAllow},
      {"tavimek://localhost/#/chat-principal", kLinkClick, true, false, kAllow},
      {"tavimek://localhost/index.html?x=1", kFormSubmit, false, false, kAllow},
      {"tavimek://localhost", kReload, false, false, kAllow},
      {"tavimek://localhost/", kBackForward, false, false, kAllow},
      // Links the user follows out of the app go to the system's opener.
      {"https://tavimek.mx/ayuda", kLinkClick, true, false, kOpenExternally},
      {"http://127.0.0.1:8080/x", kLinkClick, true, false, kOpenExternally},
      {"mailto:ops@tavimek.mx", kLinkClick, true, false, kOpenExternally},
      {"tel:+525512345678", kLinkClick, true, false, kOpenExternally},
      // The same addresses reached without the user: a subframe may load the
      // web's documents (the main frame is judged at its response), nothing
      // may load mail or phone addresses.
      {"https://tavimek.mx/ayuda", kLinkClick, false, false, kAllow},
      {"https://tavimek.mx/ayuda", kOther, false, false, kAllow},
      {"https://evil.example/form", kFormSubmit, true, false, kAllow},
      {"mailto:ops@tavimek.mx", kOther, false, false, kRefuse},
      {"tel:+525512345678", kOther, true, false, kRefuse},
      {"data:text/html,<b>x</b>", kOther, false, false, kAllow},
      {"blob:tavimek://localhost/4b1c", kOther, false, false, kAllow},
      {"about:srcdoc", kOther, false, false, kAllow},
      // Nothing any frame may show.
      {"about:blank", kOther, false, false, kRefuse},
      {"file:///etc/hostname", kLinkClick, true, false, kRefuse},
      {"file:///home/u/evidencia.html", kOther, true, false, kRefuse},
      {"ftp://example.com/x", kLinkClick, true, false, kRefuse},
      {"tavimek-other://localhost/", kOther, false, false, kRefuse},
      {"javascript:alert(1)", kLinkClick, true, false, kRefuse},
      {"", kOther, false, false, kRefuse},
      // Look-alikes of the own origin are other origins.
      {"tavimek://localhost.evil.example/", kOther, false, false, kRefuse},
      {"tavimek://localhost@evil.example/", kLinkClick, true, false, kRefuse},
      {"tavimek://localhost:8080/", kOther, false, false, kRefuse},
      // New windows never open in the app; what the user asked for goes out.
      {"https://tavimek.mx/ayuda", kLinkClick, true, true, kOpenExternally},
      {"https://tavimek.mx/ayuda", kOther, true, true, kOpenExternally},
      {"https://tavimek.mx/ayuda", kOther, false, true, kRefuse},
      {"tavimek://localhost/", kLinkClick, true, true, kRefuse},
      {"file:///etc/hostname", kLinkClick, true, true, kRefuse},
  };
  for (const auto& c : cases) {
    const NavigationRequest request{.uri = c.uri,
                                    .trigger = c.trigger,
                                    .user_gesture = c.user_gesture,
                                    .new_window = c.new_window};
    EXPECT_EQ(decide_navigation(request, kOrigin), c.verdict)
        << c.uri << " trigger " << static_cast<int>(c.trigger) << " gesture " << c.user_gesture
        << " new window " << c.new_window;
  }
}

TEST(NavigationPolicyTest, TheMainFrameShowsOnlyTheOwnOriginAndTheStartAddress) {
  const std::string_view start = "http://127.0.0.1:4000/flood.html";
  for (const char* uri :
       {"tavimek://localhost", "tavimek://localhost/", "tavimek://localhost/a?b#c",
        "tavimek://localhost#x", "http://127.0.0.1:4000/flood.html"}) {
    EXPECT_TRUE(is_allowed_main_document(uri, kOrigin, start)) << uri;
  }
  for (const char* uri :
       {"tavimek://localhostx/", "tavimek://localhost.evil/", "tavimek://localhost:1/",
        "http://127.0.0.1:4000/flood.html?again", "http://127.0.0.1:4000/", "about:blank",
        "data:text/html,x", "blob:tavimek://localhost/1", "file:///", "TAVIMEK://localhost/", ""}) {
    EXPECT_FALSE(is_allowed_main_document(uri, kOrigin, start)) << uri;
  }
  // Without a start address of its own the shell allows no other document.
  EXPECT_FALSE(is_allowed_main_document("", kOrigin, ""));
}

TEST(NavigationPolicyTest, LoggedAddressesLoseCredentialsQueryAndFragment) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"https://evil.example/login?token=abc#frag", "https://evil.example/login"},
      {"https://user:pw@evil.example:8443/a/b?c", "https://evil.example:8443/a/b"},
      {"http://evil.example?q=1", "http://evil.example"},
      {"http://evil.example#/x", "http://evil.example"},
      {"file:///home/u/secret.html", "file:///home/u/secret.html"},
      {"mailto:ops@tavimek.mx?subject=x", "mailto:"},
      {"tel:+525512345678", "tel:"},
      {"data:text/html;base64,PHNjcmlwdD4=", "data:"},
      {"about:blank", "about:"},
      {"not an address", "(no scheme)"},
      {"", "(no scheme)"},
  };
  for (const auto& [uri, logged] : cases) EXPECT_EQ(loggable_address(uri), logged) << uri;
}

TEST(DocumentBindingTest, EachOwnDocumentGetsAFreshKeyAndRetiresTheOldOne) {
  DocumentBinding binding;
  EXPECT_TRUE(binding.key().empty());
  const auto first = binding.commit(true);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(binding.key(), *first);
  const auto second = binding.commit(true);
  ASSERT_TRUE(second.has_value());
  EXPECT_NE(*first, *second);
  EXPECT_EQ(binding.key(), *second);
  // A document of another origin leaves no key at all, not even the last.
  EXPECT_FALSE(binding.commit(false).has_value());
  EXPECT_TRUE(binding.key().empty());
}

}  // namespace
}  // namespace tavimek::shell
