// One printed page of a chart.
#include "shell/printing.h"

#include <cstring>

#include "charts/chart_passes.h"
#include "charts/chart_state.h"
#include "charts/primitives.h"
#include "store/share_store.h"

namespace {

// bPrinting for the lifetime of the pass, whatever way it ends.
struct PrintingFlag {
  PrintingFlag() { bPrinting = 1; }
  ~PrintingFlag() { bPrinting = 0; }
  PrintingFlag(const PrintingFlag&) = delete;
  PrintingFlag& operator=(const PrintingFlag&) = delete;
};

}  // namespace

PrintOutcome PRINTDRAWING(ui::Window owner, const std::string& title, const PrintPass& pass) {
  PrintDocument doc;
  doc.draw_page = [&pass](ui::DC& dc, const QRect& paper, int) {
    const QSize area(kPrintAreaWidth, kPrintAreaHeight);
    dc.set_mapping(QRect(QPoint(0, 0), area), ui::fit_rect(area, page_area(dc, paper)));
    PrintingFlag printing;
    pass(dc);
    return false;
  };
  const PrintOutcome outcome = run_print_job(owner, title, doc);
  bPrinting = 0;
  return outcome;
}

bool PRINTDRAWING(ui::Window dlg) {
  const int share = chart.choices[0];
  const std::string name = d2 != nullptr && share >= 0 && share < kSlots
                               ? std::string(d2->shareName[share], strnlen(d2->shareName[share], kNameSize))
                               : std::string();
  // The pass's texts and messages are the screen's business: its own pass shows them.
  ChartOutput out;
  return PRINTDRAWING(dlg, "Print out of " + name, [&out](ui::DC& dc) {
           ChartCanvas c{dc, nullptr, true};
           paint_graph(c, out);
         }) == PrintOutcome::Printed;
}
