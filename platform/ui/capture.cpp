// Captures widgets and surfaces to images and PNG files.
#include "platform/ui/capture.h"

#include <QLayout>
#include <QPixmap>
#include <QWidget>

namespace ui {

QImage grab_widget(QWidget* widget) {
  if (!widget) return QImage();
  // A widget never shown has not laid out its children yet.
  widget->ensurePolished();
  if (QLayout* l = widget->layout()) l->activate();
  return widget->grab().toImage();
}

bool capture_widget_png(QWidget* widget, const std::string& path) {
  const QImage image = grab_widget(widget);
  return !image.isNull() && image.save(QString::fromStdString(path), "PNG");
}

bool capture_surface_png(const Surface& surface, const std::string& path) {
  return !surface.image().isNull() && surface.image().save(QString::fromStdString(path), "PNG");
}

}  // namespace ui
