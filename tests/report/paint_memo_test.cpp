// Painting a text object onto a bitmap: where the ink lands for alignment, rotation, scale,
// clipping, ruled lines, tags and right-to-left text.

#include "report/paint_memo.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>

#include "report/objects.h"
#include "text/font_face.h"
#include "text/font_fallback.h"

using namespace talaba;

namespace {

QImage Paint(const TrpCustomMemoView& m, double scale = 1, QSize size = {400, 300}) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  PaintMemoText(m, p, QRectF(m.Left * scale, m.Top * scale, m.Width * scale, m.Height * scale), scale, scale);
  p.end();
  return image;
}

bool Dark(QRgb c) { return qGray(c) < 160; }
bool Reddish(QRgb c) { return qRed(c) > 160 && qGreen(c) < 100 && qBlue(c) < 100; }

// The bounding box of the pixels that pass the test (empty when none do).
template <class Test>
QRect Ink(const QImage& image, Test test) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (test(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
  return box;
}
QRect Ink(const QImage& image) { return Ink(image, Dark); }

TrpMemoView Memo(const QString& text, double left = 20, double top = 20, double width = 200,
                 double height = 60) {
  TrpMemoView m;
  m.Left = left;
  m.Top = top;
  m.Width = width;
  m.Height = height;
  m.Memo = QStringList{text};
  return m;
}

}  // namespace

TEST(PaintMemo, AlignmentPlacesInkWhereThePdfPlacesText) {
  // Font 10 points (13 pixels); the left end of a line is GapX * 1.5 + Size * 0.01 into the
  // box, the right end GapX * 1.5 + Size * 0.01 short of the box less the shadow width and
  // twice GapX.
  const double a = 200 - 4 - 2 * 2, b = 2 + 0.1 + 1;
  struct Case {
    TrpHAlign align;
    double left, right;  // expected ink edges, within a pixel or two
  };
  TrpMemoView probe = Memo("Kurs");
  const QRect leftInk = Ink(Paint(probe));
  const double w = leftInk.width();
  const Case cases[] = {{TrpHAlign::haLeft, 20 + b, 20 + b + w},
                        {TrpHAlign::haRight, 20 + a + b - w, 20 + a + b},
                        {TrpHAlign::haCenter, 20 + b + (a - w) / 2, 20 + b + (a + w) / 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    TrpMemoView m = Memo("Kurs");
    m.HAlign = c.align;
    const QRect ink = Ink(Paint(m));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.left(), c.left, 2);
    EXPECT_NEAR(ink.right() + 1, c.right, 2);
    // The first baseline at the top: GapY - Size * 0.1 + line height (13 + 2); capitals sit on it.
    EXPECT_NEAR(ink.bottom() + 1, 20 + 1 - 1 + 15, 1.5);
    EXPECT_NEAR(ink.height(), 10, 2);  // cap height of a 13-pixel Arial, about 9.3 pixels
  }
}

TEST(PaintMemo, VerticalAlignmentAndLines) {
  TrpMemoView top = Memo("Talaba");
  top.Memo = QStringList{"Talaba", "Talaba"};
  TrpMemoView bottom = top;
  bottom.VAlign = TrpVAlign::vaBottom;
  TrpMemoView centre = top;
  centre.VAlign = TrpVAlign::vaCenter;
  const QRect t = Ink(Paint(top)), b = Ink(Paint(bottom)), c = Ink(Paint(centre));
  EXPECT_LT(t.top(), c.top());
  EXPECT_LT(c.top(), b.top());
  // Bottom: the last baseline is at H' - 2 GapY + GapY - Size * 0.1 = 56 - 2 + 1 - 1.
  EXPECT_NEAR(Ink(Paint(Memo("ABC", 20, 20, 200, 60)), Dark).bottom() + 1, 36, 1.5);
  TrpMemoView last = Memo("ABC");
  last.VAlign = TrpVAlign::vaBottom;
  EXPECT_NEAR(Ink(Paint(last)).bottom() + 1, 20 + 54, 1.5);
  // Two lines are one line height apart.
  EXPECT_NEAR(t.height() - Ink(Paint(Memo("Talaba"))).height(), 15, 2.5);
}

