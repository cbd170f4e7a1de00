// The toolbar buttons: their table, places, bitmaps drawn in code, and their creation.
#include "shell/toolbar.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "shell/extensions.h"
#include "shell/help_window.h"
#include "shell/shell_state.h"
#include "shell/timer_tick.h"
#include "shell/tips.h"
#include "teletext/teletext_font.h"

// Builds the toolbar from one table and keeps its buttons in step with the menus. A button's index
// in kToolbar ties everything together: its place, its tip, its picture in draw_icon and its slot
// in hwndButton, so reordering rows means reordering the pictures too. install_toolbar puts the
// functions into the shell's hooks; create_toolbar then makes the controls with a normal and a
// pressed bitmap, both painted in code. Later, sync_toolbar_states enables or greys each existing
// button according to the menu command or popup menu named in its row.
const ToolbarButton kToolbar[kToolbarButtons] = {
    {120, 0, 3, 110, nullptr},   {130, 0, 4, 101, nullptr},       {190, 10, 5, 205, nullptr},
    {140, 10, 6, 613, nullptr},  {150, 20, 7, 611, nullptr},      {160, 20, 8, 612, nullptr},
    {180, 30, 9, 300, nullptr},  {210, 30, 10, 0, "scport"},      {220, 30, 11, 0, "scanal"},
    {230, 30, 12, 0, "scype"},   {240, 30, 13, 0, "alarmchoice"}, {200, 40, 14, 811, nullptr},
    {170, 40, 15, 106, nullptr},
};

// The gap in the table is the running total of the spaces between groups, not the space before one
// button: 0 for buttons 0 and 1, 10 for 2 and 3, 20 for 4 and 5, 30 for 6 to 10, 40 for the last
// two. With cw = 8, button 0 starts at 192 and button 2 at 202 plus two pitches.
int toolbar_x(int j, int cw) {
  return 24 * cw + kToolbarPitch * j + kToolbar[j].gap;
}

// Uses the same origin, pitch and gaps as toolbar_x, and the two must change together or tips name
// the wrong button. Only x is tested; the caller checks the height.
int toolbar_button_at(int x, int cw) {
  const int rel = x - 24 * cw;
  for (int j = 0; j < kToolbarButtons; ++j) {
    const int left = kToolbar[j].gap + kToolbarPitch * j;
    // Both bounds are strict, so the column where one button's cell ends and the next begins
    // belongs to neither, and the space between groups gives -1 as well.
    if (left < rel && rel < left + kToolbarPitch) return j;
  }
  return -1;
}

