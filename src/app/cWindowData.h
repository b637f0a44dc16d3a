// cWindowData: "user_data\Window.dat", the placement of the main window in window mode, saved
// when the window closes and applied at the next start.
//
// Stored form (every version): raw x, y, nWidth, nHeight, bMaximized; no strings.
//
// The file is the user's and the desktop may have changed since it was written (a smaller screen,
// a monitor gone): reading brings the window's top-left corner back so far that its title bar is
// on the screen, and placing the window then brings it wholly onto the screen where it would not
// show whole (the host knows the frame the display draws). The size and the maximised flag are
// taken as stored.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/cDataRecord.h"

class cWindowData : public cDataRecord {
public:
    std::int32_t x = 0;           // screen x of the window's outer top-left corner
    std::int32_t y = 0;           // screen y of that corner
    std::int32_t nWidth = 0;      // client width in pixels (0: not known)
    std::int32_t nHeight = 0;     // client height in pixels (0: not known)
    std::int32_t bMaximized = 0;  // 1 when the window was maximised

    // Registers for nDataVersion with the defaults above.
    cWindowData();
    cWindowData(const cWindowData&) = default;
    cWindowData& operator=(const cWindowData&) = default;

    // The same five members for every version.
    void RegisterMembers(int nVersion) override;
    // The base Load, then KeepCornerOnScreen.
    int Load(FILE* fp) override;

    // Pixels of the title bar's width that stay on the screen.
    static constexpr int kTitleGrip = 100;

    // Clamps the corner so that the title bar stays on the screen: x to 0..SM_CXFULLSCREEN (the
    // work area's width) less kTitleGrip, y to 0..SM_CYFULLSCREEN (the work area's height less a
    // caption) less the frame above the caption. Where the display draws no frame around the main
    // window (GetShownWindowRect: its client area alone), the lower limits are the frame's left and
    // top sides below 0, so that the client area can reach the screen's corner. Main thread.
    void KeepCornerOnScreen();
};

// The main window's placement record (main thread).
extern cWindowData WindowData;