TEST(PaintMemo, RotationTurnsTheLines) {
  struct Case {
    int rotation;
    bool tall;  // the ink is a vertical strip
  };
  const Case cases[] = {{0, false}, {90, true}, {180, false}, {270, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    TrpMemoView m = c.tall ? Memo("Rotated text", 100, 20, 40, 200) : Memo("Rotated text", 20, 100, 200, 40);
    m.Rotation = c.rotation;
    const QRect ink = Ink(Paint(m));
    ASSERT_FALSE(ink.isEmpty());
    if (c.tall) {
      EXPECT_GT(ink.height(), 3 * ink.width());
      EXPECT_GE(ink.left(), 100 - 2);
      EXPECT_LE(ink.right(), 140 + 2);
    } else {
      EXPECT_GT(ink.width(), 3 * ink.height());
    }
  }
  // 90 degrees reads upwards: the capital R is at the bottom; 270 reads downwards.
  TrpMemoView up = Memo("R.....", 100, 20, 40, 200);
  up.Rotation = 90;
  TrpMemoView down = up;
  down.Rotation = 270;
  const QRect upInk = Ink(Paint(up)), downInk = Ink(Paint(down));
  const int upR = Ink(Paint(up), Dark).bottom(), downR = Ink(Paint(down), Dark).top();
  EXPECT_GT(upR - upInk.top(), upInk.height() / 2);
  EXPECT_LT(downR - downInk.top(), downInk.height() / 2);
  // Rotated across, the lines break at the box height: a text too long for 40 pixels stays on
  // one line along the 200-pixel height.
  TrpMemoView across = Memo("one two three four", 100, 20, 40, 200);
  across.Rotation = 90;
  EXPECT_LT(Ink(Paint(across)).width(), 16);
  // 45 degrees: a diagonal, as wide as it is high within a third.
  TrpMemoView diagonal = Memo("Diagonal text here", 100, 100, 120, 120);
  diagonal.Rotation = 45;
  const QRect d = Ink(Paint(diagonal));
  ASSERT_FALSE(d.isEmpty());
  EXPECT_GT(d.width(), 40);
  EXPECT_NEAR(double(d.height()) / d.width(), 1.0, 0.34);
}

TEST(PaintMemo, ScaleFollowsTheLayoutAtOneHundredPercent) {
  const TrpMemoView m = Memo("Familiya Ism Sharif", 20, 20, 200, 40);
  const QRect one = Ink(Paint(m, 1));
  const QRect two = Ink(Paint(m, 2, {800, 600}));
  EXPECT_NEAR(two.left(), 2 * one.left(), 2.5);
  EXPECT_NEAR(two.width(), 2 * one.width(), 3);
  EXPECT_NEAR(two.bottom(), 2 * one.bottom(), 3);
}

TEST(PaintMemo, ClippedToTheBox) {
  TrpMemoView m = Memo("A line far too long for this small box to hold", 20, 20, 60, 20);
  m.WordWrap = false;
  EXPECT_LE(Ink(Paint(m)).right(), 20 + 60 + 1);
  m.Clipped = false;
  EXPECT_GT(Ink(Paint(m)).right(), 20 + 60 + 20);
}

TEST(PaintMemo, RuledLinesAndFontLines) {
  TrpMemoView ruled = Memo("", 20, 20, 200, 40);
  ruled.Memo.clear();
  ruled.Underlines = true;  // 40 high, line height 15: two ruled lines
  const QImage image = Paint(ruled);
  int lines = 0;  // runs of dark rows (a smoothed line may cover two rows)
  for (int y = 1; y < image.height(); ++y)
    if (Dark(image.pixel(120, y)) && !Dark(image.pixel(120, y - 1))) ++lines;
  EXPECT_EQ(lines, 2);
  EXPECT_TRUE(Dark(image.pixel(120, 20 + 1 + 1 + 15)) || Dark(image.pixel(120, 20 + 1 + 1 + 15 - 1)));

  TrpMemoView plain = Memo("underlined");
  TrpMemoView under = plain;
  under.Font.Style = fsUnderline;
  TrpMemoView strike = plain;
  strike.Font.Style = fsStrikeOut;
  const QRect p = Ink(Paint(plain)), u = Ink(Paint(under)), s = Ink(Paint(strike));
  EXPECT_GT(u.bottom(), p.bottom());  // below the descender-free word
  EXPECT_EQ(s.bottom(), p.bottom());
  // The strike-out crosses the letters at about a third of the size above the baseline.
  const QImage struck = Paint(strike);
  int best = 0;
  for (int y = p.bottom() - 6; y < p.bottom(); ++y) {
    int across = 0;
    for (int x = p.left(); x <= p.right(); ++x)
      if (Dark(struck.pixel(x, y))) ++across;
    best = std::max(best, across);
  }
  EXPECT_GT(best, p.width() * 9 / 10);
}

TEST(PaintMemo, TagsRightToLeftAndJustified) {
  TrpMemoView tagged = Memo("plain <font color=\"#FF0000\">red</font> <b>bold</b>");
  tagged.AllowHTMLTags = true;
  const QImage image = Paint(tagged);
  const QRect red = Ink(image, Reddish);
  ASSERT_FALSE(red.isEmpty());
  const QRect all = Ink(image);
  EXPECT_GT(red.left(), all.left() + 20);  // "red" comes after "plain "
  EXPECT_LT(red.right(), all.right() - 20);
  // Tags are not painted as text: the tagged line is no wider than its visible text.
  TrpMemoView visible = Memo("plain red bold");
  EXPECT_LT(all.width(), Ink(Paint(visible)).width() + 6);

  TrpMemoView sub = Memo("H<sub>2</sub>O");
  sub.AllowHTMLTags = true;
  EXPECT_GT(Ink(Paint(sub)).bottom(), Ink(Paint(Memo("H2O"))).bottom());

  TrpMemoView arabic = Memo(QString::fromUtf8("السلام عليكم"));
  arabic.Font.Name = "Noto Sans Arabic";
  arabic.RTLReading = true;
  arabic.HAlign = TrpHAlign::haRight;
  const QRect ar = Ink(Paint(arabic));
  ASSERT_FALSE(ar.isEmpty());
  EXPECT_GT(ar.left(), 20 + 100);

  // Justified: every line but the last of a paragraph reaches the right end of the room.
  TrpMemoView block = Memo("one two three four five six seven eight nine ten eleven twelve", 20, 20, 120, 80);
  block.HAlign = TrpHAlign::haBlock;
  TrpMemoView ragged = block;
  ragged.HAlign = TrpHAlign::haLeft;
  const QImage bi = Paint(block), ri = Paint(ragged);
  const double roomEnd = 20 + 3.1 + (120 - 4 - 4);
  const QRect firstBlock = Ink(bi.copy(0, 20, 400, 17)), firstRagged = Ink(ri.copy(0, 20, 400, 17));
  EXPECT_NEAR(firstBlock.right() + 1, roomEnd, 2);
  EXPECT_LT(firstRagged.right() + 1, roomEnd - 3);
  EXPECT_EQ(firstBlock.left(), firstRagged.left());
}

TEST(PaintMemo, CharactersTheFaceLacksArePaintedInTheirFallbackFace) {
  // The Arial stand-in has no Arabic: the word is drawn in the face the layout chose for it, as
  // wide as the same word painted in that face by name, not as a row of empty boxes.
  const QString word = QString::fromUtf8("محمد");
  TrpMemoView inArial = Memo(word);
  inArial.Font.Name = "Arial";
  const FontFace& arial = FaceFor("Arial", false, false);
  ASSERT_FALSE(arial.HasGlyph(U'م'));
  const FontFace* fallback = FallbackFaceFor(arial, U'م', false, false);
  ASSERT_NE(fallback, nullptr);
  TrpMemoView inFallback = Memo(word);
  inFallback.Font.Name = FallbackFamily(*fallback);
  const QRect a = Ink(Paint(inArial)), f = Ink(Paint(inFallback));
  ASSERT_FALSE(a.isEmpty());
  EXPECT_NEAR(a.left(), f.left(), 1);
  EXPECT_NEAR(a.width(), f.width(), 1);
  EXPECT_NEAR(a.height(), f.height(), 1);
  // Mixed with Latin, the Latin word keeps Arial and the line is wider than either word.
  const QRect mixed = Ink(Paint(Memo(QString::fromUtf8("Ali ") + word)));
  EXPECT_GT(mixed.width(), a.width() + Ink(Paint(Memo("Ali"))).width());
}

TEST(PaintMemo, RecordedAndPrintedSurfaces) {
  TrpMemoView m = Memo(QString::fromUtf8("Talaba roʻyxati Кирилл"));
  // A recorded picture replays the same ink.
  QPicture picture;
  {
    QPainter p(&picture);
    PaintMemoText(m, p, QRectF(m.Left, m.Top, m.Width, m.Height), 1, 1);
  }
  QImage replay(400, 300, QImage::Format_RGB32);
  replay.fill(Qt::white);
  {
    QPainter p(&replay);
    picture.play(&p);
  }
  const QRect direct = Ink(Paint(m)), replayed = Ink(replay);
  EXPECT_NEAR(replayed.left(), direct.left(), 1);
  EXPECT_NEAR(replayed.right(), direct.right(), 1);
  // A PDF painter (as printing to a file or a PDF queue) keeps the text as text, in the face's
  // own font, at the printer's resolution.
  QTemporaryDir dir;
  const QString pdf = dir.filePath("memo.pdf");
  {
    QPdfWriter writer(pdf);
    writer.setResolution(1200);
    QPainter p(&writer);
    const double s = 1200 / 96.0;
    PaintMemoText(m, p, QRectF(m.Left * s, m.Top * s, m.Width * s, m.Height * s), s, s);
  }
  QProcess text;
  text.start("pdftotext", {pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(30000));
  EXPECT_EQ(QString::fromUtf8(text.readAllStandardOutput()).trimmed(),
            QString::fromUtf8("Talaba roʻyxati Кирилл"));
  QProcess fonts;
  fonts.start("pdffonts", {pdf});
  ASSERT_TRUE(fonts.waitForFinished(30000));
  EXPECT_TRUE(fonts.readAllStandardOutput().contains("LiberationSans"));
}