namespace {

// The face colour fills the bitmap's background and also serves as the lower right edge of a
// pressed button, which makes that edge vanish.
const QColor kFace(212, 208, 200);
const QColor kLight(255, 255, 255);
const QColor kShadow(128, 128, 128);
const QColor kDark(0, 0, 0);
const QColor kInk(0, 0, 128);

// A page with lines of text, top-left at (x, y).
void draw_page(QPainter& p, int x, int y, int w, int h) {
  p.setPen(kDark);
  p.setBrush(Qt::white);
  // With a one-pixel pen drawRect covers one pixel more than the size given, so w - 1 and h - 1
  // make the page exactly w by h.
  p.drawRect(x, y, w - 1, h - 1);
  p.setPen(kShadow);
  // Text lines lie on every second row and stay inside the outline: a page 13 high gets four, at
  // offsets 3, 5, 7 and 9. The pen is left grey, so a caller that draws on must set its own.
  for (int ly = y + 3; ly < y + h - 2; ly += 2) p.drawLine(x + 2, ly, x + w - 3, ly);
}

// A small television with a screen, its screen's rectangle returned for the caller's picture.
QRect draw_tv(QPainter& p, int x, int y, int w, int h) {
  p.setPen(kDark);
  p.setBrush(QColor(90, 90, 90));
  p.drawRect(x, y, w - 1, h - 1);
  // The casing is two pixels wide at the left and top and three at the right and bottom; a 20 by
  // 16 set has a screen of 15 by 11.
  const QRect screen(x + 2, y + 2, w - 5, h - 5);
  p.fillRect(screen, Qt::black);
  // The foot lies on the row just below the casing, so the whole picture is h + 1 rows high.
  p.drawLine(x + w / 2 - 3, y + h, x + w / 2 + 3, y + h);
  return screen;
}

// The case numbers are indexes into kToolbar, not control ids. Coordinates are pixels of the whole
// bitmap, frame included; toolbar_bitmap sets the clip and the pressed offset beforehand. An
// unknown index draws nothing.
void draw_icon(QPainter& p, int j) {
  switch (j) {
    case 0: {  // Load Data: an open folder
      p.setPen(kDark);
      p.setBrush(QColor(230, 190, 60));
      p.drawRect(3, 7, 16, 11);
      p.drawRect(3, 5, 6, 2);
      p.setBrush(QColor(250, 220, 110));
      // The front flap is painted after the back of the folder and covers its lower part, which
      // makes the folder look open.
      const QPoint flap[] = {{5, 10}, {21, 10}, {18, 18}, {3, 18}};
      p.drawPolygon(flap, 4);
      break;
    }
    case 1: {  // Save Data: a diskette
      p.setPen(kDark);
      p.setBrush(QColor(40, 40, 140));
      p.drawRect(4, 3, 15, 16);
      p.fillRect(7, 4, 9, 6, Qt::white);
      p.fillRect(7, 13, 9, 6, QColor(170, 170, 170));
      p.fillRect(12, 14, 2, 4, QColor(40, 40, 140));
      break;
    }
    case 2: {  // Teletext Load: a television with an arrow down into a page
      const QRect s = draw_tv(p, 2, 2, 14, 11);
      p.fillRect(s.x() + 1, s.y() + 1, s.width() - 2, 2, QColor(255, 255, 0));
      p.fillRect(s.x() + 1, s.y() + 4, s.width() - 4, 1, QColor(0, 255, 255));
      draw_page(p, 12, 11, 9, 10);
      p.setPen(QColor(200, 0, 0));
      p.setBrush(QColor(220, 0, 0));
      const QPoint arrow[] = {{5, 15}, {10, 15}, {7, 19}, {8, 19}};
      p.drawPolygon(arrow, 3);
      p.drawLine(7, 13, 7, 15);
      break;
    }
    case 3: {  // Cut: scissors
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QPen(kDark, 1.5));
      p.drawLine(QPointF(8, 3), QPointF(13.5, 14));
      p.drawLine(QPointF(15, 3), QPointF(9.5, 14));
      p.setPen(QPen(QColor(180, 0, 0), 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(8, 17), 3, 3);
      p.drawEllipse(QPointF(15, 17), 3, 3);
      p.setRenderHint(QPainter::Antialiasing, false);
      break;
    }
    case 4:  // Copy: two pages
      draw_page(p, 3, 3, 11, 13);
      // The second page overlaps the first from (9, 8), and its white fill hides the corner
      // beneath.
      draw_page(p, 9, 8, 11, 13);
      break;
    case 5: {  // Paste: a clipboard with a page
      p.setPen(kDark);
      p.setBrush(QColor(170, 120, 60));
      p.drawRect(3, 4, 13, 16);
      p.setBrush(QColor(190, 190, 190));
      p.drawRect(6, 2, 7, 3);
      draw_page(p, 10, 8, 11, 13);
      break;
    }
    case 6: {  // Plot Graphs: a line chart on axes
      p.setPen(kDark);
      p.drawLine(3, 3, 3, 20);
      p.drawLine(3, 20, 21, 20);
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QPen(QColor(200, 0, 0), 1.5));
      const QPointF line[] = {{4, 16}, {8, 12}, {11, 14}, {15, 7}, {20, 4}};
      p.drawPolyline(line, 5);
      p.setRenderHint(QPainter::Antialiasing, false);
      break;
    }
    case 7: {  // Portfolio: a briefcase
      p.setPen(kDark);
      p.setBrush(QColor(140, 80, 30));
      p.drawRect(2, 8, 19, 12);
      p.setBrush(Qt::NoBrush);
      p.drawRect(8, 5, 7, 3);
      p.fillRect(10, 13, 3, 3, QColor(230, 200, 60));
      break;
    }
    case 8: {  // Analyse: a magnifying glass over a chart
      p.setPen(QColor(0, 130, 0));
      p.drawLine(2, 18, 6, 12);
      p.drawLine(6, 12, 9, 15);
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QPen(kDark, 1.5));
      p.setBrush(QColor(200, 230, 255));
      p.drawEllipse(QPointF(13, 9), 5.5, 5.5);
      p.setPen(QPen(kDark, 3));
      p.drawLine(QPointF(17, 13), QPointF(21, 18));
      p.setRenderHint(QPainter::Antialiasing, false);
      break;
    }
    case 9: {  // PE + Yield: bars with a percent sign
      p.setPen(kDark);
      p.setBrush(QColor(0, 120, 200));
      p.drawRect(3, 12, 3, 8);
      p.setBrush(QColor(0, 160, 60));
      p.drawRect(7, 7, 3, 13);
      p.setBrush(QColor(220, 120, 0));
      p.drawRect(11, 10, 3, 10);
      p.setPen(QColor(160, 0, 0));
      p.drawEllipse(15, 3, 2, 2);
      p.drawEllipse(19, 8, 2, 2);
      p.drawLine(20, 3, 15, 10);
      break;
    }
    case 10: {  // Alarms: a bell
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(kDark);
      p.setBrush(QColor(240, 200, 40));
      QPainterPath bell;
      // The two curves mirror each other about x = 11.5, where they meet at the top, so a control
      // point moved on one side needs its counterpart moved on the other.
      bell.moveTo(5, 17);
      bell.cubicTo(7, 15, 6, 5, 11.5, 4);
      bell.cubicTo(17, 5, 16, 15, 18, 17);
      bell.closeSubpath();
      p.drawPath(bell);
      p.drawEllipse(QPointF(11.5, 18.5), 1.8, 1.8);
      p.setRenderHint(QPainter::Antialiasing, false);
      p.drawLine(11, 2, 12, 2);
      break;
    }
    case 11: {  // Teletext Window: a television showing a coloured page
      const QRect s = draw_tv(p, 2, 3, 20, 16);
      const QColor rows[] = {QColor(255, 255, 0), QColor(0, 255, 255), QColor(0, 255, 0),
                             QColor(255, 255, 255)};
      // Odd rows are 4 pixels shorter, so on the 15-pixel screen the stripes alternate between 11
      // and 7 pixels and look like lines of text.
      for (int r = 0; r < 4; ++r)
        p.fillRect(s.x() + 2, s.y() + 1 + r * 3, s.width() - 4 - (r % 2) * 4, 2, rows[r]);
      break;
    }
    case 12: {  // Print: a printer with a page
      // Order matters here: the printer's body, starting at row 10, hides the foot of this sheet,
      // and the printed sheet drawn last lies over the body from row 15.
      draw_page(p, 7, 2, 10, 9);
      p.setPen(kDark);
      p.setBrush(QColor(160, 160, 160));
      p.drawRect(2, 10, 19, 7);
      p.fillRect(17, 12, 2, 2, QColor(0, 200, 0));
      draw_page(p, 6, 15, 12, 7);
      break;
    }
    default:
      break;
  }
}

}  // namespace

