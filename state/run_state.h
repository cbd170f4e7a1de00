// The program's run state that every subsystem reads: the idle-pump step code, the Escape and
// dialog flags, the analysis range and the dialogs a long operation reports to.
//
// Plain globals, as the rest of the program keeps its data; the shell's main window owns them,
// the download, the analyses, the charts and the long-running dialogs read and write them. No Qt.
#pragma once

#include <cstdint>

#include "state/download_state.h"  // State, TimCnt, MinState, bDone4 and bIgnore live there

// A dialog or window of the platform layer (the same number as ui::Window); 0 = none.
using DialogHandle = std::uint32_t;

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
// State (state/download_state.h) holds the step code of the long operation in force, a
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

// Dialogs of the long operations, when open (0 = none).
inline DialogHandle hDlg_Top = 0;      // the download dialog
inline DialogHandle hDlg_WaitESC = 0;  // the cancellable progress dialog
inline DialogHandle hDlg_Res = 0;      // the results view of a results download
inline DialogHandle hDlg_Tele = 0;     // the share list view of a download
