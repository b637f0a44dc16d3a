// What the user's keys and typed text do in the file chooser, as its screen driver passes them
// on (the clicks stay with the driver, which knows the picture, and come here for what they share
// with the keys).
//
// The chooser opens with the keyboard in the name field and the proposed name selected, so that a
// typed name replaces it. Keys: Tab and Shift+Tab move through the name field, the list, the
// Open (Save) button and Cancel; Up/Down/Page Up/Page Down move in the list and take the keyboard
// there, and a file highlighted in the list fills the name field; Enter opens the highlighted
// entry (list), accepts the name (name field, Open), or cancels (Cancel), and so does Space on a
// button (text typed there goes nowhere); Backspace erases the name's last character, or the
// selected name, and in an empty name field (or elsewhere) goes to the parent folder; Ctrl+A
// selects the whole name in the name field, so that the next typed text replaces it; Esc cancels.
// In the overwrite question Y or Enter answers Yes, N or Esc No. Typed text goes into the name
// field; text without a Shift-JIS form and control characters are refused.
//
// Main thread only.
#pragma once

#include <string_view>

#include "platform/host/DialogPainter.h"
#include "platform/win/FileChooser.h"

// The cursor a chooser opens with.
ChooserCursor OpeningChooserCursor(const FileChooser& chooser);
// vk: the generic virtual key (VK_SHIFT, not VK_LSHIFT); bCtrl, bShift: held with it.
void FileChooserKey(FileChooser& chooser, ChooserCursor& cursor, int vk, bool bCtrl, bool bShift = false);
void FileChooserText(FileChooser& chooser, ChooserCursor& cursor, std::string_view utf8);
// Highlights the entry (an index into the entries) and gives the list the keyboard; a file fills
// the name field.
void HighlightChooserEntry(FileChooser& chooser, ChooserCursor& cursor, int entry);
// The Open (Save) button: a folder highlighted in the list that has the keyboard is entered,
// else the name is accepted.
void PressChooserOk(FileChooser& chooser, ChooserCursor& cursor);
