// The main window's shared state: handles, character cell, the idle-pump code and the window flags.
//
// Plain globals, as the rest of the program keeps its data; the toolbar, the timer tick, the
// download and every long-running dialog read and write them. No Qt here.
#pragma once

#include <cstdint>

#include "platform/ui/window.h"
#include "teletext/download_state.h"  // State, TimCnt, MinState, bDone4 and bIgnore live there

// Command numbers of the idle pump: what the long-running dialog in force wants to receive.
// 0 none; 999 a download was aborted (cleared by the download command).
enum class PumpState : int {
  kNone = 0,
  kAborted = 999,
  kWait = 5001,          // "WAITING" and "WAITESC": loads, saves, CSV, max/min, sort
  kDownload = 6001,      // the download dialog, command 4096
  kDownloadPage = 7001,  // the download dialog, command 7001
  kDownloadWait = 7003,  // waits for 100 quiet ticks, then becomes kWait
  kBuySell = 0x4004,
  kDateDelete1 = 0x7006,
  kDateDelete2 = 0x7007,
  kAverages1 = 0x9001,
  kAverages2 = 0xA001,
  kAverages3 = 0xB001,  // also the buy/sell run
  kAnalysis1 = 0xC001,
  kAnalysis2 = 0xD001,
  kAnalysis3 = 0xE001,
};
// State (teletext/download_state.h) holds the step code of the long operation in force, a
// PumpState value in 16 bits: read it as unsigned (state_code) since the codes reach 0xE001.
inline int state_code() {
  return static_cast<uint16_t>(State);
}
// The command number a dialog receives for one slice of work under kWait and kDownload.
constexpr int kSliceCommand = 4096;

inline int16_t bDial = 0;       // 1 while a modal dialog or menu is open (idle seen; cleared each tick)
inline int16_t bEsc = 0;        // Escape was seen by the yield message; long loops stop on it
inline int16_t page = 1;        // share-list page (30 shares a page, from 1)
inline int16_t bLoading = 0;    // 1 while a daily load is being started
inline int16_t bAuto = 0;       // drop the oldest time point without asking when all 250 are used
inline int16_t bTele400DL = 0;  // 1: time point np is a partial day, np - 1 the latest complete one
inline int16_t bTele = 0;       // the teletext window is on
inline int16_t bStopTele = 0;   // the teletext window was just switched off
inline int16_t bHold = 0;       // the teletext view is held
inline int FirstTime = 0;       // ticks since the teletext window was switched on or off
inline int16_t ttop = 0;        // time-point range analyses and charts start from
inline int16_t tbot = 0;
inline float weight = 1.0f;  // analysis weighting
inline int16_t count = 0;
inline int16_t WinVer = 31;
inline int16_t bRes = 0;  // 1 for a price download, 0 for results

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
inline ui::Window hDlg_Top = 0;                 // the download dialog, when open
inline ui::Window hDlg_WaitESC = 0;             // the cancellable progress dialog, when open
inline ui::Window hDlg_Res = 0;
inline ui::Window hDlg_Tele = 0;

// Control identifiers of the main window.
constexpr int kIdPageButton = 330;
constexpr int kIdChooser = 12849;
constexpr int kIdTextWin = 801;
constexpr int kTimer1 = 1;
constexpr unsigned kTimerPeriodMs = 100;
