// Layouts of the portfolio dialogs, in dialog units.
#include "shell/resources/portfolio_dialogs.h"

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace {

using ui::ControlKind;
using ui::ControlTemplate;

// Lays out the five portfolio dialogs and registers them. Each function makes its own Builder,
// whose helpers append the common kinds of control with matching heights, and adds the rarer kinds
// straight to the list. The positions are worked out from row counts and heights or written as
// fixed units, and at the end the list is moved into the template, after which the Builder must
// not be used. Values, limits and reactions to buttons are not dealt with here; the control ids
// are the link to the code that does so.
struct Builder {
  std::vector<ControlTemplate> c;
  // Places the text 2 units below the given y, so a label and a box called with the same y line
  // up. The id is always -1; a text to be changed later has to be added directly, as the row
  // markers of the ledger are.
  void label(const char* text, int x, int y, int w, std::uint32_t style = 0) {
    c.emplace_back(ControlKind::StaticText, -1, text, ui::Rect{x, y + 2, w, 10}, style);
  }
  // Right-aligned by default, for numbers. Passing a style replaces that default instead of adding
  // to it, so dates and the comment pass 0, and the balance has to name kRight again beside
  // kReadOnly.
  void edit(int id, int x, int y, int w, std::uint32_t style = ui::kRight) {
    c.emplace_back(ControlKind::Edit, id, "", ui::Rect{x, y, w, 12}, style);
  }
  // For values the program displays and the user cannot type over.
  void shown(int id, int x, int y, int w) {
    c.emplace_back(ControlKind::ShadedText, id, "", ui::Rect{x, y, w, 12}, ui::kRight);
  }
  void button(int id, const char* text, int x, int y, int w = 50, std::uint32_t style = 0) {
    c.emplace_back(ControlKind::PushButton, id, text, ui::Rect{x, y, w, 14}, style);
  }
};

ui::DialogTemplate portfolio_list() {
  Builder b;
  b.label("Portfolio", 6, 6, 34);
  b.shown(sport::kNumber, 42, 6, 16);
  b.c.emplace_back(ControlKind::HScrollBar, sport::kPortfolioBar, "", ui::Rect{60, 7, 30, 10});
  b.label("Date", 100, 6, 20);
  b.shown(sport::kDate, 122, 6, 48);
  b.label("Page", 180, 6, 20);
  b.shown(sport::kPageNo, 202, 6, 16);
  constexpr int kTop = 24, kRowH = 13;
  b.label("Share", 6, kTop - 2, 70);
  b.label("Sell Value £", 80, kTop - 2, 54, ui::kRight);
  b.label("Profit £", 138, kTop - 2, 54, ui::kRight);
  b.label("CAR %", 196, kTop - 2, 44, ui::kRight);
  // The ids of a line are base + i, so the ranges limit kLines: profits start at 138 and CAR at
  // 153, which leaves room for 15 lines. A sixteenth profit would take the id of the first CAR
  // box.
  for (int i = 0; i < sport::kLines; ++i) {
    const int y = kTop + 10 + i * kRowH;
    b.button(sport::kName0 + i, "", 6, y, 72);
    b.shown(sport::kValue0 + i, 80, y, 54);
    b.shown(sport::kProfit0 + i, 138, y, 54);
    b.shown(sport::kCar0 + i, 196, y, 44);
  }
  // One unit less than the rows' total, 14 * 13 - 1 = 181, so the bar ends at 215, level with the
  // last line's value boxes.
  const int bar_h = sport::kLines * kRowH - 1;
  b.c.emplace_back(ControlKind::VScrollBar, sport::kPageBar, "", ui::Rect{244, kTop + 10, 10, bar_h});
  int y = kTop + 10 + bar_h + 8;
  const struct {
    const char* text;
    int id;
  } totals[] = {{"Profit this page", sport::kThisPage},    {"Profit all pages", sport::kAllPages},
                {"From Previous sales", sport::kPrevious}, {"Total Profit to Date", sport::kTotal},
                {"Total Invested", sport::kInvested},      {"Value at latest prices", sport::kPortfolioValue},
                {"Average Overall CAR", sport::kAvgCar}};
  // The right column's labels are the longer ones ("Value at latest prices").
  for (int i = 0; i < 7; ++i) {
    // Even entries go left and odd ones right, two to a row. Entry 3 gets x = 134 and y + 14, with
    // its box at 222; entry 6 stands alone on the left of the fourth row.
    const int right = i % 2, x = 6 + right * 128, ty = y + (i / 2) * 14, w = right ? 86 : 72;
    b.label(totals[i].text, x, ty, w);
    b.shown(totals[i].id, x + w + 2, ty, 50);
  }
  // Seven totals fill four rows of 14, the last one half empty. An eighth would still fit; a ninth
  // needs this 4 raised, or it would run into the buttons.
  y += 4 * 14 + 4;
  b.c.emplace_back(ControlKind::DefaultButton, sport::kOk, "OK", ui::Rect{6, y, 50, 14});
  // Starts greyed out, so it stays unusable until some code enables it.
  b.button(sport::kPrint, "Print", 62, y, 50, ui::kDisabledCtl);
  b.button(sport::kExport, "Export QIF...", 118, y, 60);
  return ui::DialogTemplate("SPORT", "Portfolio List", 276, y + 20, std::move(b.c));
}

ui::DialogTemplate portfolio_edit() {
  Builder b;
  b.label("Share", 6, 6, 40);
  b.shown(seport::kName, 48, 6, 70);
  b.label("Sector", 126, 6, 30);
  // The 120 units of height leave room for the opened list, not for the closed box.
  b.c.emplace_back(ControlKind::DropDownCombo, seport::kSector, "", ui::Rect{158, 6, 110, 120});
  const struct {
    const char* text;
    int id;
  } share[] = {
      {"Max", seport::kMax}, {"Min", seport::kMin}, {"PE Ratio", seport::kPE}, {"Yield %", seport::kYield}};
  // Four label and box pairs in steps of 66: the last label starts at 204 and its box at 238,
  // ending at 268 within the width of 276.
  for (int i = 0; i < 4; ++i) {
    const int x = 6 + i * 66;
    b.label(share[i].text, x, 22, 34);
    b.edit(share[i].id, x + 34, 22, 30);
  }
  b.c.emplace_back(ControlKind::GroupBox, -1, "Purchase", ui::Rect{4, 38, 132, 108});
  b.label("Date Bought", 8, 50, 56);
  b.edit(seport::kDateBought, 66, 50, 46, 0);
  b.c.emplace_back(ControlKind::HScrollBar, seport::kDateBar, "", ui::Rect{114, 51, 18, 10});
  b.label("Price Bought (p)", 8, 64, 56);
  b.edit(seport::kPriceBought, 66, 64, 46);
  b.label("Number", 8, 78, 56);
  b.edit(seport::kNumber, 66, 78, 46);
  b.label("Automatic", 8, 92, 56);
  // kGroup on ON starts the radio group and OFF, without it, belongs to the same one, so the two
  // exclude each other. A control put between them must not carry the flag.
  b.c.emplace_back(ControlKind::RadioButton, seport::kAutoOn, "ON", ui::Rect{68, 92, 28, 12}, ui::kGroup);
  b.c.emplace_back(ControlKind::RadioButton, seport::kAutoOff, "OFF", ui::Rect{98, 92, 30, 12});
  b.label("Commission £", 8, 106, 56);
  b.edit(seport::kBuyComm, 66, 106, 46);
  b.label("Total Cost £", 8, 120, 56);
  b.shown(seport::kTotalCost, 66, 120, 46);
  b.c.emplace_back(ControlKind::GroupBox, -1, "If Sold", ui::Rect{140, 38, 132, 108});
  const struct {
    const char* text;
    int id;
    bool editable;
  } sold[] = {{"Sale Date", seport::kSaleDate, false},   {"Price Sold (p)", seport::kSalePrice, false},
              {"Number to Sell", seport::kToSell, true}, {"Commission £", seport::kSellComm, true},
              {"Dividends £", seport::kDividend, true},  {"Total Received £", seport::kReceived, false}};
  // Six rows from y = 50 in steps of 14 keep level with the purchase fields on the left. The last
  // box ends at 132, inside the group box that ends at 146.
  for (int i = 0; i < 6; ++i) {
    const int y = 50 + i * 14;
    b.label(sold[i].text, 144, y, 70);
    if (sold[i].editable) {
      b.edit(sold[i].id, 216, y, 52);
    } else {
      b.shown(sold[i].id, 216, y, 52);
    }
  }
  b.c.emplace_back(ControlKind::GroupBox, -1, "Profit", ui::Rect{4, 148, 268, 26});
  b.label("Total £", 8, 158, 30);
  b.shown(seport::kProfit, 40, 158, 50);
  b.label("CAR %", 96, 158, 26);
  b.shown(seport::kCar, 124, 158, 50);
  b.label("Taken £", 180, 158, 30);
  b.shown(seport::kTaken, 212, 158, 56);
  const int y = 180;
  b.c.emplace_back(ControlKind::DefaultButton, seport::kOk, "OK", ui::Rect{6, y, 40, 14});
  b.button(seport::kTransactions, "Transactions", 50, y, 54);
  b.button(seport::kSell, "Sell", 108, y, 36);
  b.button(seport::kCommission, "Commission", 148, y, 50);
  b.button(seport::kReCalc, "Re-calc", 202, y, 36);
  b.button(seport::kListEdit, "List/Edit", 6, y + 18, 50);
  b.button(seport::kGraph, "Graph", 60, y + 18, 40);
  b.button(seport::kPrint, "Print", 104, y + 18, 40);
  return ui::DialogTemplate("SEPORT", "Portfolio Edit", 276, y + 38, std::move(b.c));
}

ui::DialogTemplate commission() {
  Builder b;
  b.label("Commission Rate (excl VAT)", 6, 6, 120);
  const struct {
    const char* text;
    int rate, band;
  } rows[] = {{"% up to £", scomm::kRate1, scomm::kBand1},
              {"% next £", scomm::kRate2, scomm::kBand2},
              {"% next £", scomm::kRate3, scomm::kBand3},
              {"% over £", scomm::kRate4, scomm::kBandTotal}};
  for (int i = 0; i < 4; ++i) {
    const int y = 20 + i * 14;
    b.edit(rows[i].rate, 6, y, 40);
    b.label(rows[i].text, 50, y, 44);
    // The limit beside the fourth rate is displayed, not typed, so the user enters four rates but
    // three bands. The row is recognised by its id, so the order of the table may change without
    // affecting this.
    if (rows[i].band == scomm::kBandTotal) {
      b.shown(rows[i].band, 96, y, 56);
    } else {
      b.edit(rows[i].band, 96, y, 56);
    }
  }
  b.label("Min/Fixed Commission (excl VAT) £", 6, 80, 120);
  b.edit(scomm::kMinimum, 128, 80, 40);
  b.c.emplace_back(ControlKind::RadioButton, scomm::kMin, "Min", ui::Rect{128, 94, 30, 12}, ui::kGroup);
  b.c.emplace_back(ControlKind::RadioButton, scomm::kFixed, "Fixed", ui::Rect{160, 94, 34, 12});
  b.label("Stamp Duty %", 6, 110, 60);
  b.edit(scomm::kStamp, 68, 110, 40);
  b.label("VAT Rate %", 6, 124, 60);
  b.edit(scomm::kVat, 68, 124, 40);
  const int y = 144;
  b.c.emplace_back(ControlKind::DefaultButton, scomm::kOk, "OK", ui::Rect{6, y, 50, 14});
  b.button(scomm::kCancel, "Cancel", 62, y, 50);
  return ui::DialogTemplate("SCOMM", "Commission Calculation Values", 200, y + 20, std::move(b.c));
}

// The ids belong to this dialog alone: 101 is the number field here but the OK button in "SPORT"
// and "SEPORT". Zero is offered as a valid answer, so the code reading the field has to accept it
// as "sell nothing".
ui::DialogTemplate sell() {
  Builder b;
  b.label("How many shares to be sold?", 6, 6, 120);
  b.label("Put zero if you don't want to sell any", 6, 18, 150);
  b.edit(ssell::kNumber, 6, 34, 60);
  b.c.emplace_back(ControlKind::DefaultButton, ssell::kOk, "OK", ui::Rect{6, 54, 50, 14});
  b.button(ssell::kCancel, "Cancel", 62, 54, 50);
  return ui::DialogTemplate("SSELL", "Sell Shares", 160, 74, std::move(b.c));
}

ui::DialogTemplate transactions() {
  Builder b;
  b.shown(trans::kName, 6, 6, 70);
  b.shown(trans::kFullName, 80, 6, 120);
  constexpr int kTop = 24, kRowH = 14;
  const struct {
    const char* text;
    int x, w;
  } heads[] = {{"Date", 14, 48},       {"Action", 64, 56},     {"Number", 122, 40},
               {"Price (p)", 164, 44}, {"Charges £", 210, 56}, {"Balance £", 268, 48}};
  for (const auto& h : heads) b.label(h.text, h.x, kTop - 2, h.w);
  // The ids are base + k. Balances start at 161 and the scroll bar is 168, so kRows can grow to 7
  // at most; an eighth balance would share the bar's id.
  for (int k = 0; k < trans::kRows; ++k) {
    const int y = kTop + 10 + k * kRowH;
    // Added directly because the marker needs an id for its text to change. It fills the 8 units
    // left of the date box at x = 14.
    b.c.emplace_back(ControlKind::StaticText, trans::kMark0 + k, "", ui::Rect{6, y + 2, 8, 10});
    b.edit(trans::kDate0 + k, 14, y, 48, 0);
    b.c.emplace_back(ControlKind::DropDownList, trans::kAction0 + k, "", ui::Rect{64, y, 56, 120});
    b.edit(trans::kNumber0 + k, 122, y, 40);
    b.edit(trans::kPrice0 + k, 164, y, 44);
    b.edit(trans::kCharges0 + k, 210, y, 56);
    b.edit(trans::kBalance0 + k, 268, y, 48, ui::kRight | ui::kReadOnly);
  }
  // The last row's gap of 2 units is taken off: 6 * 14 - 2 = 82, so the bar ends at 116 with the
  // last boxes.
  const int bar_h = trans::kRows * kRowH - 2;
  b.c.emplace_back(ControlKind::VScrollBar, trans::kBar, "", ui::Rect{320, kTop + 10, 10, bar_h});
  // Everything below follows the row count. Six rows put the comment at 122, the hint at 140 and
  // the buttons at 154, for a height of 174.
  int y = kTop + 10 + trans::kRows * kRowH + 4;
  b.label("Comment", 6, y, 36);
  b.edit(trans::kComment, 44, y, 286, 0);
  y += 18;
  b.label("Click Line before Recalc", 6, y, 100);
  y += 14;
  b.c.emplace_back(ControlKind::DefaultButton, trans::kOk, "OK", ui::Rect{6, y, 44, 14});
  b.button(trans::kCancel, "Cancel", 54, y, 44);
  b.button(trans::kBuy, "Buy", 110, y, 40);
  b.button(trans::kSell, "Sell", 154, y, 40);
  b.button(trans::kReCalc, "ReCalc", 198, y, 44);
  return ui::DialogTemplate("TRANSACTIONS", "Transactions", 336, y + 20, std::move(b.c));
}

}  // namespace

void register_portfolio_dialogs() {
  ui::register_dialog(portfolio_list());
  ui::register_dialog(portfolio_edit());
  ui::register_dialog(commission());
  ui::register_dialog(sell());
  ui::register_dialog(transactions());
}
