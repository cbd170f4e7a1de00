// A holding's ledger file in the QIF "Invst" form.
#include "portfolio/qif_file.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/sys/file_util.h"
#include "portfolio/ledger.h"
#include "store/share_store.h"

namespace {

constexpr size_t kLineSize = 128;  // the longest line written is "M" and a 99-character comment
constexpr const char* kHeader = "!Type:Invst";

// "%.2f" in every locale: the file is read by other programs.
std::string fixed2(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0.00");
}

// A decimal number at the start of the text (blanks and a "+" allowed before it), in every
// locale. *rest is what follows it; false when there is no number.
bool parse_real(const char* s, double* value, const char** rest) {
  while (*s == ' ' || *s == '\t') ++s;
  if (*s == '+') ++s;
  const char* end = s + std::strlen(s);
  const auto r = std::from_chars(s, end, *value, std::chars_format::fixed);
  if (r.ec != std::errc() || !std::isfinite(*value) || std::fabs(*value) > 3e38) {
    *value = 0;
    if (rest) *rest = s;
    return r.ec == std::errc::result_out_of_range;
  }
  if (rest) *rest = r.ptr;
  return true;
}

float real_of(const char* s) {
  double v = 0;
  parse_real(s, &v, nullptr);
  return static_cast<float>(v);
}

// A whole number of the text (leading blanks allowed); false when there is none.
bool read_number(const char*& s, int* value, int* digits) {
  while (*s == ' ') ++s;
  long v = 0;
  int n = 0;
  while (std::isdigit(static_cast<unsigned char>(*s)) && n < 6) {
    v = v * 10 + (*s - '0');
    ++s;
    ++n;
  }
  *value = static_cast<int>(v);
  *digits = n;
  return n > 0;
}

// A number of the whole text: at least one digit, nothing but blanks after it.
bool numeric_text(const char* s) {
  double v = 0;
  const char* end = s;
  if (!parse_real(s, &v, &end)) return false;
  while (*end == ' ' || *end == '\t') ++end;
  return *end == '\0';
}

}  // namespace

int getl(FILE* f, char* buffer, size_t size) {
  if (f == nullptr || buffer == nullptr || size == 0) return -1;
  size_t n = 0;
  int c = std::fgetc(f);
  if (c == EOF) {
    buffer[0] = '\0';
    return -1;
  }
  while (c != EOF && c != '\r' && c != '\n') {
    if (n + 1 < size) buffer[n++] = static_cast<char>(c);
    c = std::fgetc(f);
  }
  if (c == '\r') {
    const int next = std::fgetc(f);
    if (next != '\n' && next != EOF) std::ungetc(next, f);
  }
  buffer[n] = '\0';
  return static_cast<int>(n);
}

bool putl(platform::AtomicFile& f, const std::string& line) {
  const std::string text = line + "\r\n";
  return f.write(text.data(), text.size());
}

std::string qif_date(DayNumber date) {
  int day = 0, month = 0, Y = 0;
  rdmy(date, &day, &month, &Y);
  char buf[32];
  if (Y < 100) {
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", month, day, Y);
  } else {
    std::snprintf(buf, sizeof buf, "%02d/%02d'%02d", month, day, Y - 100);
  }
  return buf;
}

DayNumber read_qif_date(const char* text) {
  if (text == nullptr) return 0;
  const char* s = text;
  int month = 0, day = 0, year = 0, digits = 0;
  if (!read_number(s, &month, &digits)) return 0;
  if (*s != '/' && *s != '-') return 0;
  ++s;
  if (!read_number(s, &day, &digits)) return 0;
  const char sep = *s;
  if (sep != '/' && sep != '-' && sep != '\'') return 0;
  ++s;
  if (!read_number(s, &year, &digits)) return 0;
  if (sep == '\'') {
    year += 2000;
  } else if (digits >= 4) {
    // a full year
  } else if (digits == 3) {
    year += 1900;  // older files wrote the year - 1900: 100 is 2000
  } else {
    year += year < 80 ? 2000 : 1900;
  }
  if (year < 1980 || year > 2107 || !DayWithinMonth(month, day, year)) return 0;
  return rdat(day, month, year - 1900);
}