QImage toolbar_bitmap(int j, bool pressed) {
  const int n = kToolbarBitmapSize;
  QImage img(n, n, QImage::Format_RGB32);
  img.fill(kFace);
  // An index outside the table gives a plain square in the face colour, without frame or picture.
  if (j < 0 || j >= kToolbarButtons) return img;
  QPainter p(&img);
  // The frame: raised (light top-left, dark bottom-right) or sunk when pressed.
  p.setPen(kDark);
  p.setBrush(Qt::NoBrush);
  p.drawRect(0, 0, n - 1, n - 1);
  p.setPen(pressed ? kShadow : kLight);
  p.drawLine(1, 1, n - 3, 1);
  p.drawLine(1, 1, 1, n - 3);
  p.setPen(pressed ? kFace : kShadow);
  p.drawLine(1, n - 2, n - 2, n - 2);
  p.drawLine(n - 2, 1, n - 2, n - 2);
  // The clip keeps the picture off the outline and the bevel, which take the outer two pixels on
  // each side. It is set before the shift because Qt fixes a clip in the coordinates valid at that
  // moment; set afterwards it would move by a pixel too, and a pressed picture could paint over
  // the bevel.
  p.setClipRect(2, 2, n - 4, n - 4);
  if (pressed) p.translate(1, 1);
  draw_icon(p, j);
  return img;
}

// Resource numbers are the button's id plus 1000 for the normal picture and plus 3000 for the
// pressed one: 1120 and 3120 are the two states of button 120. Any other number gives a null
// image.
QImage toolbar_resource_bitmap(int resource) {
  for (int j = 0; j < kToolbarButtons; ++j) {
    if (resource == kToolbar[j].id + 1000) return toolbar_bitmap(j, false);
    if (resource == kToolbar[j].id + 3000) return toolbar_bitmap(j, true);
  }
  return QImage();
}

