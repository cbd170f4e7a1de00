// The toolbar of the main window: 13 bitmap buttons in the top band, their places and bitmaps.
//
// The buttons sit right of the sector/group chooser at y = 2; button j starts at
// 24cw + 25j + its group's gap (client pixels), so the pointer watch finds a button from x alone.
// Each shows a bitmap drawn here (normal and pressed), which sets its visible size. A click reaches
// the main window as a click on hwndButton[25 + j]; its dispatch turns it into the command or menu
// of the table below.
#pragma once

#include "platform/ui/window.h"

class QImage;

constexpr int kToolbarButtons = 13;
constexpr int kToolbarBitmapSize = 24;  // pixels, square; the band is 2 < y < 30
constexpr int kToolbarTop = 2;
constexpr int kToolbarPitch = 25;      // pixels from one button to the next within a group
constexpr int kChooserTipString = 16;  // the chooser's tip string
constexpr int kIdChooserTip = 12849;

struct ToolbarButton {
  int id;            // identifier; its bitmaps are resources id + 1000 (normal) and id + 3000 (pressed)
  int gap;           // pixels added between groups
  int tip_string;    // string resource of the tip
  int command;       // the command a click sends, 0 when it opens a menu
  const char* menu;  // the pop-up menu a click opens, or nullptr
};

// The buttons, left to right.
extern const ToolbarButton kToolbar[kToolbarButtons];

// Left edge of button j in client pixels for the character width cw.
int toolbar_x(int j, int cw);
// The button whose range gap + 25j < x - 24cw < gap + 25j + 25 holds (strict on both sides);
// -1 when none.
int toolbar_button_at(int x, int cw);

// The bitmap of button j (0..12), normal or pressed, kToolbarBitmapSize square. A pressed bitmap
// shows the frame sunk and the picture moved one pixel down and right.
QImage toolbar_bitmap(int j, bool pressed);
// The bitmap of a resource number (id + 1000 or id + 3000 of a toolbar button); null otherwise.
QImage toolbar_resource_bitmap(int resource);

// Creates the 13 buttons on the main window into hwndButton[25..37] (cw and ch already measured).
void create_toolbar(ui::Window main);

// Greys each button whose command is greyed in the main window's menu (a menu button when every
// item of its pop-up is), and enables it again when the menu does. Called whenever menu states
// may have changed.
void sync_toolbar_states(ui::Window main);

// Connects the toolbar, the tips, the timer tick, the teletext font and the help to the main window
// (its creation, timer, font and destroy hooks, and the help commands). Call once before it is
// created.
void install_toolbar();
