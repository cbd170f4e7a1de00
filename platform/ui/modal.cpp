// The owner-only rule of modal windows: the blocked top-level windows and their input filter.
#include "platform/ui/modal.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/ui/window_impl.h"

namespace ui {
namespace detail {
namespace {

struct Block {
  Window owner = 0;
  QPointer<QWidget> owner_top;  // the top-level window that takes no input meanwhile
  QPointer<QWidget> modal;      // the modal window, brought forward by a click on the owner
  Window dialog = 0;
};
std::vector<Block> g_blocks;  // in opening order; scopes nest, so the last one closes first

QWidget* top_of(Window owner) {
  QWidget* f = frame_of(owner);
  return f ? f->window() : nullptr;
}

}  // namespace

ModalScope::ModalScope(Window owner, QWidget* modal, Window dialog) {
  g_blocks.push_back({owner, top_of(owner), modal, dialog});
}

ModalScope::~ModalScope() {
  if (!g_blocks.empty()) g_blocks.pop_back();
}

bool input_blocked_widget(QWidget* w, QWidget** modal) {
  if (!w) return false;
  QWidget* top = w->window();
  for (auto it = g_blocks.rbegin(); it != g_blocks.rend(); ++it)
    if (it->owner_top && it->owner_top == top) {
      if (modal) *modal = it->modal;
      return true;
    }
  return false;
}

Window running_dialog_named(const std::string& name) {
  for (auto it = g_blocks.rbegin(); it != g_blocks.rend(); ++it)
    if (it->dialog && is_window(it->dialog) && dialog_name(it->dialog) == name) return it->dialog;
  return 0;
}

Window dialog_owner(Window dlg) {
  for (auto it = g_blocks.rbegin(); it != g_blocks.rend(); ++it)
    if (it->dialog == dlg) return it->owner;
  return 0;
}

}  // namespace detail

using namespace detail;

bool input_blocked(Window w) {
  return input_blocked_widget(frame_of(w), nullptr);
}

Window innermost_dialog() {
  for (auto it = g_blocks.rbegin(); it != g_blocks.rend(); ++it) {
    if (!it->modal) continue;  // gone already: look further down
    return is_window(it->dialog) ? it->dialog : 0;
  }
  return 0;
}

bool place_beside(Window w, Window anchor) {
  QWidget* a = frame_of(anchor);
  QWidget* m = frame_of(w);
  if (!a || !m || !a->isWindow() || !m->isWindow() || a == m) return false;
  QScreen* screen = a->screen() ? a->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
  constexpr int kGap = 8;
  // Frame geometries: with a window manager they include the title bar and borders, and
  // QWidget::move places a top-level window by its frame's top-left corner.
  const QRect af = a->frameGeometry();
  const QSize ms = m->frameGeometry().size().expandedTo(m->size());
  const int y = std::clamp(af.top(), area.top(), std::max(area.top(), area.bottom() + 1 - ms.height()));
  if (af.right() + 1 + kGap + ms.width() <= area.right() + 1) {
    m->move(af.right() + 1 + kGap, y);
  } else if (af.left() - kGap - ms.width() >= area.left()) {
    m->move(af.left() - kGap - ms.width(), y);
  } else if (af.width() + kGap + ms.width() <= area.width()) {
    // Neither side has room where the anchor stands: the pair, centred in the area.
    const int x = area.left() + (area.width() - af.width() - kGap - ms.width()) / 2;
    a->move(x, af.top());
    m->move(x + af.width() + kGap, y);
  } else {
    // A screen narrower than both: the anchor at the left edge, w at the right.
    a->move(area.left(), af.top());
    m->move(std::max(area.left(), area.right() + 1 - ms.width()), y);
  }
  return true;
}

}  // namespace ui
