/*
 * Runs a dialog from its template without a host window. Each template item becomes an Item with
 * its own Shift-JIS text, check state and selection, found by id. KeyDown, TextEditing, TextInput
 * and Click move the focus, edit the focused field only at character boundaries, or press buttons,
 * and report to the command callback as BN_CLICKED or EN_UPDATE. Groups are runs of adjacent items
 * of one kind. After End, these calls and CloseRequest change nothing, and while an input method
 * composes, keys are held back from the dialog.
 */
#include "platform/win/DialogRun.h"

#include <algorithm>

#include "platform/win/CodePage.h"
#include "platform/win/Keyboard.h"

namespace {

// Byte offsets where the characters of a Shift-JIS text start, with the text's end last.
std::vector<int> CharStarts(const std::string& text)
{
    // Example: "A\x82\xA0B" gives 0, 1, 3 and then 4, the end.
    std::vector<int> starts;
    std::size_t i = 0;
    while (i < text.size()) {
        starts.push_back(static_cast<int>(i));
        // A lead byte that is the text's last byte counts as one character, so no start passes the
        // end.
        const bool bDouble = IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size();
        i += bDouble ? 2 : 1;
    }
    starts.push_back(static_cast<int>(text.size()));
    return starts;
}

// The character start at or before pos.
int SnapToChar(const std::string& text, int pos)
{
    // Text past its end snaps to its size, and a negative pos snaps to 0. Example: in
    // "A\x82\xA0B", pos 2 (the trail byte) gives 1.
    const std::vector<int> starts = CharStarts(text);
    int snapped = 0;
    for (const int s : starts) {
        if (s <= pos) {
            snapped = s;
        }
    }
    return snapped;
}

// The neighbouring character start of pos, one step back or forward (pos itself at either end).
int StepChar(const std::string& text, int pos, int step)
{
    const std::vector<int> starts = CharStarts(text);
    const auto it = std::find(starts.begin(), starts.end(), pos);
    // A pos inside a double-byte character snaps back to that character's start instead of
    // stepping.
    if (it == starts.end()) {
        return SnapToChar(text, pos);
    }
    if (step < 0) {
        return it == starts.begin() ? pos : *(it - 1);
    }
    return it + 1 == starts.end() ? pos : *(it + 1);
}

bool IsButton(DlgItemKind kind)
{
    return kind == DlgItemKind::PushButton || kind == DlgItemKind::DefPushButton;
}

}  // namespace

