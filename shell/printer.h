// The default printer: its names from the platform's entry, its kept page settings and its
// set-up dialog ("Printer Setup...").
//
// The platform announces no printer changes, so the entry is read again at every print and
// set-up. Settings accepted in the set-up dialog belong to the printer they were chosen for: once
// the default printer is another one they are dropped.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/print.h"
#include "platform/ui/window.h"

class QWidget;

// The default printer's device name, driver name and port (empty when there is no printer).
inline std::string szDevice;
inline std::string szDriver;
inline std::string szPort;
// 0 no printer, 1 a job can start on it, 2 it also offers a set-up dialog.
inline int iPrinter = 0;

// The settings last accepted in "Printer Setup..." and the device they were chosen for.
struct PrinterInitData {
  std::string device;
  ui::PageSettings settings;
};
inline std::optional<PrinterInitData> hInitData;

// The platform's printer services; tests put fakes in their place.
struct PrinterServices {
  std::function<std::string()> entry = ui::default_printer_entry;
  std::function<ui::PrinterCaps(const std::string& device)> caps = ui::printer_caps;
  std::function<bool(QWidget* parent, ui::PageSettings& settings)> setup = ui::printer_setup;
};
inline PrinterServices printer_services;

// The entry "device,driver,port" split at its first two commas (the port keeps any later ones);
// false, with all three cleared, when any of them is empty.
bool split_printer_entry(const std::string& entry, std::string& device, std::string& driver,
                         std::string& port);

// Reads the default printer's entry into szDevice, szDriver and szPort, drops settings kept for
// another device and sets iPrinter. Returns a job for the printer, not yet started, carrying the
// kept settings; nullptr when there is no printer.
std::unique_ptr<ui::PrintJob> GETPRINTERDC();

// "Printer Setup..." (107): the set-up dialog of the default printer, starting from the settings
// kept for it. Nonzero when the user accepted new settings (they become hInitData); 0 when the
// printer offers no set-up dialog (the PDF file, or no printer) or the user cancelled.
int GETINITIALIZATIONDATA(ui::Window w);
