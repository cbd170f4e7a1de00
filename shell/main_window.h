// The main window: its children and layout, its window procedure, the chooser, the page buttons
// and the Ctrl+letter jump.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/window.h"

// The yield message: long loops send it to the main window to let waiting messages through;
// Escape seen meanwhile sets bEsc.
constexpr ui::Msg kYieldMessage = ui::Msg::User;

// The main window's procedure.
ui::LParam MAINWNDPROC(ui::Window w, ui::Msg msg, ui::WParam wp, ui::LParam lp);
// Registers the menus and the dialog templates. Nonzero on success.
int InitApplication();
// Creates the main window (title "Quotix") with its children and the text window, shows it and
// runs sh_init. Returns sh_init's result, 0 when the window cannot be created.
int InitInstance(bool show);
// Places the text window and the status line for the current client size.
void layout_main_window();

// The page labels from the display order (ten labels, "None" past the last page).
void do_names();
// Fills the chooser: "All", the 60 sectors, the separator, the groups; selects findSelection.
void fill_chooser();
// The chooser's group entries after group g was added, renamed or removed (entry 62 + g); the
// selection stays on findSelection. When the removed group was the one shown (selection_before),
// the view returns to "All"; a view of a later group keeps its shares under the group's new index.
void chooser_group_added(int g);
void chooser_group_renamed(int g);
void chooser_group_removed(int g, int selection_before);
// The chooser's list closed: filter by the selected entry; an empty result says
// "No Shares in this Group" and returns to "All".
void chooser_closed();
// Selects "All" and the full display order (commands that work on the whole list call it first).
void ResetGrp();
// A chooser text selected as the chooser does it (the "DefGroup=" option).
void select_chooser_text(const std::string& text);
// The sub-page menu of page button k (0..9).
void popup_subpage(ui::Window w, int k);
// A character typed anywhere in the main window: Ctrl+letter jumps into the share list.
// Returns false (the character still goes to its control).
bool KeyBoardProc(int c, std::uint32_t flags);
// The yield: delivers what is waiting; Escape sets bEsc, says "Action Cancelled" and closes the
// cancellable progress dialog.
void yield_to_messages();
