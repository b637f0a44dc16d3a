/*
 * Computes the centred destination rectangle of the picture, either a whole-number multiple of it
 * or the largest aspect-keeping size.
 */
#include "platform/host/FrameScaling.h"

#include <algorithm>
#include <cstdint>

HostRect ScaledRect(int windowW, int windowH, int frameW, int frameH, FrameFit fit)
{
    if (windowW <= 0 || windowH <= 0 || frameW <= 0 || frameH <= 0) {
        return {};
    }
    int w = 0;
    int h = 0;
    // Example: window 1920x1080, frame 640x480 gives min(3, 2) = 2, so 1280x960 at (320, 60).
    const int scale = std::min(windowW / frameW, windowH / frameH);
    if (scale >= 1 && fit == FrameFit::WholeSteps) {
        w = frameW * scale;
        h = frameH * scale;
    } else if (std::int64_t{windowW} * frameH <= std::int64_t{windowH} * frameW) {
        // The width limits: full width, height by the aspect.
        w = windowW;
        h = static_cast<int>(std::int64_t{windowW} * frameH / frameW);
    } else {
        h = windowH;
        w = static_cast<int>(std::int64_t{windowH} * frameW / frameH);
    }
    return {(windowW - w) / 2, (windowH - h) / 2, w, h};
}

bool IsWholeStep(const HostRect& dest, int frameW, int frameH)
{
    // Both factors must be whole and equal, so a picture stretched more one way is not a whole
    // step.
    return frameW > 0 && frameH > 0 && dest.w >= frameW && dest.h >= frameH && dest.w % frameW == 0 &&
           dest.h % frameH == 0 && dest.w / frameW == dest.h / frameH;
}
