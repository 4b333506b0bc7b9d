#pragma once

class QWidget;

// For timing a program's start from outside (bench/): when the environment variable
// QUARRIX_EXIT_AT_FIRST_PAINT is set to 1, the process ends with status 0 as soon as the
// window has been painted for the first time, without tearing anything down. Otherwise
// nothing happens.
namespace FirstPaintExit {

inline constexpr char Variable[] = "QUARRIX_EXIT_AT_FIRST_PAINT";

void armIfAsked(QWidget *window);

} // namespace FirstPaintExit
