// Command 811 and the teletext controls beside the view.
#include "shell/teletext_controls.h"

#include <algorithm>
#include <string>

#include "platform/sys/file_util.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "shell/commands.h"
#include "shell/dialog_helpers.h"
#include "shell/extensions.h"
#include "shell/main_window.h"
#include "shell/shell_state.h"
#include "shell/timer_tick.h"
#include "teletext/adapter_config.h"
#include "teletext/browse.h"
#include "teletext/download_loop.h"
#include "teletext/recording_file.h"
#include "teletext/review.h"
#include "teletext/tele_state.h"
#include "teletext/tele_window.h"
#include "teletext/teletext_view.h"

namespace {

// Switches the teletext view in the main window on and off and acts on the clicks of its control
// column. install_teletext_window puts these functions into the command table and the hooks;
// button clicks then come in through tele_button, which drops them while bTele is 0. Channel and
// page changes store TeleChans and TelePag, globals shared with the teletext modules, before
// passing them to req_telepage. Controls exist only while the view is on, so code that updates one
// tests its handle first.
constexpr int kReviewBarX = 467;
constexpr int kReviewBarW = 10;

ui::Window button(int id) {
  return hwndButton[id];
}

void caption(int id, const char* text) {
  if (ui::is_window(button(id))) ui::set_text(button(id), text);
}

void show_page_number(int page) {
  if (ui::is_window(hWndInput)) ui::set_text(hWndInput, std::to_string(page));
}

// DoHold is a toggle, so it may be called only while the hold is on; otherwise this would start
// one.
void release_hold() {
  if (bHold) DoHold();
}

// The page in the box when it is one a user can ask for; otherwise the box shows TelePag again.
int box_page() {
  const int n = page_box_number();
  if (valid_page(n)) return n;
  show_page_number(TelePag);
  return TelePag;
}

void get_page() {
  reopen_tele_grabber();
  TelePag = static_cast<int16_t>(box_page());
  review_restart();
  req_telepage(hGrabTop, TeleChans, TelePag, -1);
  release_hold();
}

// k counts from 1. The box is first reset to TelePag, which drops a number typed but not yet
// fetched.
void channel(int k) {
  reopen_tele_grabber();
  show_page_number(TelePag);
  TeleChans = static_cast<int16_t>(k);
  if (browsing()) {
    DestroyBrowse();
    CreateBrowse(box_page());
  }
  // Page 100 is only an intermediate request: get_page below takes the number from the box again.
  // With 230 written there at the start, Ch3 asks for 100 and then for 230 on channel 3.
  TelePag = 100;
  LastSearchPage = 0;
  review_restart();
  req_telepage(hGrabTop, TeleChans, TelePag, -1);
  release_hold();
  get_page();
}

void browse() {
  if (!bOnAir) {
    alert("Must be On Air to browse");
    return;
  }
  if (bTdem) {
    alert("Choose Off Air\nYou need a teletext card for this option");
    return;
  }
  const std::string name = recording_name(TeleChans);
  // Asked only when recording is about to start, not when it stops. Answering No keeps the file
  // and recording still starts.
  if (!bBrowsing && platform::file_exists(name) &&
      q_alert("Browse File already exists for this channel\nDo you want to delete it?"))
    platform::remove_file(name);
  bBrowsing = bBrowsing ? 0 : 1;
  reopen_tele_grabber();
  // Both branches start from the page in the box, but stopping then moves TelePag to 100 while
  // MinPag keeps the box's page.
  MinPag = TelePag = static_cast<int16_t>(box_page());
  if (bBrowsing) {
    CreateBrowse(TelePag);
    caption(kTeleBrowse, "No Browse");
  } else {
    DestroyBrowse();
    caption(kTeleBrowse, "Browse");
    TelePag = 100;
  }
  req_telepage(hGrabTop, TeleChans, TelePag, -1);
  show_page_number(TelePag);
}

// Toggles between live reception and review. The caption names the state the next click leads to,
// not the present one.
void off_air(ui::Window main) {
  bOnAir = bOnAir ? 0 : 1;
  if (bOnAir) {
    caption(kTeleOffAir, "Off Air");
    DestroyReview();
  } else {
    caption(kTeleOffAir, "On Air");
    // Without an adapter there is no way back to live reception.
    if (!bTeleOK && ui::is_window(button(kTeleOffAir))) ui::enable_window(button(kTeleOffAir), false);
    CreateReview(main);
    review_restart();
    release_hold();
    ContDisp(main);
  }
  // Either direction ends with the hold on; the release before ContDisp lasts only for that call.
  if (!bHold) DoHold();
}

void place_review_bar(int max, int value) {
  if (!ui::is_window(hWndScroll)) return;
  ui::set_scroll_range(hWndScroll, 0, max);
  ui::set_scroll_pos(hWndScroll, value);
}

void switch_on(ui::Window main) {
  bTeleOK = CheckInf() ? 1 : 0;
  if (!bTeleOK) bTdem = 1;
  bTele = 1;
  ui::check_menu_item(main, cmd(Cmd::TeletextWindow), true);
  NoAerialCnt = 0;
  // On failure the flag and the menu mark set above are taken back, so the next command 811 tries
  // to switch on again.
  if (!CreateTeleWin(main)) {
    bTele = 0;
    ui::check_menu_item(main, cmd(Cmd::TeletextWindow), false);
    return;
  }
  // Cleared first so that a nonzero handle after the reopen shows that the adapter answered.
  hGrabTop = 0;
  reopen_tele_grabber();
  if (bTeleOK && hGrabTop == 0) {
    bTeleOK = 0;  // the configuration is there, the adapter does not answer
    bTdem = 1;
  } else if (bTeleOK) {
    bTdem = 0;
  }
  TopLine[0] = TopLine[1] = TopLine[2] = ' ';
  bReveal = 1;
  TeleChans = 1;
  TelePag = 100;
  LastSearchPage = 0;
  review_restart();
  req_telepage(hGrabTop, TeleChans, TelePag, -1);
  CreateExtraButtons(main, kTeleFirstButton);
  show_page_number(TelePag);
  FirstTime = 0;
  layout_main_window();
  // Must come after CreateExtraButtons, because off_air changes the caption of the Off Air button
  // and may disable it. It also relies on bOnAir being 1, as DestroyExtraButtons leaves it, since
  // it toggles the flag.
  if (bTdem) off_air(main);
  ui::show_window(main, true);
}

void switch_off(ui::Window main) {
  bTele = 0;
  bStopTele = 1;
  FirstTime = 0;
  // Set directly rather than through DoHold: the button is about to go, and the next one is
  // created reading "Hold", which matches 0.
  bHold = 0;
  ui::check_menu_item(main, cmd(Cmd::TeletextWindow), false);
  DestroyExtraButtons();
  if (hGrabTop != 0 && ttx.CLOSETTXGRABBER) ttx.CLOSETTXGRABBER(hGrabTop);
  hGrabTop = 0;
  DestroyBrowse();
  bBrowsing = 0;
  DestroyTele();
  layout_main_window();
  ui::show_window(main, true);
}

}  // namespace

