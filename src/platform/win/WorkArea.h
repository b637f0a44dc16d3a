// The usable area of the desktop (the screen less panels and docks), in screen pixels.
//
// SystemParametersInfoA(SPI_GETWORKAREA) answers it: the area set by SetWorkArea, else the
// usable area of the display the host opened, else the whole desktop of the system facts. Main
// thread (the display is asked on it).
#pragma once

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

// Where the outer corner of a captioned dialog window with a client area of clientWidth x
// clientHeight pixels goes so that the display shows it centred over the main window as it shows
// that (GetShownWindowRect; over the work area while no main window is shown). Where the display
// frames the program's windows, frame on frame: the dialog gets the frame the main window has,
// its corner at the outer corner. Where it draws no frame, the dialog's picture, its caption drawn
// in it, lies in the middle of the outer rectangle. Kept on the work area: its right and bottom
// edges first, so that one larger than the area keeps its top-left corner (and its caption) on
// it. For the program's boxes and file choosers, which belong to the main window. Main thread.
POINT CentredOverMainWindow(int clientWidth, int clientHeight);
// Where a box of width x height goes centred over base, within the area (the same rule).
POINT CentredOver(const RECT& base, int width, int height, const RECT& area);
