// What the window shell needs to open the application: identity, the one
// main window, the assets it serves and the grants of its page.
// Plain data, filled once at start-up. Files dropped on the page reach it
// through the web view's own drag-and-drop handling, which stays on; a drop
// the page does not take never navigates (navigation_guard.h).
#pragma once

#include <functional>
#include <span>
#include <string>

#include "assets/asset_table.h"
#include "common/result.h"
#include "shell/permissions.h"

namespace tavimek::shell {

struct WindowConfig {
  std::string label = "main";
  std::string title;
  int width = 800;  // initial inner size, logical pixels
  int height = 600;
  int min_width = 0;  // minimum inner size; no maximum
  int min_height = 0;
  bool resizable = true;
  bool decorated = true;
  // The window's icon as raw RGBA rows (not premultiplied), icon_side
  // pixels square; none when empty. What the window manager and task
  // switcher show, with no icon theme or file involved.
  std::span<const unsigned char> icon_rgba;
  int icon_side = 0;
};

// Automation mode (WebDriver tests only; off for every user): WebKit's
// automation is allowed on the web context, a session the driver starts is
// handed the main window's web view, which is created as controlled by
// automation. WebKit gives such a view an in-memory network session of its
// own: the page's storage of an automation run is never written to disk.
struct AutomationConfig {
  bool enabled = false;
};

struct ShellConfig {
  std::string product_name;
  std::string version;
  std::string application_id;  // also names the web view's data directories
  std::string program_name;    // the executable's name (window class)
  WindowConfig window;
  const assets::AssetTable* assets = nullptr;
  PermissionTable permissions;
  bool developer_tools = false;
  // The address the window loads first; empty for the asset origin's root.
  // Only test shells set it (to show that a document of another origin
  // never reaches the bridge); the main frame may show it and otherwise
  // only the asset origin.
  std::string start_uri;
  AutomationConfig automation;
};

// Hands an address to the desktop's default handler (a browser, a mail
// program); the opener service's open_url and the navigation guard share one.
using LinkOpener = std::function<Result<void>(const std::string&)>;

// The scheme and host the page is served from ("tavimek://localhost/").
inline constexpr const char* kAssetScheme = "tavimek";
inline constexpr const char* kAssetOrigin = "tavimek://localhost";

}  // namespace tavimek::shell
