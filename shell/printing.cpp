// The one-page chart print.
#include "shell/printing.h"

#include <cstdio>
#include <cstring>

#include "charts/chart_passes.h"
#include "charts/chart_state.h"
#include "charts/primitives.h"
#include "platform/ui/print.h"
#include "shell/dialog_helpers.h"
#include "store/share_store.h"

namespace {

void cannot_print() {
  char text[120];
  std::snprintf(text, sizeof text, "Cannot print %s!", szTitle.c_str());
  alert(text);
}

}  // namespace

bool PRINTDRAWING(ui::Window /*dlg*/) {
  const int share = chart.choices[0];
  szTitle = d2 != nullptr && share >= 0 && share < kSlots
                ? std::string(d2->shareName[share], strnlen(d2->shareName[share], kNameSize))
                : std::string("Chart");
  ui::PrintJob job;
  if (!job.start(szTitle)) {
    cannot_print();
    return false;
  }
  busy_mouse();
  ui::DC* dc = job.start_page();
  ChartOutput out;
  if (dc != nullptr) {
    const QSize area(kPrintAreaWidth, kPrintAreaHeight);
    dc->set_mapping(QRect(QPoint(0, 0), area), ui::fit_rect(area, QRect(QPoint(0, 0), job.page_size())));
    bPrinting = 1;
    ChartCanvas c{*dc, nullptr, true};
    paint_graph(c, out);
    bPrinting = 0;
  }
  const bool ok = dc != nullptr && job.end();
  arrow_mouse();
  if (!ok) {
    job.abort();
    cannot_print();
  }
  return ok;
}
