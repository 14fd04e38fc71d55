// DrawOnCanvas onto devices other than a bitmap, and what it leaves behind on the painter.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPicture>
#include <algorithm>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

#include "paint_fixture.h"

namespace talaba::test {
namespace {

// One view of every kind, with frames, shadows, hatches and dashes. The text object holds no
// text: glyphs replay from a recording with slightly different smoothing, which is the text
// painter's concern, not the exactness of what this painter draws.
std::vector<std::unique_ptr<TrpView>> Showcase() {
  std::vector<std::unique_ptr<TrpView>> views;
  auto memo = std::make_unique<TrpMemoView>(Placed<TrpMemoView>(5, 5, 60, 30));
  memo->Color = clYellow;
  memo->BrushStyle = TBrushStyle::bsDiagCross;
  memo->Frame.Typ = ftAll;
  memo->Frame.SetColor(clBlue);
  memo->Frame.SetStyle(TrpFrameStyle::fsDashDot);
  memo->Frame.DropShadow = true;
  memo->Frame.TopLine.Style = TrpFrameStyle::fsDouble;
  views.push_back(std::move(memo));
  auto line = std::make_unique<TrpLineView>(Placed<TrpLineView>(70, 5, 50, 30));
  line->ArrowStart = line->ArrowEnd = line->ArrowSolid = true;
  line->Frame.SetWidth(2);
  views.push_back(std::move(line));
  for (int k = 0; k < 7; ++k) {
    auto shape = std::make_unique<TrpShapeView>(Placed<TrpShapeView>(5 + 40 * k, 45, 35, 25));
    shape->Shape = TrpShapeKind(k);
    shape->Curve = 2;
    shape->Color = clSilver;
    shape->BrushStyle = TBrushStyle::bsFDiagonal;
    shape->Frame.SetStyle(TrpFrameStyle::fsDash);
    views.push_back(std::move(shape));
  }
  QImage bitmap(8, 4, QImage::Format_RGB32);
  bitmap.fill(Qt::red);
  bitmap.setPixelColor(2, 2, Qt::white);
  auto picture = std::make_unique<TrpPictureView>(Placed<TrpPictureView>(130, 5, 40, 30));
  picture->Picture = TPicture(bitmap);
  picture->Transparent = true;
  picture->Center = true;
  picture->Frame.Typ = ftLeft | ftBottom;
  views.push_back(std::move(picture));
  auto check = std::make_unique<TrpCheckBoxView>(Placed<TrpCheckBoxView>(180, 5, 16, 16));
  check->CheckStyle = TrpCheckStyle::csCheck;
  check->Frame.Typ = ftAll;
  views.push_back(std::move(check));
  return views;
}

TEST(PaintCanvas, RecordedPictureReplaysAsTheBitmapPaints) {
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    const auto views = Showcase();
    QImage direct(600, 160, QImage::Format_RGB32);
    direct.fill(Qt::white);
    QPicture recorded;
    {
      QPainter onBitmap(&direct), onPicture(&recorded);
      for (const auto& v : views) {
        DrawOnCanvas(*v, onBitmap, scale, scale, 3, -2);
        DrawOnCanvas(*v, onPicture, scale, scale, 3, -2);
      }
    }
    QImage replayed(600, 160, QImage::Format_RGB32);
    replayed.fill(Qt::white);
    {
      QPainter p(&replayed);
      p.drawPicture(0, 0, recorded);
    }
    EXPECT_GT(CountAll(direct, clBlue), 100);  // the showcase did paint
    EXPECT_EQ(replayed, direct);
  }
}

TEST(PaintCanvas, LeavesThePaintersStateAsItWas) {
  QImage img(300, 100, QImage::Format_RGB32);
  QPainter p(&img);
  const QPen pen(Qt::green, 3, Qt::DotLine);
  const QBrush brush(Qt::magenta, Qt::Dense4Pattern);
  p.setPen(pen);
  p.setBrush(brush);
  p.setBrushOrigin(7, 9);
  const QPainter::RenderHints hints = p.renderHints();
  for (const auto& v : Showcase()) DrawOnCanvas(*v, p, 1, 1, 0, 0);
  EXPECT_EQ(p.pen(), pen);
  EXPECT_EQ(p.brush(), brush);
  EXPECT_EQ(p.brushOrigin(), QPoint(7, 9));
  EXPECT_FALSE(p.hasClipping());
  EXPECT_EQ(p.renderHints(), hints);
}

// Pixels that are none of the given colours: the text's ink.
int Ink(const QImage& img, QRect area, std::initializer_list<TColor> others) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      n += std::find(others.begin(), others.end(), At(img, x, y)) == others.end();
  return n;
}

TEST(PaintCanvas, TextLiesBetweenTheFillAndTheFrame) {
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    auto memo = Placed<TrpMemoView>(10, 10, 120, 30);
    memo.Memo = QStringList{QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMM")};  // wider than the box
    memo.WordWrap = false;
    memo.Font.SetSize(16);
    memo.Color = clYellow;
    memo.Frame.Typ = ftAll;
    memo.Frame.SetColor(clRed);
    const QImage img = Paint(memo, 300, 100, scale);
    const int s = int(scale);
    const QRect inside(QPoint(11 * s, 11 * s), QPoint(130 * s - 1, 40 * s - 1));
    EXPECT_GT(Ink(img, inside, {clYellow, clWhite, clRed}), 50 * s * s);        // text over the fill
    EXPECT_EQ(CountInColumn(img, 130 * s, 10 * s, 40 * s, clRed), 30 * s + 1);  // frame over the text
    EXPECT_EQ(Ink(img, QRect(0, 0, 10 * s - 1, 100), {clWhite}), 0);
    // A highlight fills with its own colour.
    memo.Highlight.Active = true;
    memo.Highlight.Color = clSilver;
    const QImage lit = Paint(memo, 300, 100, scale);
    EXPECT_EQ(At(lit, 12 * s, 38 * s), clSilver);
    EXPECT_EQ(CountAll(lit, clYellow), 0);
  }
}

TEST(PaintCanvas, DamagedGeometryPaintsQuicklyWithoutFault) {
  // Values a damaged prepared file may carry: every kind with each of them must paint in
  // bounded time and stay on the canvas.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double left, top, width, height, frameWidth, shadow;
  };
  const Case cases[] = {
      {"not a number", nan, 5, nan, 10, nan, nan},       {"enormous box", 5, 5, 1e300, 1e300, 1, 4},
      {"enormous frame", 5, 5, 20, 20, 1e12, 1e12},      {"far away", -1e15, 1e15, 20, 20, 1, 4},
      {"negative everything", 50, 50, -40, -40, -3, -4},
  };
  QElapsedTimer timer;
  timer.start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& v : Showcase()) {
      v->Left = c.left;
      v->Top = c.top;
      v->Width = c.width;
      v->Height = c.height;
      v->Frame.SetWidth(c.frameWidth);
      v->Frame.ShadowWidth = c.shadow;
      v->Frame.DropShadow = true;
      v->Frame.SetStyle(TrpFrameStyle::fsAltDot);
      if (auto* shape = dynamic_cast<TrpShapeView*>(v.get())) shape->Curve = -7;
      Paint(*v, 100, 100);
    }
  }
  EXPECT_LT(timer.elapsed(), 5000);
}

}  // namespace
}  // namespace talaba::test