// False when a character has no Shift-JIS form, or the text holds a control character.
bool TypedLineText(std::string_view utf8, std::string& sjisOut)
{
    if (!Utf8ToCp932(utf8, sjisOut)) {
        return false;  // a character the game's text cannot hold
    }
    // A single-line field takes no control characters (a pasted line break, a tab).
    return std::none_of(sjisOut.begin(), sjisOut.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

DialogRun::DialogRun(const DlgTemplate& tpl) : m_tpl(tpl)
{
    for (const DlgItemTemplate& t : m_tpl.items) {
        Item item;
        item.tpl = t;
        item.text = t.text;
        m_items.push_back(item);
    }
    // Starting from "no focus" makes MoveFocus search from item 0, which gives the first item that
    // takes focus. When no item takes focus, the focus stays at m_items.size(), meaning none.
    m_focus = m_items.size();
    MoveFocus(false);
}

DialogRun::Item* DialogRun::Find(int id)
{
    for (Item& item : m_items) {
        if (item.tpl.id == id) {
            return &item;
        }
    }
    return nullptr;
}

const DialogRun::Item* DialogRun::Find(int id) const
{
    // The first item with the id wins when ids repeat.
    return const_cast<DialogRun*>(this)->Find(id);
}

bool DialogRun::HasItem(int id) const
{
    return Find(id) != nullptr;
}

BOOL DialogRun::SetDlgItemText(int id, std::string_view sjis)
{
    Item* item = Find(id);
    if (item == nullptr) {
        return FALSE;
    }
    item->text = sjis;
    // The selection is clamped into the new text, then moved off any trail byte.
    item->selStart = std::min(item->selStart, static_cast<int>(item->text.size()));
    item->selEnd = std::min(item->selEnd, static_cast<int>(item->text.size()));
    item->selStart = SnapToChar(item->text, item->selStart);
    item->selEnd = SnapToChar(item->text, item->selEnd);
    return TRUE;
}

std::string DialogRun::GetDlgItemText(int id) const
{
    const Item* item = Find(id);
    return item != nullptr ? item->text : std::string();
}

BOOL DialogRun::CheckDlgButton(int id, int check)
{
    Item* item = Find(id);
    if (item == nullptr) {
        return FALSE;
    }
    // Any non-zero check counts as checked.
    item->check = check != 0 ? BST_CHECKED : BST_UNCHECKED;
    return TRUE;
}

int DialogRun::IsDlgButtonChecked(int id) const
{
    const Item* item = Find(id);
    return item != nullptr ? item->check : BST_UNCHECKED;
}

bool DialogRun::TakesFocus(std::size_t index) const
{
    const Item& item = m_items[index];
    switch (item.tpl.kind) {
    case DlgItemKind::PushButton:
    case DlgItemKind::DefPushButton:
    case DlgItemKind::CheckBox:
    case DlgItemKind::Edit: return true;
    case DlgItemKind::RadioButton: {
        // The checked button of its group, or the group's first when none is checked.
        const auto [first, last] = GroupOf(index);
        bool bAnyChecked = false;
        for (std::size_t i = first; i <= last; ++i) {
            bAnyChecked = bAnyChecked || m_items[i].check != BST_UNCHECKED;
        }
        return bAnyChecked ? item.check != BST_UNCHECKED : index == first;
    }
    default: return false;
    }
}

std::pair<std::size_t, std::size_t> DialogRun::GroupOf(std::size_t index) const
{
    // The default button counts as a push button, so it and the other buttons form one run.
    // Example: Static, Radio, Radio, Static gives {1, 2} for index 2. A run can be of any kind,
    // such as adjacent Edits.
    const auto family = [this](std::size_t i) {
        const DlgItemKind kind = m_items[i].tpl.kind;
        return kind == DlgItemKind::DefPushButton ? DlgItemKind::PushButton : kind;
    };
    std::size_t first = index;
    while (first > 0 && family(first - 1) == family(index)) {
        --first;
    }
    std::size_t last = index;
    while (last + 1 < m_items.size() && family(last + 1) == family(index)) {
        ++last;
    }
    return {first, last};
}

std::size_t DialogRun::StepInGroup(std::size_t index, int step) const
{
    const auto [first, last] = GroupOf(index);
    // Clamped, not wrapped. Example: in group 3 to 5, index 5 with step +1 stays at 5.
    return static_cast<std::size_t>(
        std::clamp(static_cast<long>(index) + step, static_cast<long>(first), static_cast<long>(last)));
}

BOOL DialogRun::SetFocus(int id)
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        // This does not ask TakesFocus, so an unchecked radio button can be focused here.
        if (m_items[i].tpl.id == id && m_items[i].tpl.kind != DlgItemKind::Static &&
            m_items[i].tpl.kind != DlgItemKind::Picture && m_items[i].tpl.kind != DlgItemKind::GroupBox) {
            m_focus = i;
            return TRUE;
        }
    }
    return FALSE;
}

int DialogRun::Focus() const
{
    return m_focus < m_items.size() ? m_items[m_focus].tpl.id : 0;
}

int DialogRun::DefaultButton() const
{
    // A focused button is pressed by Enter before the template's default button.
    if (m_focus < m_items.size() && IsButton(m_items[m_focus].tpl.kind)) {
        return m_items[m_focus].tpl.id;
    }
    for (const Item& item : m_items) {
        if (item.tpl.kind == DlgItemKind::DefPushButton) {
            return item.tpl.id;
        }
    }
    return 0;
}

DialogRun::Item* DialogRun::Focused()
{
    return m_focus < m_items.size() ? &m_items[m_focus] : nullptr;
}

void DialogRun::SetEditSel(int id, int nStart, int nEnd)
{
    Item* item = Find(id);
    if (item == nullptr) {
        return;
    }
    const int size = static_cast<int>(item->text.size());
    // A negative or too large value means the text's end. The two ends are ordered afterwards, so
    // start is never after end. Example: size 4 with (3, -1) gives (3, 4).
    if (nStart < 0 || nStart > size) {
        nStart = size;
    }
    if (nEnd < 0 || nEnd > size) {
        nEnd = size;
    }
    item->selStart = SnapToChar(item->text, std::min(nStart, nEnd));
    item->selEnd = SnapToChar(item->text, std::max(nStart, nEnd));
}

