// The program's menu templates: the main menu "EditFileMenu" and the named pop-up menus.
#pragma once

// Registers "EditFileMenu", "scport", "scanal", "scype", "alarmchoice", "subpage", "schoice",
// "sgrafch" and "sectch" with the window layer. Call once before the main window is created.
void register_menus();
