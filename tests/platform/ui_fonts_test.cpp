// Fonts must exist: without any, Qt draws every glyph as a box and says nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>

TEST(UiFonts, AFontFamilyWithLatinGlyphsIsInstalled) {
  const QStringList families = QFontDatabase::families();
  ASSERT_FALSE(families.isEmpty()) << "no font families: install fonts-dejavu-core";
  const QFontMetrics fm(QApplication::font());
  for (QChar c : QString("Quotix 0123456789 \xc2\xa3"))
    EXPECT_TRUE(fm.inFont(c)) << "no glyph for U+" << std::hex << c.unicode();
  EXPECT_GT(fm.horizontalAdvance("WWWW"), fm.horizontalAdvance("iiii"));
}
