// A scripted adapter for grabber tests: records every link operation, answers from tables.
#pragma once

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ttxgrab/link.h"

namespace ttxgrab_test {

class FakeLink final : public ttxgrab::AdapterLink {
 public:
  std::vector<std::string> ops;  // "tune 0100", "request 0 100", "found 2", ...
  int probe_result = 0;
  int probes = 0;
  bool arrived[4] = {};   // LinkFound answers 1 once, as the decoder's flag
  int requested[4] = {};  // page last requested on each circuit
  int subcode[4] = {};
  uint8_t links_row[4][40];   // row 16 of chapter k + 4
  uint8_t prompt_row[4][40];  // row 20 of chapter k + 4
  uint8_t header[40];         // row 0 of chapter 0
  // Runs in the middle of each request and page read, where a real link waits for the
  // adapter's reply.
  std::function<void()> during_wait;

  FakeLink() {
    for (auto& r : links_row) std::memset(r, ' ', 40);
    for (int k = 0; k < 4; ++k) {
      std::memset(prompt_row[k], '-', 40);
      prompt_row[k][0] = static_cast<uint8_t>('0' + k);
    }
    set_header("TELETEXT 100 Mon 01 May 09:00/00");
  }
  // Header columns 8 onwards; the rest spaces.
  void set_header(const char* text) {
    std::memset(header, ' ', 40);
    std::memcpy(header + 8, text, std::strlen(text));
  }
  // The page text the fake adapter holds for a page: every byte of row r is 'A' + r, and
  // row 1 starts with the page number.
  static void page_text(int page, uint8_t* buffer, int rows) {
    for (int r = 0; r < rows; ++r) std::memset(buffer + 40 * r, 'A' + r, 40);
    std::snprintf(reinterpret_cast<char*>(buffer + 40), 8, "%d", page);
  }
  size_t count(const std::string& prefix) const {
    size_t n = 0;
    for (const auto& op : ops) n += op.rfind(prefix, 0) == 0;
    return n;
  }

  int LinkProbe() override {
    ++probes;
    ops.push_back("probe");
    return probe_result;
  }
  int LinkTune(uint16_t w) override {
    char b[16];
    std::snprintf(b, sizeof b, "tune %04X", w);
    ops.push_back(b);
    return 1;
  }
  int LinkSettled() override {
    ops.push_back("settled");
    return 1;
  }
  int LinkArm(int k) override { return log("arm", k); }
  int LinkHold(int k) override { return log("hold", k); }
  int LinkRequest(int k, const uint8_t s[ttxgrab::kSpecBytes]) override {
    requested[k] = s[0] * 100 + s[1] * 10 + s[2];
    if (during_wait) during_wait();
    ops.push_back("request " + std::to_string(k) + " " + std::to_string(requested[k]));
    return 1;
  }
  int LinkFound(int k) override {
    log("found", k);
    bool a = arrived[k];
    arrived[k] = false;
    return a;
  }
  int LinkSubCode(int k) override {
    log("subcode", k);
    return subcode[k];
  }
  uint16_t LinkReadPage(int k, uint8_t* buffer) override {
    log("readpage", k);
    if (during_wait) during_wait();
    page_text(requested[k], buffer, 26);
    return static_cast<uint16_t>(0x1000 + requested[k]);
  }
  int LinkReadRow(int h, int r, uint8_t* buffer) override {
    ops.push_back("readrow " + std::to_string(h) + " " + std::to_string(r));
    if (h == 0 && r == 0) {
      std::memcpy(buffer, header, 40);
    } else if (h >= 4 && r == 16) {
      std::memcpy(buffer, links_row[h - 4], 40);
    } else if (h >= 4 && r == 20) {
      std::memcpy(buffer, prompt_row[h - 4], 40);
    } else {
      std::memset(buffer, '?', 40);
    }
    return 1;
  }
  uint16_t LinkTxCrc(int k) override {
    log("txcrc", k);
    return static_cast<uint16_t>(0x2000 + requested[k]);
  }
  int LinkReadNvr(int a) override { return log("nvr", a) ? a ^ 0x5A : 0; }

 private:
  int log(const char* what, int k) {
    ops.push_back(std::string(what) + " " + std::to_string(k));
    return 1;
  }
};

}  // namespace ttxgrab_test
