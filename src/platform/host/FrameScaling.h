// Where the game's picture goes inside the window: the aspect is kept; full screen prefers
// whole-number scales, so that pixels stay square and sharp, and a window follows its size.
#pragma once

// A rectangle in window pixels.
struct HostRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const HostRect&) const = default;
};

// How a picture is fitted into its area.
enum class FrameFit {
    // The largest whole-number scale (1, 2, 3 ...) that fits, the rest black bars: full screen.
    WholeSteps,
    // The largest size with the picture's aspect that fits: a window the user sizes.
    AnySize,
};

// The destination of a frameW x frameH picture in a windowW x windowH area, centred, fitted as
// `fit` says; when even scale 1 does not fit, the largest size with the picture's aspect that
// fits (rounded down) either way. All-zero when any size is <= 0. Called by the SDL host for every
// present.
HostRect ScaledRect(int windowW, int windowH, int frameW, int frameH, FrameFit fit);

// Whether the picture fills dest by a whole number of pixels across and down for each of its own
// (each pixel a square block, which needs no smoothing).
bool IsWholeStep(const HostRect& dest, int frameW, int frameH);
