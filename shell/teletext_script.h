// The teletext window's lines for automation scripts (docs/automation.md), outside dialog blocks:
//   page-box TEXT             types TEXT into the page-number box
//   dblclick X Y              a left double-click at (X, Y) of the main window's client area,
//                             delivered to whatever window is there, as the pointer would
//   hold-on PAGE[/SUB] MS     runs the program until the view shows PAGE (a live page of sub-code
//                             SUB, as written on screen), then holds it; fails after MS ms
//   wait-recorded N MS        runs the program until the channel's recording holds N pages
//   review-scroll ACTION [POS]  moves the review bar (line-up, line-down, page-up, page-down,
//                             top, bottom, thumb POS, track POS)
//   save-page FILE            writes the 1000 bytes of the page shown (TPage)
//   save-view FILE            writes the view as PNG, pixel for pixel
//   clipboard-text FILE       writes the clipboard's text (UTF-8)
//   clipboard-data NAME FILE  writes the clipboard's data in the registered format NAME
//   expect-page-box TEXT      the page-number box reads TEXT
#pragma once

// Registers the lines above with the script runner (from register_script_lines).
void register_teletext_script_lines();
