// Message boxes on QMessageBox, run in the window layer's own modal loop.
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include "platform/ui/automation_impl.h"
#include "platform/ui/window_impl.h"

namespace ui {

namespace {

// Gets one BoxAnswer by one of three routes: detail::box_answer supplies it, the closing answer
// stands in when no QApplication exists, or a QMessageBox is shown. The shown box runs without
// exec(): run_loop turns until the box finishes, is closed or is deleted, and the clicked button
// is then read back. The last two routes report through box_answered; the first returns before it.
QMessageBox::Icon icon_of(BoxIcon i) {
  switch (i) {
    case BoxIcon::Information:
      return QMessageBox::Information;
    case BoxIcon::Exclamation:
      return QMessageBox::Warning;
    case BoxIcon::Stop:
      return QMessageBox::Critical;
    case BoxIcon::Question:
      return QMessageBox::Question;
    case BoxIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttons_of(BoxButtons b) {
  switch (b) {
    case BoxButtons::Ok:
      return QMessageBox::Ok;
    case BoxButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case BoxButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case BoxButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

// The answer when the box is closed without a button.
BoxAnswer escape_answer(BoxButtons b) {
  switch (b) {
    case BoxButtons::Ok:
      return BoxAnswer::Ok;
    case BoxButtons::YesNo:
      return BoxAnswer::No;
    default:
      return BoxAnswer::Cancel;
  }
}

}  // namespace

BoxAnswer message_box(Window owner, const std::string& text, const std::string& caption, BoxStyle style) {
  BoxAnswer answer = BoxAnswer::Ok;
  if (detail::box_answer(caption, text, style, answer)) return answer;
  // Without a QApplication no widget can be made, so a YesNo box answers No as if closed.
  if (!qApp) {
    answer = escape_answer(style.buttons);
    detail::box_answered(answer);
    return answer;
  }
  QWidget* parent = frame_of(owner);
  // Turns null if the box is deleted during the loop, for instance along with its parent, hence
  // the tests below.
  QPointer<QMessageBox> box =
      new QMessageBox(icon_of(style.icon), QString::fromStdString(caption), QString::fromStdString(text),
                      buttons_of(style.buttons), parent ? parent->window() : nullptr);
  // A closed box must outlive the loop so that its clicked button can be read; deleteLater frees
  // it afterwards.
  box->setAttribute(Qt::WA_DeleteOnClose, false);
  box->setWindowModality(Qt::NonModal);  // QMessageBox makes itself modal to the application
  const detail::ModalScope blocking(owner, box);
  bool finished = false;
  QObject::connect(box, &QMessageBox::finished, [&finished] { finished = true; });
  box->show();
  detail::LoopSpec spec;
  spec.done = [&] { return finished || !box; };
  spec.idle_owner = owner;
  spec.idle_source = IdleSource::Dialog;
  // Setting close also makes run_loop list this loop for close_innermost_modal.
  spec.close = [&finished] { finished = true; };  // no button clicked: the Escape answer
  detail::run_loop(spec);
  // Stands when no button matches: a YesNo box ended through spec.close has no clicked button, so
  // it stays No.
  answer = escape_answer(style.buttons);
  if (box) {
    switch (box->standardButton(box->clickedButton())) {
      case QMessageBox::Ok:
        answer = BoxAnswer::Ok;
        break;
      case QMessageBox::Cancel:
        answer = BoxAnswer::Cancel;
        break;
      case QMessageBox::Yes:
        answer = BoxAnswer::Yes;
        break;
      case QMessageBox::No:
        answer = BoxAnswer::No;
        break;
      default:
        break;
    }
    box->hide();
    box->deleteLater();
  }
  detail::box_answered(answer);
  return answer;
}

void beep() {
  // Counted even when no QApplication can sound it.
  detail::count_beep();
  if (qApp) QApplication::beep();
}

}  // namespace ui