void DialogRun::GetEditSel(int id, int& nStart, int& nEnd) const
{
    const Item* item = Find(id);
    nStart = item != nullptr ? item->selStart : 0;
    nEnd = item != nullptr ? item->selEnd : 0;
}

void DialogRun::End(int nResult)
{
    m_nResult = nResult;
    m_bEnded = true;
}

void DialogRun::MoveFocus(bool bBack)
{
    const std::size_t n = m_items.size();
    if (n == 0) {
        return;
    }
    // With no focus, forward starts at n - 1 so the first step lands on item 0, and back starts at
    // 0 so it lands on n - 1.
    std::size_t i = m_focus < n ? m_focus : (bBack ? 0 : n - 1);
    // The search tries each item once, the current one last. When none takes focus, the focus is
    // left as it was.
    for (std::size_t step = 0; step < n; ++step) {
        i = bBack ? (i + n - 1) % n : (i + 1) % n;
        if (TakesFocus(i)) {
            m_focus = i;
            return;
        }
    }
}

void DialogRun::Command(WORD id, WORD code)
{
    if (m_onCommand) {
        m_onCommand(id, code);
    }
}

void DialogRun::Press(Item& item)
{
    switch (item.tpl.kind) {
    case DlgItemKind::CheckBox: item.check = item.check != BST_UNCHECKED ? BST_UNCHECKED : BST_CHECKED; break;
    case DlgItemKind::RadioButton:
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            // MoveRadio needs the index, found here by the item's address; step 0 checks this
            // button itself.
            if (&m_items[i] == &item) {
                MoveRadio(i, 0);
            }
        }
        break;
    case DlgItemKind::PushButton:
    case DlgItemKind::DefPushButton: break;
    // Edits, statics and the other kinds send no command.
    default: return;
    }
    Command(item.tpl.id, BN_CLICKED);
}

// Checks the radio button step places from index within its group (0: index itself), unchecks the
// rest of the group and focuses it. The group does not wrap.
void DialogRun::MoveRadio(std::size_t index, int step)
{
    const auto [first, last] = GroupOf(index);
    const std::size_t target = StepInGroup(index, step);
    for (std::size_t i = first; i <= last; ++i) {
        m_items[i].check = i == target ? BST_CHECKED : BST_UNCHECKED;
    }
    m_focus = target;
}

void DialogRun::KeyDown(int vk, unsigned mods, DWORD timeMs)
{
    // The DWORD subtraction stays right across a wrap of the clock. The Enter that confirms a
    // composition comes just after its TextInput and is dropped, so it does not also press the
    // default button.
    const bool bJustEnded = m_bCompositionJustEnded && timeMs - m_compositionEndMs <= kImeEnterMs;
    const bool bImeEnter = vk == VK_RETURN && (!m_composition.empty() || bJustEnded);
    // The just-ended mark holds for one key only.
    m_bCompositionJustEnded = false;
    if (bImeEnter || m_bEnded) {
        return;
    }
    if (!m_composition.empty()) {
        return;  // keys go to the input method while it composes
    }
    Item* focused = Focused();
    switch (vk) {
    case VK_TAB: MoveFocus((mods & kKeyShift) != 0); return;
    case VK_RETURN:
        // DefaultButton gives 0 when there is none.
        if (Item* button = DefaultButton() != 0 ? Find(DefaultButton()) : nullptr; button != nullptr) {
            Press(*button);
        }
        return;
    case VK_ESCAPE:
        if (m_bEscapeCloses) {
            CloseRequest();
        }
        return;
    default: break;
    }
    if (focused == nullptr) {
        return;
    }
    const bool bArrow = vk == VK_LEFT || vk == VK_UP || vk == VK_RIGHT || vk == VK_DOWN;
    const int step = vk == VK_LEFT || vk == VK_UP ? -1 : 1;
    if (focused->tpl.kind == DlgItemKind::Edit) {
        EditKey(*focused, vk, mods);
    } else if (vk == VK_SPACE && focused->tpl.kind != DlgItemKind::RadioButton) {
        Press(*focused);
    } else if (focused->tpl.kind == DlgItemKind::RadioButton && bArrow) {
        MoveRadio(m_focus, step);
        // BN_CLICKED is sent even when the group's end stopped the step and the same button stays
        // checked.
        Command(Focused()->tpl.id, BN_CLICKED);
    } else if (IsButton(focused->tpl.kind) && bArrow) {
        // Between Yes and No, or Start and Cancel: the focus moves, and Enter then presses the
        // button it is on.
        m_focus = StepInGroup(m_focus, step);
    }
}

