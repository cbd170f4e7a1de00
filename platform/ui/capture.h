// Captures what a widget or a surface shows into an image or a PNG file (tests, unattended checks).
#pragma once

#include <QImage>
#include <string>

#include "platform/ui/surface.h"

class QWidget;

namespace ui {

// The widget as it would appear on screen, with its children (also when hidden or offscreen).
// A null image for no widget.
QImage grab_widget(QWidget* widget);
// Writes the widget's picture, or a surface's backing image, as PNG; false when there is nothing
// to capture or the file cannot be written.
bool capture_widget_png(QWidget* widget, const std::string& path);
bool capture_surface_png(const Surface& surface, const std::string& path);

}  // namespace ui
