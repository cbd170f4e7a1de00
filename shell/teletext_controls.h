// The main window's teletext controls: command 811 turns the main window into a live teletext
// viewer (the view at the top of the work area, a column of controls beside it), and the
// controls pick the channel and page, copy the page, record pages ("Browse"), switch between
// live reception and the review of recorded pages ("On Air" / "Off Air"), freeze the
// display ("Hold") and hide concealed text ("Conceal" / "Reveal").
//
// The controls are hwndButton[14..24]: "Ch1" to "Ch6", "Get Page", "Copy", "Browse", "Off Air",
// "Hold"; beside them the page-number box and, while Off Air, the review bar. What the view shows
// and how pages are fetched, recorded and reviewed is teletext/ (tele_window.h, review.h).
#pragma once

#include "platform/ui/window.h"

constexpr int kTeleFirstButton = 14;
constexpr int kTeleGetPage = 20;  // also the page-number box's identifier
constexpr int kTeleCopy = 21;
constexpr int kTeleBrowse = 22;  // also the review bar's identifier
constexpr int kTeleOffAir = 23;
constexpr int kTeleHold = 24;
constexpr int kTeleReveal = 25;  // the "Conceal" / "Reveal" button under Hold (not in hwndButton)

inline ui::Window hWndInput = 0;   // the page-number box
inline ui::Window hWndScroll = 0;  // the review bar, while Off Air
inline ui::Window hWndReveal = 0;  // "Conceal" while concealed text shows, "Reveal" while it is hidden

// Registers command 811 and fills the main window's hooks for the controls.
void install_teletext_window();
// Command 811: switches the teletext window on or off.
void tele_window_command(ui::Window main);
// A click on hwndButton[k], k from 14 to 24.
void tele_button(ui::Window main, int k);
// Creates the controls from button number first (14), and destroys them (with the review bar
// when Off Air, leaving bOnAir 1).
void CreateExtraButtons(ui::Window main, int first);
void DestroyExtraButtons();
// The review bar, while Off Air.
void CreateReview(ui::Window main);
void DestroyReview();
// Toggles the hold; the Hold button then reads "No Hold" while holding.
void DoHold();
// The number in the page-number box (0 when it holds none).
int page_box_number();
// Hides concealed text (quiz answers) as a television does, or shows it again; the page shown is
// drawn again.
void toggle_reveal();
// The lowest client pixel row of the view and its controls: the text window starts below it.
int tele_area_bottom();
