/*
 * Shows modal message boxes, either as a plain MessageBoxA on the active window or, in full
 * screen, through DDMesBox. The error helpers format or fix their text and all end in ErrorBox,
 * which adds one shared caption. DDMesBox brackets the box with DDSetDialogMode(TRUE) and
 * DDSetDialogMode(FALSE). Under Direct3D that mode closes the open scene and turns on the device's
 * dialog-box mode; under DirectDraw it flips to the GDI surface. Turning the mode on shows the
 * cursor, and turning it off hides it again.
 */
#include "graphics/Boxes.h"

#include <cstdarg>
#include <string>

#include "core/FailureClose.h"
#include "core/ReportLog.h"
#include "core/TextHelpers.h"
#include "graphics/BackEnd.h"
#include "platform/win/Messages.h"

namespace {

// The caption is converted once, on first use, and then lives as long as the program.
const std::string& ErrorCaption()
{
    static const std::string kCaption = Sjis("エラー");
    return kCaption;
}

}  // namespace

int MesBox(const char* szText, const char* szCaption, UINT uType)
{
    // The full-screen path needs both bDDReady and full-screen mode. That path returns DDMesBox's
    // TRUE rather than the button MessageBoxA would report.
    if (bDDReady.load() && bWindowMode == 0) return DDMesBox(szText, szCaption, uType);
    return MessageBoxA(GetActiveWindow(), szText, szCaption, uType);
}

void ErrorBox(const char* szText)
{
    MesBox(szText, ErrorCaption().c_str(), MB_OK);
}

void ErrorBoxF(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    // Text longer than kLogLineBufferSize is cut, never overrun.
    const std::string text = FormatBounded(kLogLineBufferSize, szFormat, args);
    va_end(args);
    ErrorBox(text.c_str());
}

void FileNotWrittenBox(const char* szPath)
{
    static const std::string kFormat = Sjis("「%s」の書き込みに失敗しました！");
    std::string text;
    // A null path is logged and shown as an empty name instead of being dereferenced.
    FormatString(text, kFormat.c_str(), LogName(szPath != nullptr ? szPath : "").c_str());
    ReportLog("%s", text.c_str());
    ErrorBox(text.c_str());
}

void DebugErrorBoxF(const char* szFormat, ...)
{
    // When the trace log is off, nothing is formatted or shown.
    if (bECLogEnable.load() == 0) return;
    va_list args;
    va_start(args, szFormat);
    const std::string text = FormatBounded(kLogLineBufferSize, szFormat, args);
    va_end(args);
    ErrorBox(text.c_str());
}

void OutOfMemory()
{
    static const std::string kText = Sjis("メモリが不足しています！");
    CloseForFailureWithBox(kText.c_str());
}

BOOL DDMesBox(const char* szText, const char* szCaption, UINT uType)
{
    // If dialog-box mode cannot be entered, the failure is logged and the mode is not switched off
    // afterwards, because it was never on.
    if (!DDSetDialogMode(TRUE)) {
        static const std::string kFailed = Sjis("DDMesBox 失敗! %s, %s");
        ECLogF(kFailed.c_str(), szText, szCaption);
        // An error the user must see is shown even without dialog-box mode.
        MessageBoxA(hWndDD, szText, szCaption, uType);
        return TRUE;
    }
    MessageBoxA(hWndDD, szText, szCaption, uType);
    // The result of leaving the mode is ignored, since the box has already been shown.
    DDSetDialogMode(FALSE);
    return TRUE;
}

BOOL DDSetDialogMode(BOOL bOn)
{
    // A window needs no mode switch.
    if (bWindowMode) return TRUE;
    if (lpDTCon) {
        if (lpDevice == nullptr) return FALSE;
        if (bOn) {
            // The open scene is ended first, so the next DDBeginScene starts a fresh one.
            DDEndScene();
            if (FAILED(lpDevice->SetDialogBoxMode(TRUE))) {
                ECLog("D3D_OK != lpDevice->SetDialogBoxMode(TRUE)");
                return FALSE;
            }
            ShowCursor(TRUE);
            return TRUE;
        }
        // ShowCursor keeps a display counter. Calling it until the counter drops below 0 hides the
        // cursor however many times it was shown.
        while (ShowCursor(FALSE) >= 0) {
        }
        return SUCCEEDED(lpDevice->SetDialogBoxMode(FALSE)) ? TRUE : FALSE;
    }
    if (lpDDCon) {
        if (bOn) {
            if (lpDD == nullptr || FAILED(lpDD->FlipToGDISurface())) return FALSE;
            ShowCursor(TRUE);
            return TRUE;
        }
        while (ShowCursor(FALSE) >= 0) {
        }
    }
    // With neither back-end present there is nothing to switch.
    return TRUE;
}
