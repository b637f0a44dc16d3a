// The dialogs' pictures show where the keyboard is: a box's thick default border goes with the
// focus among its buttons (it marks what Enter presses), the file chooser marks the part that has
// the keyboard and only that part, and radio buttons are drawn round while check boxes are square.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/ScratchFolder.h"
#include "platform/host/DialogPainter.h"
#include "platform/win/Keyboard.h"
#include "platform/win/MessageBox.h"
#include "platform/win/MessageBoxDialog.h"

namespace {

// The top-left pixel of an item's rectangle in PaintDialog's picture.
std::pair<int, int> ItemCorner(const DlgTemplate& tpl, const DlgItemTemplate& item)
{
    return {DialogUnitsToPixelsX(item.x), (tpl.bCaption ? kCaptionHeight : 0) + DialogUnitsToPixelsY(item.y)};
}

TEST(DialogPainterTest, TheDefaultBorderGoesWithTheFocusAmongABoxsButtons)
{
    struct Case {
        const char* what;
        UINT type;
        std::vector<int> keys;
        WORD thick;  // the one button drawn with the thick border
    };
    const Case cases[] = {
        {"the default button at first", MB_YESNO, {}, IDYES},
        {"Right moves it to No", MB_YESNO, {VK_RIGHT}, IDNO},
        {"Left moves it back from a second default", MB_YESNO | MB_DEFBUTTON2, {VK_LEFT}, IDYES},
        {"Right moves it to Cancel", MB_OKCANCEL, {VK_RIGHT}, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DlgTemplate tpl = MessageBoxTemplate("Restart?", c.type);
        DialogRun box(tpl);
        for (const int vk : c.keys) {
            box.KeyDown(vk);
        }
        const HostFrame picture = PaintDialog(box);
        int buttons = 0;
        for (const DlgItemTemplate& item : tpl.items) {
            if (item.id >= kMessageBoxFirstLineId) {
                continue;
            }
            ++buttons;
            const auto [x, y] = ItemCorner(tpl, item);
            const int middle = y + DialogUnitsToPixelsY(item.cy) / 2;
            // A border two pixels thick covers the second column too; inside it the face shows.
            const bool bThick = picture.At(x + 1, middle) != picture.At(x + 3, middle);
            EXPECT_EQ(bThick, item.id == c.thick) << "button " << item.id;
        }
        EXPECT_EQ(buttons, 2);
    }
}

TEST(DialogPainterTest, TheChooserMarksThePartThatHasTheKeyboardAndNothingElse)
{
    ScratchFolder folder;
    for (int i = 0; i < kChooserRows; ++i) {
        ScratchFolder::Write(folder.Path() + "/replay" + std::to_string(i) + ".rpl4_720", "x");
    }
    FileChooserRequest request;
    request.bSave = true;
    request.patterns = {"*.rpl4_720"};
    request.proposedName = "stage1_01.rpl4_720";
    const FileChooser chooser(request);
    ASSERT_EQ(chooser.Entries().size(), static_cast<std::size_t>(kChooserRows));  // the list's rows all filled
    const HostFrame nameFocused = PaintFileChooser(chooser, ChooserCursor{});
    struct Case {
        ChooserFocus focus;
        ChooserArea area;                   // the part that has the keyboard
        std::vector<ChooserArea> changing;  // the parts whose look may change with it
    };
    const Case cases[] = {
        {ChooserFocus::List, ChooserArea::Entry, {ChooserArea::Name, ChooserArea::Entry}},
        {ChooserFocus::Ok, ChooserArea::Ok, {ChooserArea::Name, ChooserArea::Ok}},
        // Cancel takes the default border from Save too.
        {ChooserFocus::Cancel, ChooserArea::Cancel, {ChooserArea::Name, ChooserArea::Ok, ChooserArea::Cancel}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.focus));
        const ChooserCursor cursor{-1, 0, c.focus, false};
        const HostFrame picture = PaintFileChooser(chooser, cursor);
        ASSERT_EQ(picture.pixels.size(), nameFocused.pixels.size());
        std::map<ChooserArea, int> changed;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                int entry = -1;
                const ChooserArea area = FileChooserAreaAt(chooser, cursor, x, y, entry);
                changed[area] += picture.At(x, y) != nameFocused.At(x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(changed[c.area], 20) << "the part with the keyboard does not show it";
        for (const auto& [area, count] : changed) {
            if (std::find(c.changing.begin(), c.changing.end(), area) == c.changing.end()) {
                EXPECT_EQ(count, 0) << "area " << static_cast<int>(area);
            }
        }
    }
}

TEST(DialogPainterTest, RadioButtonsAreRoundAndCheckBoxesSquare)
{
    DlgTemplate tpl;
    tpl.cx = 120;
    tpl.cy = 40;
    tpl.items = {{10, DlgItemKind::RadioButton, "Direct3D", 10, 5, 50, 10},
                 {11, DlgItemKind::RadioButton, "DirectDraw", 60, 5, 50, 10},
                 {12, DlgItemKind::CheckBox, "Do not ask", 10, 20, 80, 10}};
    DialogRun dialog(tpl);
    dialog.CheckDlgButton(10, BST_CHECKED);
    dialog.CheckDlgButton(12, BST_CHECKED);
    const HostFrame picture = PaintDialog(dialog);
    for (const DlgItemTemplate& item : tpl.items) {
        SCOPED_TRACE(item.id);
        const auto [x, top] = ItemCorner(tpl, item);
        const int size = 11;  // the mark of an item this tall
        const int y = top + (DialogUnitsToPixelsY(item.cy) - size) / 2;
        const std::uint32_t face = picture.At(x - 2, y);
        const bool bRound = item.kind == DlgItemKind::RadioButton;
        // A circle leaves the corners of its square to the dialog's face and touches its sides.
        EXPECT_EQ(picture.At(x, y) == face, bRound);
        EXPECT_EQ(picture.At(x + size - 1, y + size - 1) == face, bRound);
        EXPECT_NE(picture.At(x, y + size / 2), face);
        EXPECT_NE(picture.At(x + size / 2, y), face);
    }
}

}  // namespace
