// WrappedText breaks a text object's lines exactly as a writer that drives the shared layout
// with the object's text rectangle does.

#include <gtest/gtest.h>

#include <cmath>

#include "report/objects.h"
#include "text/draw_text.h"
#include "text/html_tags.h"

using namespace talaba;

namespace {

// The lines the way the PDF writer asks for them: the box rounded, half the frame width off
// each framed side, the gaps, the rectangle handed to the shared layout.
QString WriterLines(const TrpCustomMemoView& m) {
  const double fw = m.Frame.Width;
  auto round = [](double v) { return static_cast<int>(std::nearbyint(v)); };
  int l = round(m.AbsLeft()), t = round(m.AbsTop()), r = round(m.AbsLeft() + m.Width),
      b = round(m.AbsTop() + m.Height);
  if (m.Frame.Typ & ftLeft) l += round((fw - 1) / 2);
  if (m.Frame.Typ & ftRight) r -= round(fw / 2);
  if (m.Frame.Typ & ftTop) t += round((fw - 1) / 2);
  if (m.Frame.Typ & ftBottom) b -= round(fw / 2);
  const int gx = round(m.GapX), gy = round(m.GapY);
  const QRect rect = TrpDrawText::TextRect(l + gx, t + gy, r - gx + 1, b - gy + 1);
  TrpLayoutLock layout;
  layout->UseFont(m.Font);
  layout->UseTextOptions(m.WordWrap, m.AllowHTMLTags, m.RTLReading, m.WordBreak, m.Clipped, m.Wysiwyg,
                         m.Rotation);
  layout->UseSpacing(m.ParagraphGap, m.CharSpacing, m.LineSpacing);
  layout->UseBox(rect, rect, 1, 1, 1);
  layout->UseLines(m.Memo);
  return m.AllowHTMLTags ? StripTags(layout->LayoutLines()) : layout->LayoutLines();
}

}  // namespace

TEST(WrappedText, BreaksAsTheWritersDo) {
  struct Case {
    const char* text;
    double left, width, height;
    double frame;  // frame width on all sides, 0 for none
    int rotation;
    bool tags, wordBreak;
    double gap;
  };
  const Case cases[] = {
      {"Abdurahmonov Abdulloh Abdulazizovich Toshkentlik", 86.92919, 238.11039, 18.89765, 0, 0, false, false,
       0},
      {"Abdurahmonov Abdulloh Abdulazizovich", 86.5, 120, 40, 3, 0, false, false, 0},
      {"<b>Oʻzbekiston</b> Milliy <i>Universiteti</i> talabalari roʻyxati", 10.4, 150, 60, 1, 0, true, false,
       12},
      {"Xalqaro munosabatlar fakulteti talabalari", 0, 40, 200, 0, 90, false, false, 0},
      {"Supercalifragilisticexpialidocious", 0, 60, 100, 2, 0, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TrpMemoView m;
    m.Left = c.left;
    m.Width = c.width;
    m.Height = c.height;
    m.Font.SetHeight(-15);
    m.Memo = QStringList{QString::fromUtf8(c.text)};
    m.Rotation = c.rotation;
    m.AllowHTMLTags = c.tags;
    m.WordBreak = c.wordBreak;
    m.ParagraphGap = c.gap;
    if (c.frame > 0) {
      m.Frame.Typ = ftAll;
      m.Frame.SetWidth(c.frame);
    }
    const QString wrapped = m.WrappedText(true);
    EXPECT_EQ(wrapped, WriterLines(m));
    EXPECT_GT(wrapped.count("\r\n"), 0) << wrapped.toStdString();
    EXPECT_FALSE(wrapped.contains(u'<'));
  }
}

TEST(WrappedText, WithoutWrapOnlyTheTagsGo) {
  TrpMemoView m;
  m.Width = 30;
  m.Height = 20;
  m.Memo = QStringList{"<b>Talaba</b> ro'yxati", "ikkinchi <u>qator</u>"};
  EXPECT_EQ(m.WrappedText(false), m.Text());  // tags not allowed: they are text
  m.AllowHTMLTags = true;
  EXPECT_EQ(m.WrappedText(false), QString("Talaba ro'yxati\r\nikkinchi qator"));
  m.WordWrap = false;
  EXPECT_EQ(m.WrappedText(true), QString("Talaba ro'yxati\r\nikkinchi qator"));
  m.WordWrap = true;
  EXPECT_EQ(m.WrappedText(true).split("\r\n").size(), 4);
}
