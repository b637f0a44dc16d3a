// cWindowData: "user_data\Window.dat", the placement of the main window in window mode, saved
// when the window closes and applied at the next start.
//
// Stored form (every version): raw x, y, nWidth, nHeight, bMaximized; no strings.
//
// The file is the user's and the desktop may have changed since it was written (a smaller screen,
// a monitor gone): reading brings the window's top-left corner back onto the usable area of the
// desktop, far enough inside that the corner of the title bar can still be seen and reached. The
// size and the maximised flag are taken as stored.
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
    // The base Load, then KeepCornerOnWorkArea.
    int Load(FILE* fp) override;

    // Clamps the corner to the desktop's usable area (SPI_GETWORKAREA): x to the area's left edge
    // up to its right edge less a caption's height (SM_CYCAPTION), y to its top edge up to its
    // bottom edge less the same, so that a square of the title bar stays on the area.
    void KeepCornerOnWorkArea();
};

// The main window's placement record (main thread).
extern cWindowData WindowData;
