/*
 * Builds the service that opens links and reveals files, and decides which addresses may be handed
 * to the desktop. The open command answers before it returns, once its URL has passed
 * is_openable_url and the opener has succeeded; the reveal command is asynchronous and answers
 * through its callback. Both take their action from the options and fall back to the platform's
 * own.
 */
#include "shell/services/opener.h"

#include <array>
#include <cctype>

#include "contract/bridge_contract.h"
#include "platform/process.h"
#include "shell/scripts/host_scripts.h"
#include "shell/shell_errors.h"

namespace tavimek::shell {
namespace {

// The click listener (shell/scripts/link_clicks.js), told where the relay
// is and which command opens a link.
std::string click_listener_script() {
  return scripts::with_config(scripts::link_clicks(),
                              {{"relayGlobal", contract::names::kRelayGlobal},
                               {"openUrl", contract::commands::granted::kOpenerOpenUrl}});
}

}  // namespace

bool is_openable_url(std::string_view url) {
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string scheme;
  // The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
  // char can hold.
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
  using contract::commands::granted::kOpenerOpenUrl;
  using contract::commands::granted::kOpenerRevealItemInDir;
  Service service{service_part(kOpenerOpenUrl),
                  {},
                  {},
                  options.open_links_from_page ? click_listener_script() : ""};
  service.commands.emplace(
      command_part(kOpenerOpenUrl), [open](const CommandCall& call) -> CommandResult {
        TAVIMEK_ASSIGN_OR_RETURN(const std::string url, string_argument(call, "url"));
        // Checked before the opener runs, so a refused address never reaches it; the error carries
        // the URL as its detail.
        if (!is_openable_url(url)) return Error{std::string(shell_errors::kUrlNotAllowed), url};
        TAVIMEK_RETURN_IF_ERROR(open(url));
        return Json(nullptr);
      });
  auto reveal = options.reveal ? options.reveal : platform::reveal_in_file_manager;
  service.async_commands.emplace(
      command_part(kOpenerRevealItemInDir), [reveal](const CommandCall& call, Reply reply) {
        Result<std::string> path = string_argument(call, "path");
        if (!path.ok()) return reply(path.error());
        // The callback holds its own copy of reply, so it can still answer after this handler has
        // returned.
        reveal(path.value(), [reply](Result<void> shown) {
          reply(shown.ok() ? CommandResult(Json(nullptr)) : CommandResult(shown.error()));
        });
      });
  return service;
}

}  // namespace tavimek::shell
