// Grabber instances, page requests, the page buffer and the top line.
#include "teletext/front_end.h"

#include <cstdio>
#include <cstring>

#include "state/download_state.h"
#include "state/run_state.h"
#include "store/share_store.h"
#include "teletext/adapter_config.h"

GrabberApi ttx = {};
int (*ttx_link_lost)() = nullptr;
TeletextPage TPage = {};
char TopLine[kTopLineSize] = {};
char OldTl[kTopLineSize] = {};
TtxHandle hGrab[4] = {};
TtxHandle hGrabTop = 0;
int16_t CurrentGrab[2] = {};
int16_t NoAerialCnt = 0;

namespace {

bool bound() {
  return ttx.OPENTTXGRABBER != nullptr;
}

void close_handle(TtxHandle& h) {
  if (h != 0 && bound()) ttx.CLOSETTXGRABBER(h);
  h = 0;
}

// Opens the four instances; a 0 first handle closes the others again.
TtxHandle open_set() {
  for (TtxHandle& h : hGrab) h = bound() ? ttx.OPENTTXGRABBER() : 0;
  if (hGrab[0] == 0) fini_teletext();
  return hGrab[0];
}

// Trailing spaces of a share name go; the first character always stays.
void trim_name(char* name) {
  size_t n = strnlen(name, kNameSize - 1);
  while (n > 1 && name[n - 1] == ' ') name[--n] = '\0';
}

}  // namespace

bool bind_grabber(const GrabberApi& api) {
  if (!api.OPENTTXGRABBER || !api.SETPAGENO || !api.PAGEREADY || !api.READHEADER || !api.READPAGE ||
      !api.READSUBCODE || !api.READTXCRC || !api.READFASTLINKS || !api.CLOSETTXGRABBER) {
    ttx = {};
    return false;
  }
  ttx = api;
  return true;
}

void unbind_grabber() {
  ttx = {};
  ttx_link_lost = nullptr;
}

bool adapter_lost() {
  return bound() && ttx_link_lost != nullptr && ttx_link_lost() != 0;
}

TtxHandle init_teletext() {
  bDone4 = 0;
  // A set left open (a download that ended without closing it) would keep its requests, which
  // the library serves first and copies to new instances asking for the same page.
  fini_teletext();
  if (!CheckInf()) return 0;
  if (open_set() == 0) return 0;
  TopLine[0] = TopLine[1] = TopLine[2] = ' ';
  CurrentGrab[0] = CurrentGrab[1] = 0;
  if (d2 != nullptr)
    for (int s = 0; s < fullns && s < kSlots; ++s)
      if (d2->shareName[s][0] != '\0') trim_name(d2->shareName[s]);
  return hGrab[0];
}

TtxHandle reopen_teletext() {
  fini_teletext();
  return open_set();
}

void fini_teletext(int /*unused*/) {
  for (TtxHandle& h : hGrab) close_handle(h);
}

void Close3Channs() {
  for (int i = 1; i < 4; ++i) close_handle(hGrab[i]);
}

void close_slot(int slot) {
  if (slot < 0 || slot >= 4 || hGrab[slot] == 0) return;
  const bool top = hGrab[slot] == hGrabTop;
  close_handle(hGrab[slot]);
  if (top) hGrabTop = top_line_handle();
}

bool open_slot(int slot) {
  if (slot < 0 || slot >= 4) return false;
  if (hGrab[slot] == 0 && bound()) hGrab[slot] = ttx.OPENTTXGRABBER();
  if (hGrabTop == 0) hGrabTop = hGrab[slot];
  return hGrab[slot] != 0;
}

TtxHandle top_line_handle() {
  for (TtxHandle h : hGrab)
    if (h != 0) return h;
  return 0;
}

void req_telepage(TtxHandle handle, int channel, int page, int subpage) {
  if (bound()) ttx.SETPAGENO(handle, channel, page, subpage, kRequestPriority);
  char text[80];
  if (subpage == -1)
    std::snprintf(text, sizeof text, "Request for Channel %d Page %d Any Sub Page", channel, page);
  else
    std::snprintf(text, sizeof text, "Request for Channel %d Page %d Sub Page %d", channel, page, subpage);
  if (hDlg_Top != 0)
    tt_set_text(hDlg_Top, 3002, text);
  else
    tt_write_status(text);
  if (bound()) ttx.PAGEREADY(handle);
}

uint16_t GetPage(TtxHandle handle) {
  if (teletext_hooks.busy_mouse) teletext_hooks.busy_mouse();
  if (!bound()) return 0;
  return ttx.READPAGE(handle, TPage.text);
}

int process_tl(DialogHandle dialog) {
  TopLine[0] = TopLine[1] = ' ';
  int answer = bound() ? ttx.READHEADER(top_line_handle(), reinterpret_cast<uint8_t*>(TopLine + 2)) : 0;
  TopLine[40] = '\0';
  // The header comes as broadcast, with its odd parity bit: bit 7 is not part of the character.
  // Control codes (also a parity-marked 0) and the block character 0x7F show as spaces.
  for (int i = 2; i < 40; ++i) {
    const int c = TopLine[i] & 0x7F;
    TopLine[i] = static_cast<char>(c < 0x20 || c == 0x7F ? ' ' : c);
  }
  clean_line(TopLine);
  disp_topline(dialog, TopLine);
  if (std::strcmp(TopLine, OldTl) == 0)
    ++NoAerialCnt;
  else
    NoAerialCnt = 0;
  std::memcpy(OldTl, TopLine, sizeof OldTl);
  return answer;
}

void clean_line(char* text) {
  for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p)
    if (*p < 0x20 || *p >= 0x80) *p = ' ';
}

void disp_topline(DialogHandle dialog, const char* text) {
  char shown[kRowChars + 1];
  std::snprintf(shown, sizeof shown, "%s", text);
  tt_set_text(dialog, 3001, shown);
}
