// What follows a price download that ended normally, once pcheck and the averages have run.
#pragma once

#include "platform/ui/window.h"

// The steps in their order: the buy/sell update, the alarms, the market indicators after a
// Teletext 2000 load (MinState 1 or 2), the "Teletext400" group after a load of the Teletext 400
// pages (MinState 0 or 2).
void download_follow_up(ui::Window main);

void follow_up_buy_sell(ui::Window main);
void follow_up_alarms(ui::Window main);
void follow_up_indicators(ui::Window main);
void follow_up_teletext400_group(ui::Window main);
