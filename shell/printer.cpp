// The default printer's names, kept settings and set-up dialog.
#include "shell/printer.h"

// Rereads the default printer's entry for every job or set-up and shares the result through
// szDevice, szDriver, szPort, iPrinter and hInitData. The split fills its outputs only once all
// three parts have passed; "A,B,C,D" gives the port "C,D".
bool split_printer_entry(const std::string& entry, std::string& device, std::string& driver,
                         std::string& port) {
  device.clear();
  driver.clear();
  port.clear();
  const size_t first = entry.find(',');
  const size_t second = first == std::string::npos ? std::string::npos : entry.find(',', first + 1);
  if (second == std::string::npos) return false;
  std::string dev = entry.substr(0, first), drv = entry.substr(first + 1, second - first - 1),
              prt = entry.substr(second + 1);
  if (dev.empty() || drv.empty() || prt.empty()) return false;
  device = std::move(dev);
  driver = std::move(drv);
  port = std::move(prt);
  return true;
}

std::unique_ptr<ui::PrintJob> GETPRINTERDC() {
  iPrinter = 0;
  if (!split_printer_entry(printer_services.entry(), szDevice, szDriver, szPort)) return nullptr;
  // Compares with the name just read, so it must follow the split. A missing printer returns
  // earlier and leaves the kept settings in place.
  if (hInitData && hInitData->device != szDevice) hInitData.reset();
  const ui::PrinterCaps caps = printer_services.caps(szDevice);
  if (!caps.can_print) return nullptr;
  auto job = std::make_unique<ui::PrintJob>();
  if (hInitData) job->set_settings(hInitData->settings);
  iPrinter = caps.has_setup ? 2 : 1;
  return job;
}

int GETINITIALIZATIONDATA(ui::Window w) {
  // The returned job is dropped; the call serves to refresh szDevice, iPrinter and hInitData.
  GETPRINTERDC();
  if (iPrinter != 2) return 0;
  ui::PageSettings settings = hInitData ? hInitData->settings : ui::PageSettings{};
  if (!printer_services.setup(ui::widget_of(w), settings)) return 0;
  hInitData = PrinterInitData{szDevice, std::move(settings)};
  return 1;
}
