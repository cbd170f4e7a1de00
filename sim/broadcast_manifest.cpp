// Writes and reads the broadcast manifest.
#include "sim/broadcast_manifest.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sim {
namespace {

// Converts a BroadcastManifest to lines of text and back. demo_manifest and add_service build one
// from the demo content, write_manifest prints its lists one after the other, and read_manifest
// splits each line and chooses the record type by its first field and the number of fields. The
// two must agree on field order and count, and because fields are not quoted, names must not
// contain commas.
std::string date_text(const Date& d) {
  char buf[16];
  // The remainders limit the width of each number, so the text fits the buffer.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year % 10000, d.month % 100, d.day % 100);
  return buf;
}

bool parse_date(const std::string& s, Date* d) {
  return std::sscanf(s.c_str(), "%d-%d-%d", &d->year, &d->month, &d->day) == 3;
}

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> f;
  std::stringstream ss(line);
  std::string item;
  while (std::getline(ss, item, ',')) f.push_back(item);
  // getline yields no item after a final comma, so "a,b," would give two fields; the empty third
  // is added to keep the count right.
  if (!line.empty() && line.back() == ',') f.push_back("");
  return f;
}

// The whole text must be a number: "12x" and the empty string are refused, and *v is then left as
// it was. With base 16, "221" gives 0x221, the form in which pages are held.
bool to_int(const std::string& s, int* v, int base = 10) {
  char* end = nullptr;
  long x = std::strtol(s.c_str(), &end, base);
  if (s.empty() || *end) return false;
  *v = static_cast<int>(x);
  return true;
}

// Refuses the same texts as to_int, but *v is written even on failure.
bool to_double(const std::string& s, double* v) {
  char* end = nullptr;
  *v = std::strtod(s.c_str(), &end);
  return !s.empty() && !*end;
}

}  // namespace

BroadcastManifest demo_manifest() {
  BroadcastManifest m;
  m.shares = demo_shares();
  return m;
}

// Flattens one service into the manifest's lists, replacing share indexes by names. A dropped page
// stays listed as not on air, while its prices and results are left out, so a reader of the file
// can expect nothing from it.
void add_service(BroadcastManifest& m, const ServiceContent& c, int dropped_page) {
  m.services.push_back({c.channel, c.name, c.serial, c.date});
  for (const ListedPage& p : c.listed_pages) {
    m.pages.push_back({c.channel, p.page, p.subpages, p.kind, p.price_date, p.page != dropped_page});
  }
  const auto& shares = demo_shares();
  for (const ListedPrice& p : c.prices) {
    if (p.page == dropped_page) continue;
    // A price takes the date of the page it stands on; the broadcast date serves only when that
    // page is not listed.
    Date when = c.date;
    for (const ListedPage& lp : c.listed_pages) {
      if (lp.page == p.page) when = lp.price_date;
    }
    m.prices.push_back({c.channel, p.page, p.subpage, shares[p.share].name, p.price, when});
  }
  for (const ListedResult& r : c.results) {
    if (r.page == dropped_page) continue;
    m.results.push_back({c.channel, r.page, r.subpage, shares[r.results.share].name,
                         shares[r.results.share].full_name, r.results});
  }
}

bool write_manifest(const BroadcastManifest& m, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fprintf(f, "# what the broadcast carried: shares, services, pages, prices, results\n");
  for (size_t i = 0; i < m.shares.size(); ++i) {
    const DemoShare& s = m.shares[i];
    std::fprintf(f, "share,%zu,%s,%s,%d\n", i, s.name.c_str(), s.full_name.c_str(), s.sector);
  }
  for (const ManifestService& s : m.services) {
    std::fprintf(f, "service,%d,%s,%s,%s\n", s.channel, s.name.c_str(), s.serial ? "serial" : "parallel",
                 date_text(s.date).c_str());
  }
  for (const ManifestPage& p : m.pages) {
    std::fprintf(f, "page,%d,%03X,%d,%s,%s,%d\n", p.channel, p.page, p.subpages, p.kind.c_str(),
                 date_text(p.price_date).c_str(), p.on_air ? 1 : 0);
  }
  // Prices are rounded to two decimals, so 123.456 comes back as 123.46 and an exact comparison
  // with the source value can fail.
  for (const ManifestPrice& p : m.prices) {
    std::fprintf(f, "price,%d,%03X,%d,%s,%.2f,%s\n", p.channel, p.page, p.subpage, p.name.c_str(), p.price,
                 date_text(p.price_date).c_str());
  }
  for (const ManifestResult& r : m.results) {
    const DemoResults& x = r.results;
    std::fprintf(f, "result,%d,%03X,%d,%s,%s,%s,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f\n",
                 r.channel, r.page, r.subpage, r.name.c_str(), r.full_name.c_str(),
                 x.final_results ? "final" : "interim", x.turnover, x.prev_turnover, x.profit, x.prev_profit,
                 x.eps, x.prev_eps, x.dividend, x.prev_dividend, x.total_div, x.prev_total_div);
  }
  for (const ManifestAiring& a : m.airings)
    std::fprintf(f, "aired,%d,%03X,%04X,%.1f\n", a.channel, a.page, a.subcode, a.ms);
  for (const ManifestHostEvent& h : m.host)
    std::fprintf(f, "host,%.1f,%s,%d\n", h.ms, h.what.c_str(), h.value);
  if (m.has_clock) std::fprintf(f, "clock,%.1f,%.0f\n", m.clock_ms, m.unix_ms);
  // Output is buffered, so a full disk may show only at the flush. fclose stands first in the
  // return so that the file is closed even when ok is false.
  bool ok = std::fflush(f) == 0 && !std::ferror(f);
  return std::fclose(f) == 0 && ok;
}

