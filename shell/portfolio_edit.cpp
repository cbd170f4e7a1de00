// The holding dialog "SEPORT": the share, the purchase, what a sale would bring and the profit,
// and the "Sell Shares" dialog it opens.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "portfolio/commission.h"
#include "portfolio/holdings.h"
#include "shell/dialog_helpers.h"
#include "shell/extensions.h"
#include "shell/portfolio_dialogs.h"
#include "shell/print_report.h"
#include "shell/resources/portfolio_dialogs.h"
#include "shell/share_edit.h"
#include "shell/timer_tick.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"
#include "store/time_points.h"

namespace {

// Edits one holding together with its share and works out what selling it would bring.
// init_portedit packs the holding and the portfolio into the lparam, and PORTEDITPROC unpacks them
// into g, the state that the functions here share. Its commands first store the typed fields with
// read_portedit, then act; those that can alter a figure end in write_portedit, which calculates
// and draws again. g.shown links the two, holding each text as drawn so that only edited fields
// are stored. "Sell Shares" is a dialog of its own that returns just a number.
struct EditState {
  int p = 0, h = 0;
  int to_sell = 0;  // the number to sell, the number held until the user types another
  ShownFields shown;
};
EditState g;

// Looked up anew on each call; -1 means that the holding has no valid share, and callers test for
// it before they index the share arrays.
int share_of() {
  return holding_share_valid(g.p, g.h) ? d->holdShare[g.p][g.h] : -1;
}
float latest_of(int share) {
  return share >= 0 ? latest_known_price(share) : 0.0f;
}
// The time point whose date is date, -1 when none.
int time_point_of(DayNumber date) {
  // Date 0 is turned away here, so it can't match a time point.
  if (!np_in_range() || store_is_empty() || date == 0) return -1;
  for (int t = 0; t <= np; ++t)
    if (d->dates[t] == date) return t;
  return -1;
}

// The sector a typed name names: an exact name first (letter case ignored), then the first
// name it begins (three letters at least); -1 when none.
int sector_named(const std::string& text) {
  // The exact pass has to cover the whole table before any beginning is tried: with "Banks Retail"
  // listed above "Banks", typing "Banks" must still find the second.
  for (int s = 0; s < kSectors; ++s) {
    const std::string name(sectors[s], strnlen(sectors[s], kSectorNameSize));
    if (name.size() == text.size() && strncasecmp(name.c_str(), text.c_str(), name.size()) == 0) return s;
  }
  for (int s = 0; s < kSectors; ++s)
    if (scomp(text.c_str(), sectors[s]) == 0) return s;
  return -1;
}

// A snapshot of what the dialog may change, to tell whether it changed anything.
struct Snapshot {
  int16_t qty;
  uint16_t date;
  float price, buy_comm, sell_comm, dividend, taken;
  uint8_t auto_comm;
  int16_t sector;
  float max, min, pe, yield;
  bool operator==(const Snapshot& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};
Snapshot snapshot() {
  Snapshot s{};
  s.qty = d->holdQty[g.p][g.h];
  s.date = d->holdBuyDate[g.p][g.h];
  s.price = d->holdBuyPrice[g.p][g.h];
  s.buy_comm = d->holdBuyComm[g.p][g.h];
  s.sell_comm = d->holdSellComm[g.p][g.h];
  s.dividend = d->holdDividend[g.p][g.h];
  s.taken = d->holdTaken[g.p][g.h];
  s.auto_comm = d->holdAutoComm[g.p][g.h];
  const int share = share_of();
  // Without a valid share these fields keep the zeros of s{}, so two such snapshots agree on them.
  if (share >= 0) {
    s.sector = d->sector[share];
    s.max = d->maxPrice[share];
    s.min = d->minPrice[share];
    s.pe = d->peRatio[share];
    s.yield = d->yieldPct[share];
  }
  return s;
}

void date_bar(ui::Window dlg, ui::ScrollCode code, int thumb) {
  if (code == ui::ScrollCode::EndScroll || code == ui::ScrollCode::ThumbTrack) return;
  if (!np_in_range() || store_is_empty()) return;
  // Typed fields are stored before the move, because the redraw at the end replaces their texts.
  read_portedit(dlg);
  const Snapshot before = snapshot();
  // The bar starts from the first time point not earlier than the purchase: with dates 10, 20 and
  // 30 and a purchase on 15, t is 1. A purchase later than all of them gives np.
  int t = 0;
  while (t < np && d->dates[t] < d->holdBuyDate[g.p][g.h]) ++t;
  int value = t;
  lastpage = -1;
  scroll(code, ui::item(dlg, seport::kDateBar), thumb, 0, np, 1, &value);
  d->holdBuyDate[g.p][g.h] = d->dates[value];
  const int share = share_of();
  // The purchase price follows the date only where the share has a price for that day; otherwise
  // the old one stays.
  if (share >= 0 && get_prices(share, value) > 0.0f) d->holdBuyPrice[g.p][g.h] = get_prices(share, value);
  // This test comes before write_portedit, which takes its own starting snapshot and so would not
  // notice a change made here.
  if (!(snapshot() == before)) data_changed = 1;
  write_portedit(dlg);
}

void sell(ui::Window dlg) {
  const int n = init_sell(dlg, g.to_sell);
  // A cancelled dialog and a number below 1 both arrive here as 0.
  if (n < 1) return;
  const int share = share_of();
  const float latest = latest_of(share);
  // With automatic commission the sale pays the commission of the number actually sold.
  const float charges = d->holdAutoComm[g.p][g.h] ? comcalc(n * latest / 100.0f) : d->holdSellComm[g.p][g.h];
  float realised = 0;
  if (sell_holding(g.p, g.h, n, latest, charges, &realised) == SaleResult::kTooMany) {
    alert("You cannot sell more shares than you have got!");
    return;
  }
  // What is left becomes the new number to sell, and write_portedit uses it for the next
  // projection.
  g.to_sell = d->holdQty[g.p][g.h];
  write_portedit(dlg);
  // write_portedit has just put the profit of selling the remainder in this field; the profit
  // realised by the sale replaces it until the next redraw.
  g.shown.put_real(dlg, seport::kProfit, realised);
}

void graph(ui::Window dlg) {
  const int kind = chart_popup(dlg, "sgrafch");
  const int share = share_of();
  if (kind >= 1001 && kind <= 1005 && shell_hooks.init_graph && share >= 0)
    shell_hooks.init_graph(dlg, kind, share);
}

void restop_timer() {
  StopTim();  // dialogs opened from here restart it when they close; the list keeps it stopped
}

}  // namespace

// Besides drawing, this stores the automatic commissions in the holding, which is why it compares
// snapshots and may set data_changed. Texts go through g.shown, so a field set in another way
// would look edited to read_portedit.
void write_portedit(ui::Window dlg) {
  g.shown.clear();
  const int p = g.p, h = g.h;
  const int share = share_of();
  const Snapshot before = snapshot();
  // Only the name is drawn. The other fields would now count as edited, but read_portedit stops at
  // the same test before it looks at them.
  if (share < 0) {
    g.shown.put(dlg, seport::kName, "No data");
    return;
  }
  g.shown.put(dlg, seport::kName,
              std::string(d2->shareName[share], strnlen(d2->shareName[share], kNameSize)));
  const int sector = d->sector[share];
  const std::string sector_text =
      sector >= 0 && sector < kSectors
          ? std::string(sectors[sector], strnlen(sectors[sector], kSectorNameSize))
          : "";
  // A sector number outside the table selects nothing and shows an empty text; as long as that
  // text is not edited, the stored number stays.
  ui::list_select(ui::item(dlg, seport::kSector), sector >= 0 && sector < kSectors ? sector : -1);
  g.shown.put(dlg, seport::kSector, sector_text);
  g.shown.put_real(dlg, seport::kMax, d->maxPrice[share]);
  g.shown.put_real(dlg, seport::kMin, d->minPrice[share]);
  g.shown.put_real(dlg, seport::kPE, d->peRatio[share]);
  g.shown.put_real(dlg, seport::kYield, d->yieldPct[share]);

  const int qty = d->holdQty[p][h];
  const float bought = d->holdBuyPrice[p][h];
  const bool automatic = d->holdAutoComm[p][h] != 0;
  g.shown.put(dlg, seport::kDateBought, date_field_text(d->holdBuyDate[p][h]));
  g.shown.put_real(dlg, seport::kPriceBought, bought);
  g.shown.put(dlg, seport::kNumber, std::to_string(qty));
  ui::set_check(ui::item(dlg, seport::kAutoOn), automatic);
  ui::set_check(ui::item(dlg, seport::kAutoOff), !automatic);
  if (automatic) {
    // The purchase charge follows number and price only while holdTaken is zero: 500 shares at 120
    // pence give comcalc(600). Later it keeps its value, until the number held drops to zero.
    if (d->holdTaken[p][h] == 0.0f) d->holdBuyComm[p][h] = comcalc(qty * bought / 100.0f);
    if (qty == 0) d->holdBuyComm[p][h] = 0;
  }
  const float buy_comm = d->holdBuyComm[p][h];
  g.shown.put_real(dlg, seport::kBuyComm, buy_comm);
  g.shown.put_real(dlg, seport::kTotalCost, qty * bought / 100.0f + buy_comm);

  const float latest = latest_of(share);
  g.shown.put(dlg, seport::kSaleDate, date_field_text(np_in_range() ? d->dates[np] : 0));
  g.shown.put_real(dlg, seport::kSalePrice, latest);
  g.shown.put(dlg, seport::kToSell, std::to_string(g.to_sell));
  // The sale charge is worked out on the number to sell, not on the number held.
  if (automatic) d->holdSellComm[p][h] = qty == 0 ? 0.0f : comcalc(g.to_sell * latest / 100.0f);
  const float sell_comm = d->holdSellComm[p][h];
  g.shown.put_real(dlg, seport::kSellComm, sell_comm);
  g.shown.put_real(dlg, seport::kDividend, d->holdDividend[p][h]);
  // Prices are in pence and charges in pounds: 500 shares at 150 with a commission of 12 and a
  // dividend of 5 bring 750 - 12 + 5 = 743.
  const float received = g.to_sell * latest / 100.0f - sell_comm + d->holdDividend[p][h];
  g.shown.put_real(dlg, seport::kReceived, received);

  // Carrying on, with a purchase at 120 and a commission of 10, the profit is 743 - 600 - 10 =
  // 133.
  const float total = received - g.to_sell * bought / 100.0f - buy_comm;
  const int days = days_held(p, h);
  // With no shares, days or price there is no rate to work out, and 0 is shown. Calc_CAR gets the
  // profit in pence, here 13300; its result is shown times 100, so 0.085 reads 8.5.
  const float car =
      qty == 0 || days == 0 || bought == 0.0f ? 0.0f : Calc_CAR(qty, bought, total * 100.0f, days);
  g.shown.put_real(dlg, seport::kProfit, total);
  g.shown.put_real(dlg, seport::kCar, car * 100.0);
  g.shown.put_real(dlg, seport::kTaken, d->holdTaken[p][h]);
  if (!(snapshot() == before)) data_changed = 1;
}

void read_portedit(ui::Window dlg) {
  const int share = share_of();
  if (share < 0) return;
  const int p = g.p, h = g.h;
  const Snapshot before = snapshot();
  // The button is read each time, whereas a text field counts only when edited.
  d->holdAutoComm[p][h] = ui::is_checked(ui::item(dlg, seport::kAutoOn)) ? 1 : 0;
  auto real = [&](int id, float* target) {
    if (g.shown.edited(dlg, id)) *target = FNval(dlg, id);
  };
  real(seport::kMax, &d->maxPrice[share]);
  real(seport::kMin, &d->minPrice[share]);
  real(seport::kPE, &d->peRatio[share]);
  real(seport::kYield, &d->yieldPct[share]);
  if (g.shown.edited(dlg, seport::kSector)) {
    const int s = sector_named(ui::get_item_text(dlg, seport::kSector));
    // An unknown name leaves the sector alone, and the next redraw brings the old name back.
    if (s >= 0) d->sector[share] = static_cast<int16_t>(s);
  }
  // A date bought that is a time point's date takes that day's price.
  bool priced = false;
  if (g.shown.edited(dlg, seport::kDateBought)) {
    const DayNumber date = FNdate(dlg, seport::kDateBought);
    d->holdBuyDate[p][h] = date;
    const int t = time_point_of(date);
    if (t >= 0 && get_prices(share, t) > 0.0f) {
      d->holdBuyPrice[p][h] = get_prices(share, t);
      priced = true;
    }
  }
  // A price found for the new date wins over one typed in the same pass; a typed price counts only
  // when none was found.
  if (!priced) real(seport::kPriceBought, &d->holdBuyPrice[p][h]);
  if (g.shown.edited(dlg, seport::kNumber)) d->holdQty[p][h] = share_count(FNival(dlg, seport::kNumber));
  real(seport::kBuyComm, &d->holdBuyComm[p][h]);
  // The number to sell lives in g, not in the store, and is no part of the snapshot.
  if (g.shown.edited(dlg, seport::kToSell)) g.to_sell = FNival(dlg, seport::kToSell);
  // With automatic commission on, the next write_portedit replaces a figure typed here; it lasts
  // only with automatic off.
  real(seport::kSellComm, &d->holdSellComm[p][h]);
  real(seport::kDividend, &d->holdDividend[p][h]);
  if (!(snapshot() == before)) data_changed = 1;
}

ui::LParam PORTEDITPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp) {
  switch (msg) {
    case ui::Msg::InitDialog: {
      // g outlives the dialog, so what the last holding left in it is dropped first.
      g = EditState();
      // The low word is the holding and the high word the portfolio: holding 5 of portfolio 2
      // arrives as 5 and 2.
      g.h = static_cast<int>(ui::low_word(static_cast<std::uintptr_t>(lp)));
      g.p = static_cast<int>(ui::high_word(static_cast<std::uintptr_t>(lp)));
      g.to_sell = d->holdQty[g.p][g.h];
      const ui::Window sector = ui::item(dlg, seport::kSector);
      // The list is filled before write_portedit selects an entry in it.
      for (int s = 0; s < kSectors; ++s)
        ui::list_add(sector, std::string(sectors[s], strnlen(sectors[s], kSectorNameSize)));
      if (shell_hooks.init_graph == nullptr) DisableControl(dlg, seport::kGraph);
      write_portedit(dlg);
      return 1;
    }
    case ui::Msg::Command: {
      const int id = ui::command_id(wp);
      switch (id) {
        case seport::kOk:
          read_portedit(dlg);
          ui::end_dialog(dlg, 1);
          return 1;
        case seport::kTransactions:
          read_portedit(dlg);
          if (share_of() >= 0) init_transactions(dlg, share_of(), g.p, g.h);
          // Work in the ledger can change the number held, so the number to sell starts again from
          // it.
          g.to_sell = d->holdQty[g.p][g.h];
          write_portedit(dlg);
          return 1;
        case seport::kSell:
          read_portedit(dlg);
          sell(dlg);
          return 1;
        case seport::kCommission:
          read_portedit(dlg);
          init_commission(dlg);
          // The tariff may have changed; the redraw calculates the automatic charges again.
          write_portedit(dlg);
          return 1;
        case seport::kListEdit:
          read_portedit(dlg);
          if (share_of() >= 0) init_edit(dlg, share_of(), 400);
          restop_timer();
          write_portedit(dlg);
          return 1;
        case seport::kGraph:
          read_portedit(dlg);
          graph(dlg);
          return 1;
        case seport::kReCalc:
          read_portedit(dlg);
          write_portedit(dlg);
          return 1;
        case seport::kPrint:
          // Shown again first, so that the printed totals follow the fields just typed.
          read_portedit(dlg);
          write_portedit(dlg);
          doprint(dlg, kHoldingReport);
          return 1;
        default:
          return 0;
      }
    }
    case ui::Msg::HScroll:
    case ui::Msg::VScroll:
      if (static_cast<ui::Window>(lp) == ui::item(dlg, seport::kDateBar))
        date_bar(dlg, static_cast<ui::ScrollCode>(ui::low_word(wp)), static_cast<int>(ui::high_word(wp)));
      return 1;
    case ui::Msg::Close:
      // Closing doesn't read the fields, so text typed since the last command is dropped; what
      // earlier commands stored stays.
      ui::end_dialog(dlg, 2);
      return 1;
    default:
      return 0;
  }
}

