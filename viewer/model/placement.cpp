/*
 * Computes the main window's start-up and default rectangles from the work area and the screen
 * size. On a screen wider than 1.4:1 the rectangle is narrowed to 4:3 of its height, and centring
 * shifts it by half the spare screen width.
 */
#include "placement.h"

#include <cstdint>

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const std::int64_t product = std::int64_t(number) * numerator;
    std::int64_t quotient = product / denominator;
    std::int64_t remainder = product % denominator;
    if (remainder < 0)
        remainder = -remainder;
    const std::int64_t divisor = denominator < 0 ? -std::int64_t(denominator) : denominator;
    // Rounds half away from zero: 7 x 1 / 2 leaves remainder 1, and 2 >= 2, so 3 becomes 4; -7 / 2
    // gives -4.
    if (2 * remainder >= divisor)
        quotient += ((product < 0) != (denominator < 0)) ? -1 : 1;
    if (quotient > 2147483647 || quotient < -2147483647)
        return -1;
    return int(quotient);
}

namespace {

// The ratio is held in single precision; exactly 1.4 does not narrow the window.
bool isWideScreen(int screenWidth, int screenHeight)
{
    if (screenHeight <= 0)
        return false;
    const float ratio = float(screenWidth) / float(screenHeight);
    return double(ratio) > 1.4;
}

WinRect narrowed(WinRect r, int screenWidth, int screenHeight)
{
    if (isWideScreen(screenWidth, screenHeight))
        r.Right = r.Left + MulDiv(r.Bottom - r.Top, 4, 3);
    return r;
}

WinRect centred(WinRect r, int screenWidth)
{
    // Integer division truncates: (1920 - 1387) / 2 = 266, which gives Left 266 and Right 1653.
    const int shift = (screenWidth - r.width()) / 2;
    r.Left += shift;
    r.Right += shift;
    return r;
}

} // namespace

std::optional<WinRect> FitToWorkArea(const std::optional<WinRect> &workArea, int screenWidth,
                                      int screenHeight)
{
    if (!workArea)
        return std::nullopt;
    if (!isWideScreen(screenWidth, screenHeight))
        return *workArea;
    return centred(narrowed(*workArea, screenWidth, screenHeight), screenWidth);
}

WinRect GetDefaultBounds(const std::optional<WinRect> &workArea, int screenWidth,
                         int screenHeight)
{
    const WinRect r = workArea ? narrowed(*workArea, screenWidth, screenHeight)
                               : WinRect{0, 0, 1024, 768};
    return centred(r, screenWidth);
}
