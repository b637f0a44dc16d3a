/*
 * Drives each dialog without a display. Run takes one snapshot as the dialog opens, then feeds it
 * the next script's inputs in order, using a clock that only Wait moves. It takes a second
 * snapshot of where the script left the dialog, then closes it with a close request and, if the
 * dialog is still open, with End(0). Scripts are used one per Run call, in the order they were
 * added. m_nextScript keeps counting past the last one, so every later dialog gets the empty
 * script.
 */
#include "platform/win/ScriptedDialogDriver.h"

std::string DialogSnapshot::Text(int id) const
{
    // A linear search: with duplicate ids the first in template order wins, and an id that is not
    // there gives an empty string.
    for (const auto& [itemId, text] : itemTexts) {
        if (itemId == id) {
            return text;
        }
    }
    return {};
}

DialogSnapshot ScriptedDialogDriver::Snapshot(const DialogRun& dialog)
{
    DialogSnapshot shot;
    shot.caption = dialog.Caption();
    for (const DlgItemTemplate& item : dialog.Template().items) {
        // Every template item is read, whatever its kind; any nonzero IsDlgButtonChecked answer
        // counts as checked.
        shot.itemTexts.emplace_back(item.id, dialog.GetDlgItemText(item.id));
        if (dialog.IsDlgButtonChecked(item.id) != 0) {
            shot.checked.push_back(item.id);
        }
    }
    shot.position = dialog.Position();
    shot.cursor = dialog.HasCursorPoint() ? dialog.CursorPoint() : POINT{};
    shot.focus = dialog.Focus();
    return shot;
}

void ScriptedDialogDriver::Run(DialogRun& dialog)
{
    m_shown.push_back(Snapshot(dialog));
    const std::vector<DialogInput> none;
    // Past the last script this is the empty list: the loop does nothing and the dialog is closed
    // below.
    const std::vector<DialogInput>& script = m_nextScript < m_scripts.size() ? m_scripts[m_nextScript] : none;
    ++m_nextScript;
    // The clock starts at 0 for each dialog: Key, Wait(300), Key gives the two keys the times 0
    // and 300.
    DWORD clock = 0;
    for (const DialogInput& input : script) {
        // Once an input ends the dialog, the rest of the script is dropped.
        if (dialog.Ended()) {
            break;
        }
        switch (input.kind) {
        case DialogInput::Kind::Key: dialog.KeyDown(input.value, 0, clock); break;
        case DialogInput::Kind::ShiftKey: dialog.KeyDown(input.value, kKeyShift, clock); break;
        case DialogInput::Kind::CtrlKey: dialog.KeyDown(input.value, kKeyCtrl, clock); break;
        case DialogInput::Kind::Text: dialog.TextInput(input.text, clock); break;
        case DialogInput::Kind::Wait: clock += static_cast<DWORD>(input.value); break;
        case DialogInput::Kind::Compose: dialog.TextEditing(input.text); break;
        case DialogInput::Kind::Click: dialog.Click(input.value); break;
        case DialogInput::Kind::Close: dialog.CloseRequest(); break;
        }
    }
    // Taken before the closing steps below, so it shows the state the script left, not the closed
    // dialog.
    m_lastEnded = Snapshot(dialog);
    // A close request first, as the close box would send; a dialog that refuses it is ended with
    // 0, so Run never returns with the dialog still open.
    if (!dialog.Ended()) {
        dialog.CloseRequest();
    }
    if (!dialog.Ended()) {
        dialog.End(0);
    }
}
