/*
 * Runs a modal dialog from its template. DoModal builds a DialogRun, points its command and close
 * handlers back at this object, lets the subclass set up in OnInitDialog and then runs the loop.
 * Controls added during a run live in m_controls only until End or the end of DoModal; ToControls
 * and FromControls copy between them and the values they are bound to. Commands go through
 * Command, which blocks nesting, to OnCommand, and RouteCommand hands an edit's EN_UPDATE to the
 * matching control. An item that cannot be found is reported by ReportMissingControl.
 */
#include "app/cDialog.h"

#include <algorithm>
#include <string>

#include "core/AppGlobals.h"
#include "core/ReportLog.h"
#include "core/TextHelpers.h"
#include "platform/win/DialogDriver.h"
#include "platform/win/Messages.h"
#include "platform/win/WorkArea.h"

namespace {

// The debug message for an item the dialog lacks; WM_CLOSE to the main window follows.
void ReportMissingControl(UINT nId)
{
    static const std::string kBefore = Sjis("コントロールID 【");
    static const std::string kAfter = Sjis("】 が見つかりません！");
    const std::string text = kBefore + std::to_string(nId) + kAfter;
    ECLogClose(hWndMain.load(), "%s", text.c_str());
}

}  // namespace

cDialog::cDialog(int nResourceId, const DlgTemplate& tpl) : m_nResourceId(nResourceId), m_template(tpl)
{}

cDialog::~cDialog() = default;

int cDialog::DoModal(int)
{
    // A DoModal called while this dialog already runs returns 0 at once, so the running dialog's
    // controls and result are not reset under it.
    if (m_bRunning) {
        return 0;
    }
    m_bRunning = true;
    m_controls.clear();
    // The result stays 0 unless End sets another, so a run that ends without End returns 0.
    m_nResult = 0;
    m_run = std::make_unique<DialogRun>(m_template);
    // The handlers call back into this object, so the dialog object must outlive the run.
    m_run->SetCommandHandler([this](WORD nId, WORD nCode) { Command(nId, nCode); });
    m_run->SetCloseHandler([this] { OnClose(); });
    OnInitDialog();
    // OnInitDialog may end the dialog itself; the loop is then skipped and End's result is
    // returned.
    if (!m_run->Ended()) {
        RunDialog(*m_run);
    }
    m_controls.clear();
    m_bRunning = false;
    return m_nResult;
}

void cDialog::End(int nResult)
{
    m_nResult = nResult;
    // After End no control is found, so values must be copied out with FromControls before End, as
    // OnCommand in cNameDialog does.
    m_controls.clear();
    if (m_run) {
        m_run->End(nResult);
    }
}

void cDialog::ToControls()
{
    for (const auto& control : m_controls) {
        control->ToControl();
    }
}

void cDialog::FromControls()
{
    for (const auto& control : m_controls) {
        control->FromControl();
    }
}

cControl* cDialog::FindControlById(UINT nId)
{
    for (const auto& control : m_controls) {
        if (control->Id() == nId) {
            return control.get();
        }
    }
    ReportMissingControl(nId);
    return nullptr;
}

void cDialog::Command(WORD nId, WORD nCode)
{
    // A command raised while OnCommand is still running is dropped rather than handled inside it.
    if (m_bCommandBusy) {
        return;
    }
    m_bCommandBusy = true;
    OnCommand(nId, nCode);
    m_bCommandBusy = false;
}

void cDialog::RouteCommand(WORD nId, WORD nCode)
{
    for (const auto& control : m_controls) {
        if (control->Id() != nId) {
            continue;
        }
        // Only an edit's EN_UPDATE reaches a control; other codes, and ids with no control, are
        // ignored without a report.
        if (control->Kind() == cControl::kEdit && nCode == EN_UPDATE) {
            control->OnChange();
        }
        return;
    }
}

void cDialog::SetItemText(UINT nId, const char* szText)
{
    // m_run is used without a check, so this needs a DialogRun made by an earlier DoModal.
    if (!m_run->SetDlgItemText(static_cast<int>(nId), szText)) {
        ReportMissingControl(nId);
    }
}

void cDialog::PlaceAt(int x, int y)
{
    // The outer size is the template's size in dialog units turned into pixels, plus the frame and
    // the caption if the template has one.
    const SIZE outer =
        DialogOuterSize(DialogUnitsToPixelsX(m_template.cx), DialogUnitsToPixelsY(m_template.cy), m_template.bCaption);
    const int outerWidth = outer.cx;
    const int outerHeight = outer.cy;
    // For example, with a work area 1024 wide and a dialog 300 wide, x 900 becomes min(900, 724) =
    // 724; a dialog 1200 wide gives -176, which the max raises to 0.
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // The right and bottom edges first, so that a dialog larger than the area keeps its top-left
    // corner on it.
    x = std::max<int>(std::min<int>(x, work.right - outerWidth), work.left);
    y = std::max<int>(std::min<int>(y, work.bottom - outerHeight), work.top);
    m_run->SetPosition(POINT{x, y});
}
