// One printed page of a chart.
#include "shell/print_chart.h"

#include "charts/primitives.h"

namespace {

// bPrinting for the lifetime of the pass, whatever way it ends.
struct PrintingFlag {
  PrintingFlag() { bPrinting = 1; }
  ~PrintingFlag() { bPrinting = 0; }
  PrintingFlag(const PrintingFlag&) = delete;
  PrintingFlag& operator=(const PrintingFlag&) = delete;
};

}  // namespace

PrintOutcome print_chart_page(ui::Window owner, const std::string& title, const PrintPass& pass) {
  PrintDocument doc;
  doc.draw_page = [&pass](ui::DC& dc, const QRect&, int) {
    const QSize chart(kPrintedChartWidth, kPrintedChartHeight);
    dc.set_mapping(QRect(QPoint(0, 0), chart), ui::fit_rect(chart, QRect(QPoint(0, 0), dc.device_size())));
    PrintingFlag printing;
    pass(dc);
    return false;
  };
  const PrintOutcome outcome = run_print_job(owner, title, doc);
  bPrinting = 0;
  return outcome;
}
