// What a broadcast carried (services, pages, shares, prices, results), written to a text file so
// that a test can compare what the program captured with what was sent.
//
// The file is one record a line, fields separated by commas, a line beginning "#" a comment:
//   share,<index>,<name>,<full name>,<sector 0-25>
//   service,<channel>,<name>,<parallel|serial>,<broadcast date yyyy-mm-dd>
//   page,<channel>,<page>,<sub-pages>,<kind>,<price date>,<1 on air | 0 never broadcast>
//   price,<channel>,<page>,<sub-page>,<name>,<pence>,<price date>
//   result,<channel>,<page>,<sub-page>,<name>,<full name>,<final|interim>,<turnover>,<previous>,
//          <profit>,<previous>,<eps>,<previous>,<dividend>,<previous>,<total dividend>,<previous>
// and, from a simulator that ran (times in ms after it started, on its clock):
//   aired,<channel>,<page>,<sub-code hex>,<ms>   a page's header went on air
//   host,<ms>,<tune|request|last>,<value>         the host's adapter commands: a tune (the
//                                                 channel), a page request (the page), and the
//                                                 last command of any kind (value 0)
//   clock,<ms>,<unix ms>                          the clock's <ms> was the wall time <unix ms>
// Pages are written as their three digits (221); amounts in millions of pounds, pence per share.
#pragma once

#include <string>
#include <vector>

#include "sim/demo_pages.h"

namespace sim {

struct ManifestService {
  int channel = 0;
  std::string name;
  bool serial = false;
  Date date;
};

struct ManifestPage {
  int channel = 0;
  int page = 0;  // 0x100-0x8FF
  int subpages = 0;
  std::string kind;
  Date price_date;
  bool on_air = true;
};

struct ManifestPrice {
  int channel = 0;
  int page = 0;
  int subpage = 0;
  std::string name;
  double price = 0;  // pence
  Date price_date;
};

struct ManifestResult {
  int channel = 0;
  int page = 0;
  int subpage = 0;
  std::string name, full_name;
  DemoResults results;  // results.share indexes demo_shares()
};

// One transmission of a page's header.
struct ManifestAiring {
  int channel = 0;
  int page = 0;     // 0x100-0x8FF
  int subcode = 0;  // as sent, e.g. 0x0002
  double ms = 0;
};

// One of the host's adapter commands.
struct ManifestHostEvent {
  double ms = 0;
  std::string what;  // "tune", "request" or "last"
  int value = 0;     // the channel, the page (100-899) or 0
};

struct BroadcastManifest {
  std::vector<DemoShare> shares;
  std::vector<ManifestService> services;
  std::vector<ManifestPage> pages;
  std::vector<ManifestPrice> prices;
  std::vector<ManifestResult> results;
  std::vector<ManifestAiring> airings;  // in the order they went on air
  std::vector<ManifestHostEvent> host;  // in the order they came
  bool has_clock = false;               // clock_ms on the simulator's clock was wall time unix_ms
  double clock_ms = 0, unix_ms = 0;
};

// The demo market's shares and nothing else yet.
BroadcastManifest demo_manifest();
// Adds a service's content; dropped_page (0 for none) is listed as never broadcast, with no prices.
void add_service(BroadcastManifest& m, const ServiceContent& content, int dropped_page = 0);

bool write_manifest(const BroadcastManifest& m, const std::string& path);
// Reads a file written by write_manifest(); false (and *out untouched) when it cannot be read
// or a line is malformed.
bool read_manifest(const std::string& path, BroadcastManifest* out);

}  // namespace sim
