// The usable area of the desktop (the screen less panels and docks), in screen pixels.
//
// SystemParametersInfoA(SPI_GETWORKAREA) answers it: the area set by SetWorkArea, else the
// usable area of the display the host opened, else the whole desktop of the system facts. Main
// thread (the display is asked on it).
#pragma once

#include <optional>

#include "platform/hostapi/Host.h"
#include "platform/win/WinTypes.h"

constexpr UINT SPI_GETWORKAREA = 0x0030;

// Only SPI_GETWORKAREA is known: fills *(RECT*)pvParam and returns TRUE; FALSE otherwise.
BOOL SystemParametersInfoA(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni);

// A fixed work area (tests, or a host that knows better). An empty rectangle goes back to asking
// the display.
void SetWorkArea(const RECT& area);

// The outer size of a dialog window around a client area of clientWidth x clientHeight pixels:
// the dialog frame on every side (SM_CXDLGFRAME, SM_CYDLGFRAME), and the caption (SM_CYCAPTION)
// above when bCaption.
SIZE DialogOuterSize(int clientWidth, int clientHeight, bool bCaption);

// What the display shows of the window, in screen coordinates: for the main window shown full
// screen (Host::ShowsFullScreen), the whole screen; else for the main window, the frame the
// display draws around it (a window manager's, its corner at the outer corner), or its client
// area alone where the display draws none (an X display without a window manager, where the frame
// the metrics count is counted but not drawn); the outer rectangle for other windows, for a
// window without a frame, and where the display cannot tell. Centring a window centres this.
// Main thread for the main window (the display is asked).
BOOL GetShownWindowRect(HWND hWnd, RECT* lpRect);

// The frame the display draws around a new dialog window of the program.
struct DialogFrame {
    // Drawn by the display, whose title bar then shows the caption; else no frame is drawn and
    // the dialog draws its caption in its own picture.
    bool bDrawn = false;
    FrameSides sides;  // pixels on each side, the title bar in top; all zero when not drawn
};

// The one answer for the frame a new dialog window gets, for its size and its place alike: what
// the display says it will draw around that window (announced: a window manager's estimate, all
// zero where the display draws no frame; none when it does not say), else the frame the display
// drew around the main window (Host::DrawnFrame, none where it draws none), else the frame the
// metrics count (SM_CXDLGFRAME, SM_CYDLGFRAME and SM_CYCAPTION). Main thread.
DialogFrame NewDialogFrame(const std::optional<FrameSides>& announced);

// Where the outer corner of a captioned dialog window with a client area of clientWidth x
// clientHeight pixels goes so that the display shows it centred over the main window as it shows
// that (GetShownWindowRect; over the work area while no main window is shown). Where the display
// frames the dialog (frame.bDrawn), what it shows is the client area in that frame, whose corner
// is the outer corner. Where it draws none, the dialog's picture, its caption drawn in it, lies in
// the middle of the outer rectangle the metrics count. Kept on the work area: its right and bottom
// edges first, so that one larger than the area keeps its top-left corner (and its caption) on
// it. For the program's boxes and file choosers, which belong to the main window. Main thread.
POINT CentredOverMainWindow(int clientWidth, int clientHeight, const DialogFrame& frame);
// Where a box of width x height goes centred over base, within the area (the same rule).
POINT CentredOver(const RECT& base, int width, int height, const RECT& area);
