// The portfolio dialogs: the list "SPORT", the holding "SEPORT", "Sell Shares", the tariff
// "SCOMM" and the ledger "TRANSACTIONS". They collect input and show what portfolio/ computes.
#pragma once

#include <map>
#include <string>

#include "platform/ui/window.h"

// --- the portfolio list (portfolio pn, commands 1010..1013)
// Stops timer 1, applies the opening count rule, runs "SPORT" on page 1; the timer restarts at
// 100 ms when it closes.
void init_port(ui::Window w);
ui::LParam PORTPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);
// Removes the sold-out holdings of the page shown, values the portfolio and fills every field.
void write_portfolio(ui::Window dlg);
// One command of the list. Returns 1 when handled.
int read_portfolio(ui::Window dlg, int id, ui::Notify code);

// --- the holding (lparam: holding in the low word, portfolio in the high word)
int init_portedit(ui::Window w, int p, int h);
ui::LParam PORTEDITPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);
void write_portedit(ui::Window dlg);
// Reads the fields back into the holding and its share before every command.
void read_portedit(ui::Window dlg);

// --- "Sell Shares": the number to sell, 0 when cancelled
int init_sell(ui::Window w, int number);
ui::LParam SELLPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);
int read_sell(ui::Window dlg);

// --- the commission tariff (command 609 and the holding's "Commission")
void init_commission(ui::Window w);
ui::LParam COMMPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);
void write_commission(ui::Window dlg);
void read_commission(ui::Window dlg);

// --- the ledger (lparam: share in the low word, holding + 256 x portfolio in the high word)
int init_transactions(ui::Window w, int share, int p, int h);
ui::LParam TRANSACTPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp);
void write_transact(ui::Window dlg);
// A row control's command: stores the comment, selects the row. Returns 1 when handled.
int read_transact(ui::Window dlg, int id, ui::Notify code);
// Applies row 0..5 of the dialog to its entry and to the holding.
void RecalcTrans(ui::Window dlg, int p, int h, int row);
// Sets an entry's action from the name chosen in a row's action box.
void SetAction(ui::Window dlg, int control, int entry);

// Texts of a dialog's fields as drawn, so that only the fields the user edited are read back
// (a value shown with two decimals would otherwise be rounded by being read).
class ShownFields {
 public:
  void put(ui::Window dlg, int id, const std::string& text);
  void put_real(ui::Window dlg, int id, double v);
  bool edited(ui::Window dlg, int id) const;
  void clear() { shown_.clear(); }

 private:
  std::map<int, std::string> shown_;
};

// A named pop-up menu whose chart kinds (1001..1005) are greyed while no chart window is built;
// its choice is sent to w.
int chart_popup(ui::Window w, const char* name);

// Hooks the portfolio dialogs into the main window: commands 1010..1013 and 609, the share
// list's mode 302, the templates.
void install_portfolio();
