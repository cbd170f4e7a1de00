// The sector names dialog (command 402), the share group dialog (command 403) and the
// "Teletext400" group's refresh after a download.
#pragma once

#include "platform/ui/window.h"

// "SECTOREDIT": the 60 sector names, renamed one at a time; OK stores them and refreshes the
// main chooser, keeping its selection.
ui::LParam SECEDITPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);
// "SECTGROUP": groups added, removed, renamed and given members. The dialog holds its current
// group by index (list 804 keeps the groups' order, so entry k is group k); the members shown in
// list 803 are saved when another group is chosen, added or deleted, and by OK.
ui::LParam SECGROUPPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);

// Refreshes the group "Teletext400" from the prices at np, and the view when it shows that group.
void refresh_teletext400_group();

// Registers the dialogs and the commands 402 and 403.
void install_sector_dialogs();
