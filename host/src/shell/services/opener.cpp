#include "shell/services/opener.h"

#include <array>
#include <cctype>

#include "platform/process.h"

namespace tavimek::shell {
namespace {

constexpr std::string_view kClickListener = R"JS((() => {
  const schemes = ["http:", "https:", "mailto:", "tel:"];
  document.addEventListener("click", (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const anchor = event.target instanceof Element ? event.target.closest("a[href]") : null;
    if (!anchor) return;
    if (anchor.target !== "_blank" && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try {
      url = new URL(anchor.href, document.baseURI);
    } catch {
      return;
    }
    if (!schemes.includes(url.protocol)) return;
    event.preventDefault();
    globalThis.__tavimekBridge.invoke("plugin:opener|open_url", { url: url.href }).catch(() => {});
  });
})();
)JS";

}  // namespace

bool is_openable_url(std::string_view url) {
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string scheme;
  for (const char c : url.substr(0, colon))
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string_view rest = url.substr(colon + 1);
  for (const char c : url) {
    // Control characters and spaces never belong in an address we hand on.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  }
  if (scheme == "http" || scheme == "https") return rest.starts_with("//") && rest.size() > 2;
  if (scheme == "mailto" || scheme == "tel") return !rest.empty();
  return false;
}

Service opener_service(OpenerOptions options) {
  auto open = options.open ? options.open : platform::open_with_default_handler;
  Service service{
      "opener", {}, {}, options.open_links_from_page ? std::string(kClickListener) : ""};
  service.commands.emplace("open_url", [open](const CommandCall& call) -> CommandResult {
    TAVIMEK_ASSIGN_OR_RETURN(const std::string url, string_argument(call, "url"));
    if (!is_openable_url(url)) return Error{"url_not_allowed", url};
    TAVIMEK_RETURN_IF_ERROR(open(url));
    return Json(nullptr);
  });
  auto reveal = options.reveal ? options.reveal : platform::reveal_in_file_manager;
  service.async_commands.emplace(
      "reveal_item_in_dir", [reveal](const CommandCall& call, Reply reply) {
        Result<std::string> path = string_argument(call, "path");
        if (!path.ok()) return reply(path.error());
        reveal(path.value(), [reply](Result<void> shown) {
          reply(shown.ok() ? CommandResult(Json(nullptr)) : CommandResult(shown.error()));
        });
      });
  return service;
}

}  // namespace tavimek::shell