int page_box_number() {
  if (!ui::is_window(hWndInput)) return 0;
  // atoi stops at the first character that is not a digit, so "230x" gives 230 and an empty box
  // gives 0.
  return std::atoi(ui::get_text(hWndInput).c_str());
}

void DoHold() {
  bHold = bHold ? 0 : 1;
  caption(kTeleHold, bHold ? "No Hold" : "Hold");
}

// The button number serves as both control identifier and index into hwndButton. Only the channel
// buttons follow first; the others have fixed numbers from 20, so first has to be 14 for
// tele_button to map the clicks correctly.
void CreateExtraButtons(ui::Window main, int first) {
  const int x = kTeleViewX + kTeleViewW;
  // With ch = 16 a control is 28 pixels high; rows in a column are two cells (32 pixels) apart,
  // which leaves a gap of 4.
  const int h = 7 * ch / 4;
  for (int j = 0; j < kChannels; ++j) {
    const std::string text = "Ch" + std::to_string(j + 1);
    hwndButton[first + j] = ui::create_control(main, ui::ControlKind::PushButton, first + j, text,
                                               {x + 3 * cw, kTeleViewY + (2 * j + 1) * ch, 6 * cw, h});
  }
  hWndInput = ui::create_control(main, ui::ControlKind::Edit, kTeleGetPage, "",
                                 {x + 11 * cw, kTeleViewY + ch, 6 * cw, h});
  const struct {
    int id;
    const char* text;
    int row;
  } column[] = {{kTeleGetPage, "Get Page", 3},
                {kTeleCopy, "Copy", 5},
                {kTeleBrowse, "Browse", 7},
                {kTeleOffAir, "Off Air", 9},
                {kTeleHold, "Hold", 11}};
  for (const auto& b : column)
    hwndButton[b.id] = ui::create_control(main, ui::ControlKind::PushButton, b.id, b.text,
                                          {x + 11 * cw, kTeleViewY + b.row * ch, 10 * cw, h});
  // Kept out of hwndButton because its number, 25, is the slot of the first toolbar button there.
  hWndReveal =
      ui::create_control(main, ui::ControlKind::PushButton, kTeleReveal, bReveal ? "Conceal" : "Reveal",
                         {x + 11 * cw, kTeleViewY + 13 * ch, 10 * cw, h});
}