bool read_manifest(const std::string& path, BroadcastManifest* out) {
  std::ifstream in(path);
  if (!in) return false;
  // Records collect in a local manifest that replaces *out only after the last line, so a failure
  // midway leaves the caller's data alone.
  BroadcastManifest m;
  std::string line;
  while (std::getline(in, line)) {
    // In a file with CR LF line ends the CR would stay on the last field and make number parsing
    // fail.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // The line is not empty here, so split returns at least one field and f[0] exists.
    std::vector<std::string> f = split(line);
    const std::string& kind = f[0];
    if (kind == "share" && f.size() == 5) {
      DemoShare s;
      int index;
      // The index must be a number but is not kept; a share's place in the list follows from the
      // order of the lines.
      if (!to_int(f[1], &index) || !to_int(f[4], &s.sector)) return false;
      s.name = f[2];
      s.full_name = f[3];
      m.shares.push_back(s);
    } else if (kind == "service" && f.size() == 5) {
      ManifestService s;
      if (!to_int(f[1], &s.channel) || !parse_date(f[4], &s.date)) return false;
      s.name = f[2];
      s.serial = f[3] == "serial";
      m.services.push_back(s);
    } else if (kind == "page" && f.size() == 7) {
      ManifestPage p;
      int on_air;
      if (!to_int(f[1], &p.channel) || !to_int(f[2], &p.page, 16) || !to_int(f[3], &p.subpages) ||
          !parse_date(f[5], &p.price_date) || !to_int(f[6], &on_air)) {
        return false;
      }
      p.kind = f[4];
      p.on_air = on_air != 0;
      m.pages.push_back(p);
    } else if (kind == "price" && f.size() == 7) {
      ManifestPrice p;
      if (!to_int(f[1], &p.channel) || !to_int(f[2], &p.page, 16) || !to_int(f[3], &p.subpage) ||
          !to_double(f[5], &p.price) || !parse_date(f[6], &p.price_date)) {
        return false;
      }
      p.name = f[4];
      m.prices.push_back(p);
    } else if (kind == "result" && f.size() == 17) {
      ManifestResult r;
      DemoResults& x = r.results;
      // The ten amounts follow the seven leading fields, each current value before its previous
      // one. This order must match the one write_manifest prints: f[7] is the turnover, f[16] the
      // previous total dividend.
      double* v[10] = {&x.turnover, &x.prev_turnover, &x.profit,        &x.prev_profit, &x.eps,
                       &x.prev_eps, &x.dividend,      &x.prev_dividend, &x.total_div,   &x.prev_total_div};
      if (!to_int(f[1], &r.channel) || !to_int(f[2], &r.page, 16) || !to_int(f[3], &r.subpage)) return false;
      for (int i = 0; i < 10; ++i) {
        if (!to_double(f[7 + i], v[i])) return false;
      }
      r.name = f[4];
      r.full_name = f[5];
      x.final_results = f[6] == "final";
      // The file holds the share's name, not its index, so the index is looked up again.
      x.share = demo_share_index(r.name);
      m.results.push_back(r);
    } else if (kind == "aired" && f.size() == 5) {
      ManifestAiring a;
      if (!to_int(f[1], &a.channel) || !to_int(f[2], &a.page, 16) || !to_int(f[3], &a.subcode, 16) ||
          !to_double(f[4], &a.ms))
        return false;
      m.airings.push_back(a);
    } else if (kind == "host" && f.size() == 4) {
      ManifestHostEvent h;
      if (!to_double(f[1], &h.ms) || !to_int(f[3], &h.value)) return false;
      h.what = f[2];
      m.host.push_back(h);
    } else if (kind == "clock" && f.size() == 3) {
      if (!to_double(f[1], &m.clock_ms) || !to_double(f[2], &m.unix_ms)) return false;
      m.has_clock = true;
    } else {
      // An unknown record type or a wrong number of fields rejects the whole file, so a new type
      // must be added here as well as in write_manifest.
      return false;
    }
  }
  *out = std::move(m);
  return true;
}

}  // namespace sim
