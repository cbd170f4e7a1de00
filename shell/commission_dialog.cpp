// The commission tariff dialog "SCOMM": rates in percent, the bands, the minimum or fixed
// charge, stamp duty and VAT.
#include <cstring>

#include "platform/ui/dialog.h"
#include "shell/dialog_helpers.h"
#include "shell/portfolio_dialogs.h"
#include "shell/resources/portfolio_dialogs.h"
#include "store/share_store.h"

namespace {

// Shows the stored commission settings in a modal dialog and writes the typed values back on OK.
// write_commission fills the fields through g_shown, and read_commission later asks g_shown which
// of them were edited, so filling has to come before reading. A field left alone keeps its stored
// value instead of being parsed back from its displayed text. Both work directly on the store
// behind d.
ShownFields g_shown;

struct Tariff {
  float r1, r2, r3, r4, b1, b2, b3, b4, minimum, stamp, vat;
  int16_t mode;
};
// The values go to Tariff's fields by position, so this list and the struct must keep the same
// order.
Tariff tariff() {
  return {d->commRate1, d->commRate2, d->commRate3,   d->commRate4, d->commBand1, d->commBand2,
          d->commBand3, d->commBand4, d->commMinimum, d->stampDuty, d->vatRate,   d->commMinMode};
}
bool same(const Tariff& a, const Tariff& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Writes the choice to the store at the click. data_changed has to be raised here, because the
// snapshot read_commission takes on OK already holds the new mode.
void set_mode(ui::Window dlg, int16_t mode) {
  if (d->commMinMode != mode) data_changed = 1;
  d->commMinMode = mode;
  ui::set_check(ui::item(dlg, scomm::kMin), mode != 0);
  ui::set_check(ui::item(dlg, scomm::kFixed), mode == 0);
}

}  // namespace

void write_commission(ui::Window dlg) {
  g_shown.clear();
  // Rates are stored as fractions and shown as percentages: 0.015 appears as 1.5, and
  // read_commission divides by 100 again.
  g_shown.put_real(dlg, scomm::kRate1, d->commRate1 * 100.0);
  g_shown.put_real(dlg, scomm::kRate2, d->commRate2 * 100.0);
  g_shown.put_real(dlg, scomm::kRate3, d->commRate3 * 100.0);
  g_shown.put_real(dlg, scomm::kRate4, d->commRate4 * 100.0);
  g_shown.put_real(dlg, scomm::kBand1, d->commBand1);
  g_shown.put_real(dlg, scomm::kBand2, d->commBand2);
  g_shown.put_real(dlg, scomm::kBand3, d->commBand3);
  // For display only and not read back: bands of 5000, 5000 and 10000 show 20000.
  g_shown.put_real(dlg, scomm::kBandTotal, static_cast<double>(d->commBand1) + d->commBand2 + d->commBand3);
  g_shown.put_real(dlg, scomm::kMinimum, d->commMinimum);
  g_shown.put_real(dlg, scomm::kStamp, d->stampDuty);
  g_shown.put_real(dlg, scomm::kVat, d->vatRate);
  ui::set_check(ui::item(dlg, scomm::kMin), d->commMinMode != 0);
  ui::set_check(ui::item(dlg, scomm::kFixed), d->commMinMode == 0);
}

void read_commission(ui::Window dlg) {
  const Tariff before = tariff();
  auto field = [&](int id, float* target, float scale) {
    if (g_shown.edited(dlg, id)) *target = FNval(dlg, id) / scale;
  };
  field(scomm::kRate1, &d->commRate1, 100);
  field(scomm::kRate2, &d->commRate2, 100);
  field(scomm::kRate3, &d->commRate3, 100);
  field(scomm::kRate4, &d->commRate4, 100);
  field(scomm::kBand1, &d->commBand1, 1);
  field(scomm::kBand2, &d->commBand2, 1);
  field(scomm::kBand3, &d->commBand3, 1);
  field(scomm::kMinimum, &d->commMinimum, 1);
  field(scomm::kStamp, &d->stampDuty, 1);
  field(scomm::kVat, &d->vatRate, 1);
  // Recomputed on every OK, even when no band was edited, so it stays the sum of the other three.
  d->commBand4 = d->commBand1 + d->commBand2 + d->commBand3;
  d->commMinMode = ui::is_checked(ui::item(dlg, scomm::kMin)) ? 1 : 0;
  if (!same(before, tariff())) data_changed = 1;
}

ui::LParam COMMPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam) {
  switch (msg) {
    case ui::Msg::InitDialog:
      write_commission(dlg);
      return 1;
    case ui::Msg::Command:
      switch (ui::command_id(wp)) {
        case scomm::kMin:
          set_mode(dlg, 1);
          return 1;
        case scomm::kFixed:
          set_mode(dlg, 0);
          return 1;
        case scomm::kOk:
          read_commission(dlg);
          ui::end_dialog(dlg, 1);
          return 1;
        case scomm::kCancel:
          ui::end_dialog(dlg, 2);
          return 1;
        default:
          return 0;
      }
    case ui::Msg::Close:
      ui::end_dialog(dlg, 2);
      return 1;
    default:
      return 0;
  }
}

void init_commission(ui::Window w) {
  // The dialog's functions use d unchecked, so without a store it is not opened.
  if (d == nullptr) return;
  ui::dialog_box("SCOMM", w, COMMPROC, 0);
}
