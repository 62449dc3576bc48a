/*
 * Filters WebKit's context menu in place against a fixed list of stock actions. trim_context_menu
 * walks the items once, asks context_menu_keeps about those that are not separators, and collects
 * what has to go. Removal follows after the walk, and the result tells the caller whether to show
 * the menu at all.
 */
#include "shell/context_menu.h"

#include <vector>

namespace tavimek::shell {

bool context_menu_keeps(WebKitContextMenuAction action, bool developer_tools) {
  switch (action) {
    // Editing where text is editable.
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
    case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
    case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
    case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI:
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR:
    case WEBKIT_CONTEXT_MENU_ACTION_FONT_MENU:
    case WEBKIT_CONTEXT_MENU_ACTION_BOLD:
    case WEBKIT_CONTEXT_MENU_ACTION_ITALIC:
    case WEBKIT_CONTEXT_MENU_ACTION_UNDERLINE:
    case WEBKIT_CONTEXT_MENU_ACTION_OUTLINE:
    // Copying an address or an image goes to the clipboard, nowhere else.
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_VIDEO_LINK_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_AUDIO_LINK_TO_CLIPBOARD:
    // Media in the page.
    case WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PLAY:
    case WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PAUSE:
    case WEBKIT_CONTEXT_MENU_ACTION_MEDIA_MUTE:
    case WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_CONTROLS:
    case WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_LOOP:
    case WEBKIT_CONTEXT_MENU_ACTION_ENTER_VIDEO_FULLSCREEN:
      return true;
    case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
    case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT:
      return developer_tools;
    default:
      // Back, Forward, Stop, opening and downloading links, images, frames
      // and media, and anything a later WebKit adds.
      return false;
  }
}

bool trim_context_menu(WebKitContextMenu* menu, bool developer_tools) {
  // Collected first, because removing an item inside the loop would change the list being walked.
  std::vector<WebKitContextMenuItem*> remove;
  // Example: Back, separator, Copy, separator, Open link, separator. Back goes, the first
  // separator would lead and goes, Copy stays, the second separator stays for now, Open link goes,
  // the third separator follows a kept one and goes, and the second is removed after the loop,
  // leaving Copy.
  bool last_kept_is_separator = true;  // a separator may not lead
  WebKitContextMenuItem* trailing_separator = nullptr;
  for (GList* node = webkit_context_menu_get_items(menu); node != nullptr; node = node->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(node->data);
    // Tested before the action: a separator has no stock action, so context_menu_keeps would
    // refuse it.
    if (webkit_context_menu_item_is_separator(item)) {
      if (last_kept_is_separator) {
        remove.push_back(item);
      } else {
        last_kept_is_separator = true;
        trailing_separator = item;
      }
      continue;
    }
    // An item that is not a stock one reports the custom action, which falls to the default and is
    // removed.
    if (!context_menu_keeps(webkit_context_menu_item_get_stock_action(item), developer_tools)) {
      remove.push_back(item);
      continue;
    }
    last_kept_is_separator = false;
    // An item now follows the last kept separator, so that one no longer trails.
    trailing_separator = nullptr;
  }
  if (trailing_separator != nullptr) remove.push_back(trailing_separator);
  for (WebKitContextMenuItem* item : remove) webkit_context_menu_remove(menu, item);
  return webkit_context_menu_get_n_items(menu) > 0;
}

}  // namespace tavimek::shell
