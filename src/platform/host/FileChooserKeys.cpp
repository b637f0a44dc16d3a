/*
 * Turns the chooser's keys and typed text into calls on FileChooser and changes to a ChooserCursor
 * that the caller owns and passes in each time. The cursor holds the keyboard's focus, the
 * highlighted entry (-1 for none), the list's top row and whether the whole name is selected.
 * Whenever a call may change the folder (Activate, Up, Accept), the cursor is reset to no
 * highlight and top 0, since the old indices no longer fit the new entries. Clicks reach the same
 * paths through HighlightChooserEntry and PressChooserOk.
 */
#include "platform/host/FileChooserKeys.h"

#include <algorithm>
#include <string>

#include "platform/win/CodePage.h"
#include "platform/win/Keyboard.h"

namespace {

// Clamps the highlight to 0..count-1, or to -1 when the list is empty, then moves top just enough
// that the highlight lies within the kChooserRows rows shown: with top 0 and selected 12, top
// becomes 12 - kChooserRows + 1 whenever that is above 0.
void KeepSelectionShown(ChooserCursor& cursor, int count)
{
    cursor.selected = std::clamp(cursor.selected, count > 0 ? 0 : -1, count - 1);
    if (cursor.selected >= 0) {
        cursor.top = std::clamp(cursor.top, cursor.selected - kChooserRows + 1, cursor.selected);
    } else {
        cursor.top = 0;
    }
}

void AnswerOverwrite(FileChooser& chooser, int vk)
{
    if (vk == 'Y' || vk == VK_RETURN) {
        chooser.AnswerOverwrite(true);
    } else if (vk == 'N' || vk == VK_ESCAPE) {
        chooser.AnswerOverwrite(false);
    }
}

// The name less its last character (a double-byte character whole).
std::string WithoutLastChar(const std::string& name)
{
    std::size_t last = 0;
    // Steps a whole character at a time (two bytes after a lead byte), so last ends at the start
    // of the final character; an empty name gives 0 and an empty result.
    for (std::size_t i = 0; i < name.size(); i += IsDBCSLeadByte(static_cast<BYTE>(name[i])) ? 2 : 1) {
        last = i;
    }
    return name.substr(0, last);
}

void Backspace(FileChooser& chooser, ChooserCursor& cursor)
{
    // Outside the name field, or with nothing left to erase, Backspace goes to the parent folder
    // and keeps the focus; a selected name is erased whole.
    if (cursor.focus != ChooserFocus::Name || chooser.Name().empty()) {
        chooser.Up();
        cursor = ChooserCursor{-1, 0, cursor.focus};
    } else {
        chooser.TypeName(cursor.bNameSelected ? std::string() : WithoutLastChar(chooser.Name()));
    }
}

void Enter(FileChooser& chooser, ChooserCursor& cursor)
{
    switch (cursor.focus) {
    case ChooserFocus::Cancel: chooser.Cancel(); break;
    case ChooserFocus::List:
        // An out-of-range or absent highlight falls through to Accept, as in the name field.
        if (cursor.selected >= 0 && cursor.selected < static_cast<int>(chooser.Entries().size())) {
            // A copy, so the name stays valid whatever Activate does to the entries.
            const std::string name = chooser.Entries()[static_cast<std::size_t>(cursor.selected)].name;
            chooser.Activate(name);
            cursor = ChooserCursor{-1, 0, ChooserFocus::List};
            break;
        }
        [[fallthrough]];
    case ChooserFocus::Name:
    case ChooserFocus::Ok:
        chooser.Accept();
        cursor = ChooserCursor{-1, 0, ChooserFocus::Name};
        break;
    }
}

ChooserFocus NextFocus(ChooserFocus focus, bool bBack)
{
    constexpr int kCount = 4;
    // Adding kCount - 1 steps back without a negative remainder: from the first focus value, (0 +
    // 3) % 4 gives the last, so the order is the enum's own.
    const int step = bBack ? kCount - 1 : 1;
    return static_cast<ChooserFocus>((static_cast<int>(focus) + step) % kCount);
}

}  // namespace

