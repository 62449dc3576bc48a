/*
 * Checks how trim_context_menu cuts down a WebKit context menu. Each case lists the actions
 * offered; menu_of builds a real menu from them, the function edits it in place, and actions_of
 * reads back what is left for comparison. The returned flag must say whether anything remains to
 * show.
 */
#include "shell/context_menu.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavimek::shell {
namespace {

using Actions = std::vector<WebKitContextMenuAction>;
// Lets a plain list of actions describe a whole menu, since separators carry no action of their
// own.
constexpr auto kSeparator = WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION;

// A menu as WebKit builds it, with kSeparator for separators.
WebKitContextMenu* menu_of(const Actions& actions) {
  // The caller owns the returned menu and must unref it. The items are created with floating
  // references, which the menu takes over on append.
  WebKitContextMenu* menu = webkit_context_menu_new();
  for (const auto action : actions) {
    webkit_context_menu_append(menu, action == kSeparator
                                         ? webkit_context_menu_item_new_separator()
                                         : webkit_context_menu_item_new_from_stock_action(action));
  }
  return menu;
}

Actions actions_of(WebKitContextMenu* menu) {
  Actions actions;
  // The list belongs to the menu, so it is walked here and not freed.
  for (GList* node = webkit_context_menu_get_items(menu); node != nullptr; node = node->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(node->data);
    actions.push_back(webkit_context_menu_item_is_separator(item)
                          ? kSeparator
                          : webkit_context_menu_item_get_stock_action(item));
  }
  return actions;
}

// One menu before and after trimming; `what` names the case in a failure message.
struct MenuCase {
  const char* what;
  Actions offered;
  bool developer_tools;
  Actions shown;
};

TEST(ContextMenuTest, KeepsEditingAndDropsEverythingThatNavigates) {
  // Dropping items can strand separators, and the rows cover the places. The first menu loses both
  // sides of its separator and ends up empty. In the text field two adjacent separators become
  // one, and the last goes because the inspector item after it is dropped. The frame menu loses a
  // leading one. With developer tools, reload and the inspector stay but going back is still
  // dropped.
  const std::vector<MenuCase> cases = {
      {"an empty spot of the page",
       {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
        WEBKIT_CONTEXT_MENU_ACTION_STOP, WEBKIT_CONTEXT_MENU_ACTION_RELOAD, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
       false,
       {}},
      {"a link",
       {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD},
       false,
       {WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD}},
      {"a text field",
       {WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY,
        WEBKIT_CONTEXT_MENU_ACTION_PASTE, WEBKIT_CONTEXT_MENU_ACTION_DELETE, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, kSeparator, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
       false,
       {WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY,
        WEBKIT_CONTEXT_MENU_ACTION_PASTE, WEBKIT_CONTEXT_MENU_ACTION_DELETE, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI}},
      {"a frame and media",
       {WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PLAY, WEBKIT_CONTEXT_MENU_ACTION_MEDIA_MUTE,
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK},
       false,
       {WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PLAY, WEBKIT_CONTEXT_MENU_ACTION_MEDIA_MUTE}},
      {"an empty spot in a developer build",
       {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_RELOAD, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
       true,
       {WEBKIT_CONTEXT_MENU_ACTION_RELOAD, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT}},
  };
  for (const auto& c : cases) {
    WebKitContextMenu* menu = menu_of(c.offered);
    // The menu must be read after this call, because the trimming happens in the object passed in.
    const bool shown = trim_context_menu(menu, c.developer_tools);
    EXPECT_EQ(actions_of(menu), c.shown) << c.what;
    EXPECT_EQ(shown, !c.shown.empty()) << c.what;
    // The checks above are EXPECT and not ASSERT, so a failing case still gets here and releases
    // its menu.
    g_object_unref(menu);
  }
}

}  // namespace
}  // namespace tavimek::shell
