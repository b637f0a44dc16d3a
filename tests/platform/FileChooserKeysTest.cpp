// The file chooser's name field as the screen driver feeds it keys and typed text: Ctrl+A selects
// the proposed name so that a typed name replaces it, and the keys that come with typing (the
// letter's own key, Shift) leave the selection alone; the chooser opens with that name selected,
// Tab moves through its parts, and a file highlighted in the list fills the name field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ScratchFolder.h"
#include "platform/host/FileChooserKeys.h"
#include "platform/win/FileChooser.h"
#include "platform/win/Keyboard.h"

namespace {

// One event as the screen driver delivers it: a key with its virtual-key code, either plain, with
// Ctrl or with Shift, or a run of typed UTF-8 text. vk is 0 for text and utf8 is empty for keys.
struct Input {
    enum class Kind { Key, CtrlKey, ShiftKey, Text };
    Kind kind;
    int vk;
    std::string utf8;
};

Input Key(int vk)
{
    return {Input::Kind::Key, vk, {}};
}
Input CtrlKey(int vk)
{
    return {Input::Kind::CtrlKey, vk, {}};
}
Input ShiftKey(int vk)
{
    return {Input::Kind::ShiftKey, vk, {}};
}
Input Text(std::string utf8)
{
    return {Input::Kind::Text, 0, std::move(utf8)};
}

// Typing "Pr" as a keyboard does: Shift, each letter's key, then its text.
const std::vector<Input> kTypedPr = {Key(VK_SHIFT), Key('P'), Text("P"), Key('R'), Text("r")};

// The first list is taken by value and the second appended to it, so shared lists such as kTypedPr
// stay unchanged while each case puts its own keys in front.
std::vector<Input> Join(std::vector<Input> first, const std::vector<Input>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Inputs are replayed in order: text goes to FileChooserText, every other kind to FileChooserKey
// with the Ctrl and Shift flags taken from the kind. Key(VK_SHIFT) therefore arrives as the Shift
// key itself with both flags false.
void Feed(FileChooser& chooser, ChooserCursor& cursor, const std::vector<Input>& inputs)
{
    for (const Input& in : inputs) {
        if (in.kind == Input::Kind::Text) {
            FileChooserText(chooser, cursor, in.utf8);
        } else {
            FileChooserKey(chooser, cursor, in.vk, in.kind == Input::Kind::CtrlKey, in.kind == Input::Kind::ShiftKey);
        }
    }
}

// Every expected name below starts from this proposed name. One Backspace with nothing selected
// leaves "stage1_01.rpl4_72".
FileChooserRequest ReplaySave()
{
    FileChooserRequest request;
    request.bSave = true;
    request.patterns = {"*.rpl4_720"};
    request.defaultExt = "rpl4_720";
    request.proposedName = "stage1_01.rpl4_720";
    return request;
}

// Here the cursor is default-built, not from OpeningChooserCursor, so typed text lands after the
// proposed name until Ctrl+A selects it.
TEST(FileChooserKeysTest, CtrlASelectsTheNameSoThatTypingReplacesIt)
{
    ScratchFolder folder;
    ScratchFolder::Write(folder.Path() + "/old.rpl4_720", "x");
    struct Case {
        const char* what;
        std::vector<Input> inputs;
        std::string name;  // the name field afterwards
    };
    const std::vector<Case> cases = {
        {"typed text goes after the proposed name", kTypedPr, "stage1_01.rpl4_720Pr"},
        {"after Ctrl+A a typed name replaces it", Join({CtrlKey('A')}, kTypedPr), "Pr"},
        {"Ctrl+A from the list takes the name field", Join({Key(VK_DOWN), Key(VK_CONTROL), CtrlKey('A')}, kTypedPr),
         "Pr"},
        {"a key that moves the caret ends the selection", Join({CtrlKey('A'), Key(VK_END)}, kTypedPr),
         "stage1_01.rpl4_720Pr"},
        {"Backspace erases the selected name and stays in the folder", {CtrlKey('A'), Key(VK_BACK)}, ""},
        {"Backspace without a selection erases one character", {Key(VK_BACK)}, "stage1_01.rpl4_72"},
        {"a control character is refused", {CtrlKey('A'), Text("\t")}, "stage1_01.rpl4_720"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh chooser and cursor for each case keep one case's selection or focus from
        // reaching the next. The folder is read before feeding so that Backspace on an emptied
        // name can be shown not to change it.
        FileChooser chooser(ReplaySave());
        const std::string opened = chooser.Folder();
        ChooserCursor cursor;
        Feed(chooser, cursor, c.inputs);
        EXPECT_EQ(chooser.Name(), c.name);
        EXPECT_EQ(chooser.Folder(), opened);
        // No input in these cases ends the chooser, not even Backspace or a refused tab character.
        EXPECT_FALSE(chooser.Ended());
    }
}

TEST(FileChooserKeysTest, TheKeyboardMovesThroughTheChooserFromTheProposedNameSelected)
{
    ScratchFolder folder;
    ScratchFolder::Write(folder.Path() + "/a.rpl4_720", "x");
    ScratchFolder::Write(folder.Path() + "/b.rpl4_720", "x");
    // bEnded and bChosen default to false, so cases that leave the chooser open give only focus
    // and name.
    struct Case {
        const char* what;
        std::vector<Input> inputs;
        ChooserFocus focus;  // afterwards, while the chooser is open
        std::string name;
        bool bEnded = false;
        bool bChosen = false;
    };
    // The name from ReplaySave, which every case that types nothing and picks no file keeps.
    const std::string proposed = "stage1_01.rpl4_720";
    const std::vector<Case> cases = {
        {"a name typed at once replaces the proposed one", kTypedPr, ChooserFocus::Name, "Pr"},
        {"Tab goes to the list", {Key(VK_TAB)}, ChooserFocus::List, proposed},
        {"then to Save", {Key(VK_TAB), Key(VK_TAB)}, ChooserFocus::Ok, proposed},
        {"then to Cancel", {Key(VK_TAB), Key(VK_TAB), Key(VK_TAB)}, ChooserFocus::Cancel, proposed},
        {"and back to the name", {Key(VK_TAB), Key(VK_TAB), Key(VK_TAB), Key(VK_TAB)}, ChooserFocus::Name, proposed},
        {"Shift+Tab goes back from the name to Cancel", {ShiftKey(VK_TAB)}, ChooserFocus::Cancel, proposed},
        {"Enter on Cancel cancels", {ShiftKey(VK_TAB), Key(VK_RETURN)}, ChooserFocus::Name, proposed, true, false},
        {"Space on Cancel cancels and types nothing",
         {ShiftKey(VK_TAB), Key(VK_SPACE), Text(" ")},
         ChooserFocus::Name,
         proposed,
         true,
         false},
        {"Enter on Save saves", {Key(VK_TAB), Key(VK_TAB), Key(VK_RETURN)}, ChooserFocus::Name, proposed, true, true},
        {"a file highlighted in the list fills the name",
         {Key(VK_DOWN), Key(VK_DOWN)},
         ChooserFocus::List,
         "b.rpl4_720"},
        {"and Enter there saves under it",
         {Key(VK_DOWN), Key(VK_RETURN)},
         ChooserFocus::Name,
         "a.rpl4_720",
         true,
         true},
    };
    // With a.rpl4_720 and b.rpl4_720 in the folder, one Down highlights a and a second highlights
    // b, each filling the name field. Down then Enter saves under a.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileChooser chooser(ReplaySave());
        // The opening cursor has the name focused and selected, which is why typed "Pr" replaces
        // the proposed name here but not in the test above.
        ChooserCursor cursor = OpeningChooserCursor(chooser);
        Feed(chooser, cursor, c.inputs);
        EXPECT_EQ(chooser.Name(), c.name);
        EXPECT_EQ(chooser.Ended(), c.bEnded);
        EXPECT_EQ(chooser.Chosen(), c.bChosen);
        // Once the chooser has ended, the case's focus value is not compared.
        if (!c.bEnded) {
            EXPECT_EQ(cursor.focus, c.focus);
        }
    }
}

}  // namespace
