#pragma once

#include <optional>

// Window placement of the main window: pure functions over screen and work-area sizes,
// so that the rules can be checked without a screen.

// A rectangle as the window system gives it: right and bottom exclusive.
struct WinRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int width() const { return Right - Left; }
    int height() const { return Bottom - Top; }
    friend bool operator==(const WinRect &, const WinRect &) = default;
};

// number * numerator / denominator with a 64-bit intermediate, rounded half away from
// zero; -1 when the denominator is 0 or the result does not fit in 32 bits.
int MulDiv(int number, int numerator, int denominator);

// Start-up placement without a stored position. Gives the window bounds, or nothing when
// the work area is unknown: the window is then maximised. On a screen wider than 1.4:1
// the window is a 4:3 rectangle as tall as the work area, centred horizontally.
std::optional<WinRect> FitToWorkArea(const std::optional<WinRect> &workArea, int screenWidth,
                                      int screenHeight);

// The rectangle stored as the window position while the window is maximised: the work area
// (narrowed to 4:3 as above) or 1024 x 768 without one, always centred horizontally.
WinRect GetDefaultBounds(const std::optional<WinRect> &workArea, int screenWidth,
                         int screenHeight);
