// Every dialog template of the program, opened offscreen: the texts of its controls fit the room
// the template gives them, so no label, button or check box shows a cut text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>

#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "shell/missing_dialog.h"
#include "shell/print_job.h"
#include "shell/progress.h"
#include "shell/resources/alarm_dialogs.h"
#include "shell/resources/analysis_dialogs.h"
#include "shell/resources/chart_dialog.h"
#include "shell/resources/history_dialogs.h"
#include "shell/resources/portfolio_dialogs.h"
#include "shell/resources/results_dialogs.h"
#include "shell/resources/sector_dialogs.h"
#include "shell/resources/share_dialogs.h"
#include "shell/resources/share_lists_dialogs.h"

namespace {

// What of a control's text does not fit: empty when it all does.
std::string overflow(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->text().isEmpty()) return {};
    // A static text wraps: its lines must fit the height it was given.
    const int need = l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height();
    if (need > l->height())
      return "needs " + std::to_string(need) + " px of height, has " + std::to_string(l->height());
    if (!l->wordWrap() && l->sizeHint().width() > l->width()) return "too wide";
    return {};
  }
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    if (b->text().isEmpty()) return {};
    // A push button keeps a few pixels each side of its text; a check box or radio button its
    // indicator before it.
    const int text = b->fontMetrics().horizontalAdvance(QString(b->text()).remove('&'));
    const QStyle* st = b->style();
    int need = text + 8;
    if (qobject_cast<QCheckBox*>(b))
      need = st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) +
             st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b) + text;
    if (qobject_cast<QRadioButton*>(b))
      need = st->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, b) +
             st->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, b) + text;
    if (need > b->width())
      return "needs " + std::to_string(need) + " px of width, has " + std::to_string(b->width());
  }
  return {};
}

TEST(DialogLayout, EveryTemplateTextFitsItsControl) {
  register_dialogs();
  register_share_dialogs();
  register_share_lists_dialogs();
  register_sector_dialogs();
  register_portfolio_dialogs();
  register_history_dialogs();
  register_analysis_dialogs();
  register_alarm_dialogs();
  register_results_dialogs();
  register_chart_dialog();
  register_missing_dialog();
  register_print_dialog();
  const std::vector<std::string> names = ui::dialog_names();
  ASSERT_GT(names.size(), 20u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ui::dialog_box(name, 0, [](ui::Window dlg, ui::Msg m, ui::WParam, ui::LParam) -> ui::LParam {
      if (m != ui::Msg::InitDialog) return 0;
      for (QWidget* w : ui::widget_of(dlg)->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(ui::widget_of(dlg))) continue;
        const std::string why = overflow(w);
        const QString text = qobject_cast<QLabel*>(w)            ? qobject_cast<QLabel*>(w)->text()
                             : qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text()
                                                                 : QString();
        EXPECT_TRUE(why.empty()) << "\"" << text.toStdString() << "\": " << why;
      }
      ui::end_dialog(dlg, 1);
      return 1;
    });
  }
}

}  // namespace