void DialogRun::EditKey(Item& edit, int vk, unsigned mods)
{
    const int size = static_cast<int>(edit.text.size());
    if ((mods & kKeyCtrl) != 0 && vk == 'A') {
        edit.selStart = 0;
        edit.selEnd = size;
        return;
    }
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT: {
        const int step = vk == VK_LEFT ? -1 : 1;
        // With a selection, Left and Right only collapse it to its start or end. Example:
        // selection 1 to 3 with Right gives a caret at 3.
        const int from = edit.selStart == edit.selEnd ? edit.selStart : (step < 0 ? edit.selStart : edit.selEnd);
        const int to = edit.selStart == edit.selEnd ? StepChar(edit.text, from, step) : from;
        edit.selStart = edit.selEnd = to;
        return;
    }
    case VK_HOME: edit.selStart = edit.selEnd = 0; return;
    case VK_END: edit.selStart = edit.selEnd = size; return;
    case VK_BACK:
    case VK_DELETE:
        if (edit.selStart == edit.selEnd) {
            // With no selection, Backspace selects the character before the caret and Delete the
            // one after. At either end of the text, StepChar returns the caret itself, so nothing
            // is deleted.
            const int other = StepChar(edit.text, edit.selStart, vk == VK_BACK ? -1 : 1);
            edit.selStart = std::min(other, edit.selEnd);
            edit.selEnd = std::max(other, edit.selEnd);
        }
        if (edit.selStart != edit.selEnd) {
            ReplaceSelection(edit, "");
        }
        return;
    // Up, Down and other keys leave the field unchanged.
    default: return;
    }
}

void DialogRun::ReplaceSelection(Item& edit, std::string_view sjis)
{
    // The selection ends are character starts inside the text, which every setter of them keeps.
    edit.text.replace(static_cast<std::size_t>(edit.selStart), static_cast<std::size_t>(edit.selEnd - edit.selStart),
                      sjis);
    edit.selStart += static_cast<int>(sjis.size());
    edit.selEnd = edit.selStart;
    // EN_UPDATE is sent for deletions too, as they come through here with empty text.
    Command(edit.tpl.id, EN_UPDATE);
}

void DialogRun::TextInput(std::string_view utf8, DWORD timeMs)
{
    // The end of a composition is recorded, with its time, for the Enter check in KeyDown.
    m_bCompositionJustEnded = !m_composition.empty();
    m_compositionEndMs = timeMs;
    m_composition.clear();
    Item* focused = Focused();
    if (m_bEnded || focused == nullptr || focused->tpl.kind != DlgItemKind::Edit || utf8.empty()) {
        return;
    }
    std::string sjis;
    // Text that fails TypedLineText is dropped whole, not in part.
    if (TypedLineText(utf8, sjis)) {
        ReplaceSelection(*focused, sjis);
    }
}

void DialogRun::TextEditing(std::string_view utf8)
{
    // An empty composition (one cancelled) lets keys through again, and the next Enter is not
    // dropped.
    m_composition = utf8;
    m_bCompositionJustEnded = false;
}

void DialogRun::Click(int id)
{
    m_bCompositionJustEnded = false;
    if (m_bEnded) {
        return;
    }
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        Item& item = m_items[i];
        if (item.tpl.id != id) {
            continue;
        }
        // The focus moves only for kinds SetFocus accepts; a click on a static still reaches
        // Press, which sends nothing for it.
        if (SetFocus(id)) {
            m_focus = i;
        }
        Press(item);
        return;
    }
}

void DialogRun::CloseRequest()
{
    if (m_bEnded) {
        return;
    }
    if (m_onClose) {
        // The close callback decides whether to end; without one, the dialog ends with result 0.
        m_onClose();
    } else {
        End(0);
    }
}

POINT DialogRun::PositionIn(const DialogFrame& frame) const
{
    if (!m_bCentred) {
        return m_position;
    }
    // The template's size is in dialog units, converted to pixels before centring.
    return CentredOverMainWindow(DialogUnitsToPixelsX(m_tpl.cx), DialogUnitsToPixelsY(m_tpl.cy), frame);
}
