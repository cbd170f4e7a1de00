// The print job and its cancel dialog 8600.
#include "shell/print_job.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/sys/clock.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialog.h"
#include "shell/dialog_helpers.h"
#include "shell/printer.h"

namespace {

// Posted by the dialog to itself: print the next page.
constexpr ui::Msg kPageStep = ui::user_message(80);

struct Running {
  ui::PrintJob* job = nullptr;
  const PrintDocument* doc = nullptr;
  int next = 0;           // the page the next step prints
  bool finished = false;  // the last page is printed
};
Running* g_running = nullptr;
PrintStats g_stats;

void cannot_print() {
  char text[200];
  std::snprintf(text, sizeof text, "Cannot print %s!", szTitle.c_str());
  alert(text);
}

// The save dialog for a PDF file in place of the missing printer; when a file is chosen, job goes
// to it and the cancel dialog names it.
ui::FileDialogResult pdf_file_job(ui::Window owner, std::unique_ptr<ui::PrintJob>& job) {
  ui::FileDialogOptions o;
  o.title = "Print to a PDF File";
  o.filters = {{"PDF Files (*.pdf)", "*.pdf"}};
  o.default_ext = "pdf";
  o.initial_name = szTitle + ".pdf";
  o.overwrite_prompt = true;
  std::string path;
  const ui::FileDialogResult r = ui::save_file_dialog(owner, o, path);
  if (r != ui::FileDialogResult::Chosen) return r;
  job = std::make_unique<ui::PrintJob>();
  job->set_pdf_file(path);
  szDevice = "PDF file";
  szDriver = "pdf";
  szPort = path;
  return r;
}

// One page; ends the dialog after the last page, a cancel or a failure.
void print_page(ui::Window dlg, Running& r) {
  if (fAbort) {
    ui::end_dialog(dlg, 2);
    return;
  }
  // A page that cannot be started or ended ends the job: cancelled when fAbort is set by then,
  // failed otherwise.
  ui::DC* dc = r.job->start_page();
  if (dc == nullptr) {
    ui::end_dialog(dlg, 2);
    return;
  }
  const bool more = r.doc->draw_page(*dc, r.job->paper_rect(), r.next++);
  if (!r.job->end_page()) {
    ui::end_dialog(dlg, 2);
    return;
  }
  if (more) {
    ui::post_message(dlg, kPageStep);
    return;
  }
  r.finished = true;
  ui::end_dialog(dlg, 1);
}

void page_step(ui::Window dlg, Running& r) {
  const uint32_t t0 = platform::now_ms();
  print_page(dlg, r);
  const uint32_t took = platform::now_ms() - t0;
  ++g_stats.steps;
  if (took > g_stats.longest_step_ms) g_stats.longest_step_ms = took;
}

}  // namespace

PrintStats last_print_stats() {
  return g_stats;
}

QRect page_area(const ui::DC& dc, const QRect& paper) {
  const int margin = static_cast<int>(std::lround(kPageMarginMm / 25.4 * dc.dpi()));
  return paper.adjusted(margin, margin, -margin, -margin).intersected(QRect(QPoint(0, 0), dc.device_size()));
}

int ABORTPROC(ui::DC*, int) {
  return fAbort ? 0 : 1;
}

ui::LParam PRINTDLGPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam) {
  switch (msg) {
    case ui::Msg::InitDialog:
      hwndPDlg = dlg;
      pputs(dlg, printdlg::kTitle, szTitle.c_str());
      pputs(dlg, printdlg::kDevice, szDevice.c_str());
      pputs(dlg, printdlg::kPort, szPort.c_str());
      ui::post_message(dlg, kPageStep);
      return 1;
    case ui::Msg::Command:
      if (ui::command_id(wp) == printdlg::kCancel) fAbort = 1;
      return 1;
    case ui::Msg::Close:
      fAbort = 1;
      return 1;
    default:
      if (msg == kPageStep && g_running != nullptr) {
        page_step(dlg, *g_running);
        return 1;
      }
      return 0;
  }
}

PrintOutcome run_print_job(ui::Window owner, const std::string& title, const PrintDocument& doc) {
  if (g_running != nullptr) return PrintOutcome::Failed;  // one job at a time
  szTitle = title;
  std::unique_ptr<ui::PrintJob> job = GETPRINTERDC();
  fAbort = 0;
  if (job == nullptr) {
    // Without any printer the document can still be kept, as a PDF file.
    const ui::FileDialogResult chosen = pdf_file_job(owner, job);
    if (chosen == ui::FileDialogResult::Cancelled) return PrintOutcome::Cancelled;
    if (chosen == ui::FileDialogResult::Failed) {
      cannot_print();
      return PrintOutcome::Failed;
    }
  }
  job->set_abort_check([] { return ABORTPROC(nullptr, 0) != 0; });
  if (!job->start(szTitle)) {
    cannot_print();
    return PrintOutcome::Failed;
  }
  if (ui::find_dialog("8600") == nullptr) register_print_dialog();
  g_stats = PrintStats();
  Running r;
  r.job = job.get();
  r.doc = &doc;
  g_running = &r;
  ui::dialog_box("8600", owner, PRINTDLGPROC);
  g_running = nullptr;
  hwndPDlg = 0;
  if (fAbort) {
    job->abort();
    return PrintOutcome::Cancelled;
  }
  // A dialog that went before the last page (its window destroyed) fails the job too.
  if (!r.finished || !job->end()) {
    job->abort();
    cannot_print();
    return PrintOutcome::Failed;
  }
  return PrintOutcome::Printed;
}

void register_print_dialog() {
  using ui::ControlKind;
  using ui::ControlTemplate;
  auto line = [](int id, const char* text, int y) {
    return ControlTemplate(ControlKind::StaticText, id, text, {6, y, 208, 10}, ui::kCentre);
  };
  ui::register_dialog(ui::DialogTemplate(
      "8600", "Print", 220, 96,
      {line(-1, "Printing", 6), line(printdlg::kTitle, "", 16), line(-1, "on the", 28),
       line(printdlg::kDevice, "", 38), line(-1, "on", 50), line(printdlg::kPort, "", 60),
       ControlTemplate(ControlKind::DefaultButton, printdlg::kCancel, "Cancel", {85, 76, 50, 14})}));
}
