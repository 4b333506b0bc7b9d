#pragma once

// What the RTF reader and writer agree on: the bounds the reader keeps and the writer
// stays within, the unit they convert with, and the characters RTF text cannot carry.

namespace Rtf {

// Bounds that keep hostile input from taking unbounded time or memory.
constexpr int MaxGroupDepth = 200;       // deeper groups are skipped with their content
constexpr int MaxTableColumns = 64;      // a table wider than this is split into tables
constexpr int MaxTableCells = 100000;    // rows * columns of one table
constexpr int MaxTwips = 31680 * 4;      // 88 inches: longer distances are cut to this
constexpr int MinCellTwips = 15;         // the narrowest table column

constexpr double TwipsPerPixel = 15.0; // 1440 twips per inch, 96 pixels per inch

// Pictures: the largest width or height shown, in pixels and as a goal size in twips, and
// the scales (percent) a picture is read and written with.
constexpr int MaxDisplayPixels = 20000;
constexpr int MaxPictureTwips = MaxDisplayPixels * int(TwipsPerPixel);
constexpr int MinPictureScale = 1;
constexpr int MaxPictureScale = 10000;

// Font sizes in half points: the range kept and the size of text without one.
constexpr int MinHalfPoints = 2;
constexpr int MaxHalfPoints = 3276;
constexpr int DefaultHalfPoints = 24;

// Characters that RTF text cannot carry: control characters other than the tab, and
// those QTextDocument uses for its own structure (paragraph and frame marks, the
// picture placeholder). The writer leaves them out and the reader drops them, so that
// what is read writes back the same.
constexpr bool isUnwritable(char16_t ch)
{
    return (ch < 0x20 && ch != u'\t') || ch == 0x2029 || ch == 0xFFFC || ch == 0xFDD0 || ch == 0xFDD1;
}

} // namespace Rtf