void create_toolbar(ui::Window main) {
  for (int j = 0; j < kToolbarButtons; ++j) {
    // The places are computed once from cw, so the character width must be known before the
    // toolbar is made.
    const ui::Window b =
        ui::create_control(main, ui::ControlKind::BitmapButton, kToolbar[j].id, "",
                           {toolbar_x(j, cw), kToolbarTop, kToolbarBitmapSize, kToolbarBitmapSize});
    // The handle is stored even when creation failed; the 0 overwrites any old value, and
    // sync_toolbar_states passes over slots without a window.
    hwndButton[kToolbarFirst + j] = b;
    if (b == 0) continue;
    const QImage normal = toolbar_bitmap(j, false);
    ui::set_button_image(b, normal);
    // The bitmap is the whole button: no frame of the style around it, and the pressed bitmap
    // while the button is held down.
    if (auto* pb = qobject_cast<QPushButton*>(ui::widget_of(b))) {
      pb->setStyleSheet("QPushButton { border: none; padding: 0px; margin: 0px; }");
      // Without a focus policy, clicking a button leaves the keyboard focus where it was.
      pb->setFocusPolicy(Qt::NoFocus);
      const QIcon up(QPixmap::fromImage(normal));
      const QIcon down(QPixmap::fromImage(toolbar_bitmap(j, true)));
      // The icons are captured by value and outlive this loop. With pb as the context object the
      // connections end with the button. Qt also emits released when the pointer is dragged off a
      // held button, so the normal picture returns then too.
      QObject::connect(pb, &QPushButton::pressed, pb, [pb, down] { pb->setIcon(down); });
      QObject::connect(pb, &QPushButton::released, pb, [pb, up] { pb->setIcon(up); });
    }
  }
}

namespace {

// A command that the menu does not contain counts as enabled, so its button is never greyed for
// want of a menu item.
bool command_enabled(ui::Window main, int id) {
  return !ui::has_menu_item(main, id) || ui::is_menu_item_enabled(main, id);
}

// Searches depth first and stops at the first enabled command. An item with id 0 has no command of
// its own and counts only through its sub-items.
bool menu_has_enabled_item(ui::Window main, const ui::MenuItem& item) {
  if (item.id != 0 && command_enabled(main, item.id)) return true;
  for (const ui::MenuItem& sub : item.items)
    if (menu_has_enabled_item(main, sub)) return true;
  return false;
}

}  // namespace

void sync_toolbar_states(ui::Window main) {
  if (!ui::is_window(main)) return;
  for (int j = 0; j < kToolbarButtons; ++j) {
    const ui::Window b = hwndButton[kToolbarFirst + j];
    if (!ui::is_window(b)) continue;
    bool enabled = true;
    if (kToolbar[j].menu != nullptr) {
      // A button that opens a popup menu starts as disabled and needs one usable item at any
      // depth; a menu that cannot be found leaves it greyed. Buttons 7 to 10 are of this kind, the
      // others follow a single command.
      enabled = false;
      if (const ui::MenuTemplate* t = ui::find_menu(kToolbar[j].menu))
        for (const ui::MenuItem& item : t->items) enabled = enabled || menu_has_enabled_item(main, item);
    } else if (kToolbar[j].command != 0) {
      enabled = command_enabled(main, kToolbar[j].command);
    }
    // The state is set only when it differs, so repeated calls do not disturb buttons that are
    // already right.
    if (ui::is_enabled(b) != enabled) ui::enable_window(b, enabled);
  }
}

// Has to run before the shell calls these hooks. A font hook that is already set is kept, whereas
// the other hooks are replaced.
void install_toolbar() {
  // The teletext font is made at start-up once the store is loaded.
  if (shell_hooks.init_fonts == nullptr)
    shell_hooks.init_fonts = [](ui::Window) {
      // The text window gets its font only if the teletext font was installed, and its handle is
      // read when the hook runs, not now.
      return install_teletext_font() && apply_text_window_font(hwndTextWin);
    };
  shell_hooks.create_toolbar = create_toolbar;
  shell_hooks.timer_tick = TimerTick;
  // Takes down a tip still showing when the hook runs and clears its handle, so no stale window is
  // kept.
  shell_hooks.destroy = [](ui::Window) { remove_tip(); };
  register_help_commands();
}
