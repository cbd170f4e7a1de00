// One QIF file of all of a portfolio's ledgers, in pounds.
#include "portfolio/qif_export.h"

#include <charconv>
#include <cstring>

#include "platform/sys/file_util.h"
#include "portfolio/holdings.h"
#include "portfolio/ledger.h"
#include "portfolio/qif_file.h"
#include "store/share_store.h"

namespace {

// Builds the whole export in memory, then writes it in one go, so that a ledger is never half
// formatted into the target. Each holding's file is loaded in turn into the shared working ledger,
// and its entries are turned from pence into pounds. Numbers go through to_chars, which always
// writes a decimal point whatever the locale.
std::string fixed(double v, int decimals) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}

}  // namespace

std::string portfolio_qif_text(int p, int* entries) {
  if (entries) *entries = 0;
  std::string out = "!Type:Invst\r\n";
  if (d == nullptr || oth == nullptr || p < 0 || p >= kPortfolios) return out;
  LedgerRecord saved[kLedgerRecords];
  // LoadTrans overwrites oth->ledger, so a return added inside the loop would leave another
  // holding's entries in the editor's ledger.
  std::memcpy(saved, oth->ledger, sizeof saved);
  const int count = nport[p] < 0 ? 0 : nport[p] > kHoldings ? kHoldings : nport[p];
  for (int h = 0; h < count; ++h) {
    if (!holding_share_valid(p, h)) continue;
    const int share = d->holdShare[p][h];
    // Bounded by the field size, since a name may fill it with no terminator.
    const std::string name(d2->shareName[share], strnlen(d2->shareName[share], kNameSize));
    const int n = LoadTrans(p, h);
    for (int i = 0; i < n; ++i) {
      const LedgerRecord& e = oth->ledger[i];
      const DayNumber date = static_cast<DayNumber>(e.date & 0xFFFF);
      if (date == 0) break;
      if (e.action <= 0 || e.action >= kActions) continue;
      // At 152.5 pence, 200 shares are written as I1.5250 and T305.00.
      const double pounds = e.price / 100.0;
      out += "D" + qif_date(date) + "\r\nY" + name + "\r\nN" + kActionNames[e.action] + "\r\nI" +
             fixed(pounds, 4) + "\r\nQ" + std::to_string(e.shares) + "\r\nO" + fixed(e.charges, 2) + "\r\nT" +
             fixed(pounds * e.shares, 2) + "\r\nM" +
             std::string(e.comment, strnlen(e.comment, kCommentChars)) + "\r\n^\r\n";
      if (entries) ++*entries;
    }
  }
  std::memcpy(oth->ledger, saved, sizeof saved);
  return out;
}

int export_portfolio_qif(int p, const std::string& path) {
  int entries = 0;
  const std::string text = portfolio_qif_text(p, &entries);
  platform::AtomicFile f;
  if (!f.open(path) || !f.write(text.data(), text.size()) || !f.commit()) return -1;
  return entries;
}
