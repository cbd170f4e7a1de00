// A widget that shows a Surface and reports the mouse.
#include "platform/ui/drawing_area.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace ui {

// Shows a Surface in a widget and turns Qt mouse events into MouseEvent values. A change on the
// surface calls back with its area, update() schedules a repaint, and paintEvent copies the pixels
// through paint_surface, which fills whatever lies beyond the surface with its background: for a
// 100 by 50 surface and a 120 by 50 area, the 20-pixel strip on the right is filled. The mouse
// handlers share report(), which does nothing until a handler is set.
void paint_surface(QPainter& painter, const Surface& surface, const QRect& area) {
  QRect inside = area.intersected(QRect(QPoint(0, 0), surface.size()));
  if (!inside.isEmpty()) painter.drawImage(inside.topLeft(), surface.image(), inside);
  QRegion outside = QRegion(area).subtracted(QRegion(inside));
  for (const QRect& r : outside) painter.fillRect(r, to_qcolor(surface.background()));
}

DrawingArea::DrawingArea(QWidget* parent, QSize size, Colour background)
    : QWidget(parent), surface_(size, background) {
  // paint_surface covers the whole exposed area, so Qt need not erase it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Qt delivers moves only while a button is held.
  setMouseTracking(true);
  if (size.isValid() && !size.isEmpty()) resize(size);
  surface_.set_on_changed([this](const QRect& area) { update(area); });
  surface_.set_size_source([this] { return QWidget::size(); });
}

DrawingArea::~DrawingArea() {
  // surface_ is destroyed after this body has run, so the callback that uses the widget is taken
  // off first.
  surface_.set_on_changed({});
}

Surface& DrawingArea::surface() {
  surface_.follow_size();
  return surface_;
}

QSize DrawingArea::sizeHint() const {
  return surface_.size().isEmpty() ? QSize(100, 100) : surface_.size();
}

void DrawingArea::paintEvent(QPaintEvent* e) {
  // A resize refused while a DC was open is caught up here.
  QPainter p(this);
  paint_surface(p, surface(), e->rect());
}

void DrawingArea::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  surface();
}

void DrawingArea::report(MouseAction action, QMouseEvent* e) {
  if (!mouse_handler_) return;
  MouseEvent m;
  m.action = action;
  QPoint pos = e->position().toPoint();
  m.x = pos.x();
  m.y = pos.y();
  m.shift = e->modifiers() & Qt::ShiftModifier;
  m.ctrl = e->modifiers() & Qt::ControlModifier;
  m.left_button = e->buttons() & Qt::LeftButton;
  m.right_button = e->buttons() & Qt::RightButton;
  mouse_handler_(m);
}

void DrawingArea::mouseMoveEvent(QMouseEvent* e) {
  report(MouseAction::Move, e);
}

void DrawingArea::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton)
    report(MouseAction::LeftDown, e);
  else if (e->button() == Qt::RightButton)
    report(MouseAction::RightDown, e);
}

void DrawingArea::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton)
    report(MouseAction::LeftUp, e);
  else if (e->button() == Qt::RightButton)
    report(MouseAction::RightUp, e);
}

// Qt sends this in place of the second press, so a right double click is reported as another
// RightDown and no press is lost.
void DrawingArea::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton)
    report(MouseAction::LeftDoubleClick, e);
  else if (e->button() == Qt::RightButton)
    report(MouseAction::RightDown, e);
}

}  // namespace ui
