// What the user's keys and typed text do in the file chooser, as its screen driver passes them
// on (the clicks stay with the driver, which knows the picture).
//
// Keys: Up/Down/Page Up/Page Down move in the list, Tab switches between the list and the name
// field, Enter opens the highlighted entry (list) or accepts the name (name field), Backspace
// erases the name's last character, or the selected name, and in an empty name field (or in the
// list) goes to the parent folder; Ctrl+A selects the whole name in the name field, so that the
// next typed text replaces it; Esc cancels. In the overwrite question Y or Enter answers Yes, N
// or Esc No. Typed text goes into the name field; text without a Shift-JIS form and control
// characters are refused.
//
// Main thread only.
#pragma once

#include <string_view>

#include "platform/host/DialogPainter.h"
#include "platform/win/FileChooser.h"

// vk: the generic virtual key (VK_SHIFT, not VK_LSHIFT); bCtrl: Ctrl was held with it.
void FileChooserKey(FileChooser& chooser, ChooserCursor& cursor, int vk, bool bCtrl);
void FileChooserText(FileChooser& chooser, ChooserCursor& cursor, std::string_view utf8);
