// The program's side of the adapter library: its nine calls, the grabber instances of a
// download, page requests, the page buffer and the broadcast header line.
//
// The library is bound through a table of its nine exports (ttx). The program binds the table
// to the library it links (bind_grabber(ttxgrab_exports())): the dynamic linker resolves the
// exports by name, the library stays a separate shared object any program may link, and the
// program cannot start without it. Tests bind the same table to the library's static build or
// to a scripted fake. Until bound, every call answers 0 and does nothing.
#pragma once

#include <cstdint>

#include "teletext/teletext_hooks.h"
#include "ttxgrab/ttxgrab.h"

// The library's exports used by the program (ordinals 1 to 9).
struct GrabberApi {
  TtxHandle (*OPENTTXGRABBER)();
  void (*SETPAGENO)(TtxHandle, int channel, int page, int wanted_subcode, int priority);
  int (*PAGEREADY)(TtxHandle);
  int (*READHEADER)(TtxHandle, uint8_t* buffer);
  uint16_t (*READPAGE)(TtxHandle, uint8_t* buffer);
  int (*READSUBCODE)(TtxHandle);
  uint16_t (*READTXCRC)(TtxHandle);
  void (*READFASTLINKS)(TtxHandle, int16_t links[4]);
  void (*CLOSETTXGRABBER)(TtxHandle);
};

// The exports of whichever adapter library the executable links (the shared library for the
// program, its static build in tests).
inline GrabberApi ttxgrab_exports() {
  return {&::OPENTTXGRABBER, &::SETPAGENO, &::PAGEREADY,     &::READHEADER,     &::READPAGE,
          &::READSUBCODE,    &::READTXCRC, &::READFASTLINKS, &::CLOSETTXGRABBER};
}

// Binds the table; false (table unbound) when any of the nine is missing.
bool bind_grabber(const GrabberApi& api);
// The library's report that the adapter's line failed during a transfer (ttxgrab_link_lost);
// null when the bound library cannot tell, and the line then never counts as lost.
extern int (*ttx_link_lost)();
// True when the bound library reports the adapter's line lost.
bool adapter_lost();
// Unbinds (every call then answers 0).
void unbind_grabber();
extern GrabberApi ttx;

constexpr int kPageBytes = 1000;  // rows 0..24 of 40 bytes
constexpr int kRowChars = 40;
constexpr int kPageRows = 25;
constexpr int kTopLineSize = 50;
constexpr int kRequestPriority = 10;

// The captured page: rows 0..24 exactly as the library delivers them (row 0 the header).
struct TeletextPage {
  uint8_t text[kPageBytes];
};
extern TeletextPage TPage;

// The header line shown to the user: bytes 0-1 spaces, 2-39 from the library, 40 the end.
extern char TopLine[kTopLineSize];
extern char OldTl[kTopLineSize];  // the previous top line

extern TtxHandle hGrab[4];      // one instance per acquisition slot; slot 0 also serves the top line
extern TtxHandle hGrabTop;      // header reads outside a download and the teletext window
extern int16_t CurrentGrab[2];  // slots filled while forming a group; channel of the last refresh
extern int16_t NoAerialCnt;     // consecutive header refreshes that brought nothing new
// hDlg_Top, the download dialog while it is open (else 0), is the shell's (shell/shell_state.h).
// nAdapt, the adapter kind from "Adapter=", lives with the configuration (shell/read_ini.h).

// Opens a set of four instances: clears bDone4, checks the adapter configuration (CheckInf),
// opens the instances, blanks the top line's first bytes, clears CurrentGrab and removes
// trailing spaces from the names of the slots in use. The first handle, or 0 when the
// configuration or the adapter is missing (no instance is then left open).
TtxHandle init_teletext();
// Closes and opens the four instances again within a download (group start, restart); bDone4
// and the names are left alone. The first handle, 0 when it could not be opened.
TtxHandle reopen_teletext();
// Closes the four instances of hGrab (the argument is not used).
void fini_teletext(int unused = 0);
// Closes instances 1 to 3 of hGrab.
void Close3Channs();
// Closes the instance of one slot (its page is complete): the adapter stops capturing that
// page until the next group opens a new set.
void close_slot(int slot);
// Opens a new instance for a slot that has none (after close_slot); true when it has one.
bool open_slot(int slot);
// The instance the top line is read from: slot 0's, or while slot 0 is closed the first slot
// still open (0 when none is).
TtxHandle top_line_handle();
// Asks for a page (sub-page -1 = any) and shows the request in the download dialog's control
// 3002, or in the status line when no download dialog is open.
void req_telepage(TtxHandle handle, int channel, int page, int subpage);
// Reads the captured page into TPage (busy cursor); the check word the library computed.
uint16_t GetPage(TtxHandle handle);
// Refreshes the top line from slot 0 (top_line_handle) and shows it in control 3001 of the dialog; counts a
// refresh that brought no change in NoAerialCnt. Returns the library's answer (1 = header read).
int process_tl(DialogHandle dialog);
// Turns every byte below 0x20 or from 0x80 up into a space, up to the end of the text.
void clean_line(char* text);
// Shows the first 40 characters of text in control 3001 of the dialog.
void disp_topline(DialogHandle dialog, const char* text);