std::string ledger_qif_text(int share) {
  std::string name;
  if (d2 != nullptr && share >= 0 && share < kSlots)
    name.assign(d2->shareName[share], strnlen(d2->shareName[share], kNameSize));
  std::string out = std::string(kHeader) + "\r\n";
  if (oth == nullptr) return out;
  for (const LedgerRecord& e : oth->ledger) {
    const DayNumber date = static_cast<DayNumber>(e.date & 0xFFFF);
    if (date == 0) break;
    if (e.action <= 0 || e.action >= kActions) continue;
    const std::string comment(e.comment, strnlen(e.comment, kCommentChars));
    const std::string lines[] = {"D" + qif_date(date),
                                 "Y" + name,
                                 std::string("N") + kActionNames[e.action],
                                 "I" + fixed2(e.price),
                                 "Q" + std::to_string(e.shares),
                                 "O" + fixed2(e.charges),
                                 "T" + fixed2(static_cast<double>(e.price) * e.shares),
                                 "M" + comment,
                                 "^^"};
    for (const std::string& l : lines) out += l + "\r\n";
  }
  return out;
}

int SaveTrans(int share, int p, int h) {
  if (p < 0 || p >= kPortfolios || h < 0 || h >= kHoldings) return 0;
  const std::string text = ledger_qif_text(share);
  platform::AtomicFile f;
  if (!f.open(platform::resolve_path(ledger_file_name(p, h)))) return 0;
  if (!f.write(text.data(), text.size())) return 0;
  return f.commit() ? 1 : 0;
}

int LoadTrans(int p, int h) {
  if (p < 0 || p >= kPortfolios || h < 0 || h >= kHoldings) return 0;
  FILE* f = platform::open_file(ledger_file_name(p, h), "rb");
  if (f == nullptr) return 0;
  const int n = LoadTransFrom(f, p, h);
  std::fclose(f);
  return n;
}

int LoadTransFrom(FILE* f, int p, int h) {
  if (f == nullptr || oth == nullptr || d == nullptr || p < 0 || p >= kPortfolios || h < 0 || h >= kHoldings)
    return 0;
  char line[kLineSize];
  if (getl(f, line, sizeof line) < 0 || std::strcmp(line, kHeader) != 0) return 0;
  int count = 0;
  LedgerRecord entry{};
  while (count < kLedgerRecords && getl(f, line, sizeof line) >= 0) {
    const char* text = line + 1;
    switch (line[0]) {
      case 'D':
        entry.date = read_qif_date(text);
        break;
      case 'N': {
        const int a = action_index(text);
        entry.action = static_cast<int16_t>(a < 0 ? 0 : a);
        if (entry.action == kBuy && d->holdBuyComm[p][h] != 0.0f) entry.charges = d->holdBuyComm[p][h];
        if (entry.action == kSell && d->holdSellComm[p][h] != 0.0f) entry.charges = d->holdSellComm[p][h];
        break;
      }
      case 'I':
        entry.price = real_of(text);
        break;
      case 'Q': {
        const long q = std::strtol(text, nullptr, 10);
        entry.shares = static_cast<int16_t>(q < -32768 ? -32768 : q > 32767 ? 32767 : q);
        break;
      }
      case 'O':
      case 'C':
        // "C" is the cleared status in QIF; older versions of this file put the charges there.
        if (line[0] == 'O' || numeric_text(text)) {
          const float charges = real_of(text);
          if (charges != 0.0f) entry.charges = charges;
        }
        break;
      case 'M':
        std::memset(entry.comment, 0, sizeof entry.comment);
        std::memcpy(entry.comment, text, strnlen(text, kCommentChars));
        break;
      case '^':
        // An entry without a readable date would end the ledger: it is left out.
        if (entry.date != 0) oth->ledger[count++] = entry;
        entry = LedgerRecord{};
        break;
      default:
        break;  // Y (the share may have been renamed), T (derived), blank and unknown lines
    }
  }
  return count;
}