int tele_area_bottom() {
  // The second term is the lower edge of the Reveal button, 236 pixels below the view's top when
  // ch = 16. It has to follow the row and height used in CreateExtraButtons.
  return std::max(kTeleViewY + kTeleViewH, kTeleViewY + 13 * ch + 7 * ch / 4);
}

void toggle_reveal() {
  bReveal = bReveal ? 0 : 1;
  if (ui::is_window(hWndReveal)) ui::set_text(hWndReveal, bReveal ? "Conceal" : "Reveal");
  if (bTele) draw_tele_page();
}

void DestroyExtraButtons() {
  for (int k = kTeleFirstButton; k <= kTeleHold; ++k) {
    if (ui::is_window(hwndButton[k])) ui::destroy_window(hwndButton[k]);
    hwndButton[k] = 0;
  }
  if (ui::is_window(hWndInput)) ui::destroy_window(hWndInput);
  hWndInput = 0;
  if (ui::is_window(hWndReveal)) ui::destroy_window(hWndReveal);
  hWndReveal = 0;
  // The review bar is removed while bOnAir still tells that it exists; the flag is reset
  // afterwards for the next switch-on.
  if (!bOnAir) DestroyReview();
  bOnAir = 1;
}

void CreateReview(ui::Window main) {
  if (ui::is_window(hWndScroll)) return;
  hWndScroll = ui::create_control(main, ui::ControlKind::VScrollBar, kTeleBrowse, "",
                                  {kReviewBarX, kTeleViewY, kReviewBarW, kTeleViewH});
  // The range stays empty until place_review_bar sets a real one.
  ui::set_scroll_range(hWndScroll, 0, 0);
}

void DestroyReview() {
  if (ui::is_window(hWndScroll)) ui::destroy_window(hWndScroll);
  hWndScroll = 0;
}

void tele_window_command(ui::Window main) {
  if (bTele) {
    switch_off(main);
  } else {
    switch_on(main);
  }
}

void tele_button(ui::Window main, int k) {
  if (!bTele) return;
  if (k >= kTeleFirstButton && k < kTeleFirstButton + kChannels) {
    // Buttons count from 14 and channels from 1, so button 16 selects channel 3.
    channel(k - kTeleFirstButton + 1);
    return;
  }
  switch (k) {
    case kTeleGetPage:
      get_page();
      break;
    case kTeleCopy:
      PaintTelePage();
      ui::enable_menu_item(main, cmd(Cmd::Paste), true);
      break;
    case kTeleBrowse:
      browse();
      break;
    case kTeleOffAir:
      off_air(main);
      break;
    case kTeleHold:
      DoHold();
      break;
    default:
      break;
  }
}

void install_teletext_window() {
  register_command(cmd(Cmd::TeletextWindow), tele_window_command);
  register_command(kTeleReveal, [](ui::Window) { toggle_reveal(); });
  shell_hooks.teletext_button = tele_button;
  shell_hooks.do_hold = [](ui::Window) { DoHold(); };
  shell_hooks.double_click = [](ui::Window, int x, int y) {
    // A double click anywhere releases the hold, even outside the view; only one strictly inside
    // the view's edges is passed on, in coordinates relative to the view.
    if (bHold) DoHold();
    if (bTele && kTeleViewX < x && x < kTeleViewX + kTeleViewW && kTeleViewY < y &&
        y < kTeleViewY + kTeleViewH)
      TeleDoubleClick(x - kTeleViewX, y - kTeleViewY);
  };
  shell_hooks.review_scroll = [](ui::Window, ui::Window bar, int code, int pos) {
    // While On Air hWndScroll is 0, so without the first test a null bar would compare equal and
    // scroll the review.
    if (bar != 0 && bar == hWndScroll) ScrollReview(code, pos);
  };
  tick_tele_refresh = ContDisp;
  tele_window_hooks.do_hold = DoHold;
  tele_window_hooks.show_page_number = show_page_number;
  tele_window_hooks.place_review_bar = place_review_bar;
}