int init_portedit(ui::Window w, int p, int h) {
  // PORTEDITPROC indexes the store with both numbers unchecked, so they are tested here.
  if (d == nullptr || p < 0 || p >= kPortfolios || h < 0 || h >= kHoldings) return 0;
  const ui::LParam r = ui::dialog_box("SEPORT", w, PORTEDITPROC, ui::make_lparam(h, p));
  // The result is 1 after OK, 2 when closed and 0 when the dialog did not run.
  return r < 0 ? 0 : static_cast<int>(r);
}

namespace {
// Carries the suggested number from init_sell to SELLPROC, since the dialog is opened with an
// lparam of 0.
int g_sell_default = 0;
}

int read_sell(ui::Window dlg) {
  return FNival(dlg, ssell::kNumber);
}

ui::LParam SELLPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam) {
  switch (msg) {
    case ui::Msg::InitDialog:
      pputi(dlg, ssell::kNumber, g_sell_default);
      return 1;
    case ui::Msg::Command:
      if (ui::command_id(wp) == ssell::kOk) {
        const int n = read_sell(dlg);
        // There is no upper limit here: sell_holding reports a number greater than the one held,
        // and sell shows the message.
        ui::end_dialog(dlg, n > 0 ? n : 0);
        return 1;
      }
      if (ui::command_id(wp) == ssell::kCancel) {
        ui::end_dialog(dlg, 0);
        return 1;
      }
      return 0;
    case ui::Msg::Close:
      ui::end_dialog(dlg, 0);
      return 1;
    default:
      return 0;
  }
}

int init_sell(ui::Window w, int number) {
  g_sell_default = number;
  const ui::LParam r = ui::dialog_box("SSELL", w, SELLPROC, 0);
  return r < 0 ? 0 : static_cast<int>(r);
}
