// A widget that shows a Surface and reports the mouse: the drawing area of charts and dialogs.
//
// The surface follows the widget's size (keeping what was drawn); paintEvent copies the backing image,
// so the widget repaints without asking the program to draw again. A DC on surface() makes the widget
// repaint the area it drew when the DC ends.
#pragma once

#include <QWidget>
#include <functional>

#include "platform/ui/surface.h"

namespace ui {

enum class MouseAction { Move, LeftDown, LeftUp, LeftDoubleClick, RightDown, RightUp };

struct MouseEvent {
  MouseAction action = MouseAction::Move;
  int x = 0, y = 0;  // pixels of the drawing area (may lie outside it while a button is held)
  bool shift = false;
  bool ctrl = false;
  bool left_button = false;  // held after the event
  bool right_button = false;
};

class DrawingArea : public QWidget {
  Q_OBJECT

 public:
  // size, when given, is the initial size of the widget and the surface.
  explicit DrawingArea(QWidget* parent = nullptr, QSize size = QSize(), Colour background = kWhite);
  ~DrawingArea() override;

  // The surface follows the widget's size, also while the widget is hidden (see Surface::follow_size).
  Surface& surface();
  const Surface& surface() const { return surface_; }

  // Receives every mouse move (also with no button held) and left and right button changes.
  void set_mouse_handler(std::function<void(const MouseEvent&)> handler) {
    mouse_handler_ = std::move(handler);
  }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  void report(MouseAction action, QMouseEvent* e);
  Surface surface_;
  std::function<void(const MouseEvent&)> mouse_handler_;
};

// Paints a surface's pixels of area onto a painter at the same place (area outside the surface gets
// the surface's background): for any widget that shows a Surface.
void paint_surface(QPainter& painter, const Surface& surface, const QRect& area);

}  // namespace ui
