// The download dialogs "TELELINE" and "TELELINE2" and the share list view of a download.
//
// The download loop (teletext/download_loop.h) does the work; these procedures run it from the
// window side: the idle pump's commands step it, Cancel ends it, and the loop's window hooks
// (dialog, missing-pages dialog, share list view, timer) are filled here.
#pragma once

#include "platform/ui/window.h"

// The download dialog procedure: InitDialog starts the download, commands 4096 and 7001 step
// it, Cancel (2) and closing abort it.
ui::LParam TELEPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);

// The share list view in mode 202 once it is set up: InitDialog shows the download header and
// the first page; the idle pump's commands go on to the download dialog; closing the view lets
// the download go on without it. The share list module installs it as its mode-202 procedure.
ui::LParam download_list_view_proc(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);

// The adapter library's yield hook: while the library waits for the adapter inside a call made
// by a running download, the windows repaint, timers tick and Cancel or Escape is taken (the
// download carries it out when the call has returned); no download step runs meanwhile.
void adapter_yield(void* unused);

// Registers the dialog templates, fills the loop's window hooks, the main window's download
// hook, the adapter library's yield hook, command 115 (the single-day CSV import) and the
// editing commands 805 and 812 (a box says so when no editor can be started).
void install_download();