ChooserCursor OpeningChooserCursor(const FileChooser& chooser)
{
    ChooserCursor cursor;
    // A proposed name starts selected, so the first typed text replaces it.
    cursor.bNameSelected = !chooser.Name().empty();
    return cursor;
}

void HighlightChooserEntry(FileChooser& chooser, ChooserCursor& cursor, int entry)
{
    const int count = static_cast<int>(chooser.Entries().size());
    cursor.focus = ChooserFocus::List;
    // The index is clamped by KeepSelectionShown, so Up at 0 stays at 0 and Page Down past the end
    // lands on the last entry; folders leave the name field as it is.
    cursor.selected = entry;
    KeepSelectionShown(cursor, count);
    if (cursor.selected >= 0) {
        const FindEntry& chosen = chooser.Entries()[static_cast<std::size_t>(cursor.selected)];
        if (!chosen.bDirectory) {
            chooser.TypeName(chosen.name);
        }
    }
}

void PressChooserOk(FileChooser& chooser, ChooserCursor& cursor)
{
    const int count = static_cast<int>(chooser.Entries().size());
    // Only a folder highlighted while the list has the keyboard is entered; a highlighted file was
    // already copied into the name, which Accept takes.
    if (cursor.focus == ChooserFocus::List && cursor.selected >= 0 && cursor.selected < count &&
        chooser.Entries()[static_cast<std::size_t>(cursor.selected)].bDirectory) {
        chooser.Activate(std::string(chooser.Entries()[static_cast<std::size_t>(cursor.selected)].name));
        cursor = ChooserCursor{-1, 0, ChooserFocus::List};
    } else {
        chooser.Accept();
    }
}

void FileChooserKey(FileChooser& chooser, ChooserCursor& cursor, int vk, bool bCtrl, bool bShift)
{
    // While the overwrite question is up, it takes every key and nothing else happens.
    if (chooser.AskingOverwrite()) {
        AnswerOverwrite(chooser, vk);
        return;
    }
    if (bCtrl && vk == 'A') {
        cursor.focus = ChooserFocus::Name;
        cursor.bNameSelected = !chooser.Name().empty();
        // Returns before the end so that the selection it sets is not cleared.
        return;
    }
    switch (vk) {
    case VK_ESCAPE: chooser.Cancel(); return;
    case VK_TAB: cursor.focus = NextFocus(cursor.focus, bShift); break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
        const int step = vk == VK_UP ? -1 : vk == VK_DOWN ? 1 : vk == VK_PRIOR ? -kChooserRows : kChooserRows;
        // With nothing highlighted, any of these keys starts at the first entry whatever its step.
        HighlightChooserEntry(chooser, cursor, cursor.selected < 0 ? 0 : cursor.selected + step);
        break;
    }
    case VK_SPACE:
        // A button with the keyboard is pressed; elsewhere the space is text, which follows.
        if (cursor.focus == ChooserFocus::Ok) {
            PressChooserOk(chooser, cursor);
        } else if (cursor.focus == ChooserFocus::Cancel) {
            chooser.Cancel();
        }
        return;
    case VK_BACK: Backspace(chooser, cursor); break;
    case VK_RETURN: Enter(chooser, cursor); break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END: break;
    // Keys that reach the end of the switch drop the name's selection; those that return keep it.
    default: return;  // a letter's text comes after its key; Shift and the like change nothing
    }
    cursor.bNameSelected = false;
}

void FileChooserText(FileChooser& chooser, ChooserCursor& cursor, std::string_view utf8)
{
    std::string sjis;
    const bool bOnButton = cursor.focus == ChooserFocus::Ok || cursor.focus == ChooserFocus::Cancel;
    // Text goes nowhere during the overwrite question, on a button, or when TypedLineText finds no
    // Shift-JIS form for it.
    if (chooser.AskingOverwrite() || bOnButton || !TypedLineText(utf8, sjis)) {
        return;
    }
    // A selected name is replaced, otherwise the text is appended; either way the name field takes
    // the keyboard.
    chooser.TypeName(cursor.bNameSelected ? sjis : chooser.Name() + sjis);
    cursor.focus = ChooserFocus::Name;
    cursor.bNameSelected = false;
}
