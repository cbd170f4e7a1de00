// Tips: the yellow window naming the toolbar button under the pointer, and the tip strings.
//
// The timer's pointer watch makes one tip a second at most; a tip lives until the pointer leaves
// the button or moves. The tip's text also goes to the status line, which keeps it afterwards.
#pragma once

#include <string>

#include "platform/ui/dc.h"
#include "platform/ui/window.h"

constexpr int kIdTip = 430;
constexpr int kTipChars = 29;  // a tip's text at most

// Pointer-watch state: where the current tip was made (0, 0 when none), its text, its window
// (0 when none) and its font.
inline int oxpos = 0;
inline int oypos = 0;
inline char tip[kTipChars + 1] = {};
inline ui::Window hwndTip = 0;
inline ui::Font hFontTip;

// The program's string resources 3 to 16: the tips of the 13 toolbar buttons and of the chooser.
// Empty for any other number (a tip that cannot be loaded is empty).
std::string tip_string(int n);

// A font of height 10 and width 6, normal weight, variable pitch, the given face. Tips use "Arial".
ui::Font MakeFont(const char* face);

// Writes the text to the status line and makes the tip window: a bordered, disabled child of the
// main window (identifier 430) showing the text in the tip font, as wide as the font's average
// character width times the length plus 5 and 1.5 line heights high, 10 pixels right of and 20
// below the pointer at (x, y) in client pixels (kept inside the client area). 0 on failure.
ui::Window ToolTip(const char* text, int x, int y);
// Destroys a tip window and lets the main window repaint the part it covered. Returns 0.
ui::Window DestroyTip(ui::Window tip_window);
// Destroys the current tip, if any, and forgets it.
void remove_tip();
// The tip window's procedure: draws tip at (1, 2) in the tip font on yellow.
ui::LParam TIPWNDPROC(ui::Window w, ui::Msg msg, ui::WParam wp, ui::LParam lp);
