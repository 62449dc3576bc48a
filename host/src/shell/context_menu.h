// What the web view's context menu may offer.
//
// Nothing that navigates, reloads or opens another window: no Back,
// Forward, Stop, Reload, "Open link", "Open image in new window", downloads
// or the inspector. Editing (cut, copy, paste, select all, spelling, input
// methods), copying a link or image and media controls stay, where WebKit
// offers them. A developer build keeps Reload and "Inspect element".
// Main thread only.
#pragma once

#include <webkit/webkit.h>

namespace tavimek::shell {

[[nodiscard]] bool context_menu_keeps(WebKitContextMenuAction action, bool developer_tools);

// Removes what the menu may not offer, then the separators left at either
// end or next to each other. Returns false when nothing is left to show.
bool trim_context_menu(WebKitContextMenu* menu, bool developer_tools);

}  // namespace tavimek::shell
