// The main window's own state: its window handles, character cell and margins.
//
// Plain globals; the run state the subsystems share (pump codes, flags, analysis range) is in
// state/run_state.h, which this header brings in. No Qt here.
#pragma once

#include <cstdint>

#include "platform/ui/window.h"
#include "state/run_state.h"  // the run state the subsystems share

// Character cell of the fixed system font (pixels), measured when the main window is created.
inline int cw = 8;
inline int ch = 16;
// Left and top margins of the work area (client pixels).
inline int worigin = 137;
inline int horigin = 30;
// Pointer position in client pixels, from every mouse move.
inline int gxpos = 0;
inline int gypos = 0;

// Windows. hwndButton: 0-9 page buttons, 10-13 never created, 14-24 teletext controls,
// 25-37 toolbar buttons in toolbar order.
constexpr int kButtons = 38;
constexpr int kPageButtons = 10;
constexpr int kToolbarFirst = 25;
inline ui::Window hwndMain = 0;
inline ui::Window hwndTextWin = 0;  // the text window, id 801
inline ui::Window hwndStatus = 0;   // the status line
inline ui::Window hwndChooser = 0;  // sector/group chooser, id 12849
inline ui::Window hwndButton[kButtons] = {};
inline ui::Window hwndText[kPageButtons] = {};  // page labels

// Control identifiers of the main window.
constexpr int kIdPageButton = 330;
constexpr int kIdChooser = 12849;
constexpr int kIdTextWin = 801;
constexpr int kTimer1 = 1;
constexpr unsigned kTimerPeriodMs = 100;
