// A results page filed into a small store's records: the first byte chooses whether the
// vocabulary is the sample one or comes from the input (lines "key=text" up to a NUL byte); the
// next 1000 bytes are rows 0 to 24; what is left is a value text for ConvertToNum.
#include <string>

#include "fuzz_support.h"
#include "store/share_slots.h"
#include "teletext/front_end.h"
#include "teletext/results.h"

namespace {
const char* const kSample[] = {"Name=5",
                               "Turnover=Turnover!Sales",
                               "Profit=Pre-tax profit!-Pre-tax loss",
                               "EPS=EPS",
                               "Div=Final div",
                               "InterimDiv=Interim div",
                               "TotalDiv=Total div",
                               "Comment=12,13",
                               "Million=m",
                               "Billion=bn"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init_once();
  fuzz::Input in(data, size);
  fuzz::small_store();
  for (int s = 0; s < 6; ++s) {
    slookup[s] = static_cast<int16_t>(s);
    NewResult(s, d2->shareName[s]);
  }
  std::memset(translation, 0, sizeof translation);
  if (in.byte() & 1) {
    std::string line;
    for (uint8_t c = in.byte(); c != 0 && in.left() > 0; c = in.byte()) {
      if (c == '\n') {
        PlaceTrans(line.c_str());
        line.clear();
      } else if (line.size() < 80) {
        line += static_cast<char>(c);
      }
    }
    PlaceTrans(line.c_str());
  } else {
    for (const char* l : kSample) PlaceTrans(l);
  }
  in.bytes(TPage.text, sizeof TPage.text);
  Process_Results(0);
  const std::string rest(reinterpret_cast<const char*>(in.rest()), in.left());
  ConvertToNum(rest.c_str());
  return 0;
}
