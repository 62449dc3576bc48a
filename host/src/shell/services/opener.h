// Link opening: the "opener" service.
//
// open_url { url } hands an http, https, mailto or tel address to the
// desktop's default handler ("url_not_allowed" for any other scheme or an
// unparsable address). With open_links_from_page, a click listener runs in
// the page's top frame: a primary-button click not cancelled by the page,
// without Meta or Alt, inside an <a href> whose target is "_blank" (or with
// Ctrl or Shift held) and whose URL has one of those schemes, is cancelled
// and sent to open_url. Other clicks behave as in a browser.
//
// reveal_item_in_dir { path } shows the file or folder at the absolute
// `path` selected in the desktop's file manager, answering null once the
// file manager took it; errors as platform/file_manager.h says
// ("path_not_absolute", "path_not_found", "file_manager_unavailable"), and
// "invalid_arguments" when `path` is missing or not a string.
#pragma once

#include <functional>
#include <string>

#include "platform/file_manager.h"
#include "shell/service.h"
#include "shell/shell_config.h"

namespace tavimek::shell {

struct OpenerOptions {
  bool open_links_from_page = false;
  // How a URL is opened; the desktop's default handler unless a test says otherwise.
  LinkOpener open;
  // How an item is shown; the desktop's file manager unless a test says otherwise.
  std::function<void(const std::string& path, platform::RevealDone done)> reveal;
};

[[nodiscard]] Service opener_service(OpenerOptions options);

// True for absolute http, https, mailto and tel URLs (scheme case-insensitive).
[[nodiscard]] bool is_openable_url(std::string_view url);

}  // namespace tavimek::shell
