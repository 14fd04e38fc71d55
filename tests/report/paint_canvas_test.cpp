// DrawOnCanvas onto devices other than a bitmap, and what it leaves behind on the painter.

#include <QPicture>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "paint_fixture.h"

namespace talaba::test {
namespace {

// One view of every non-text kind, with frames, shadows, hatches and dashes.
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

TEST(PaintCanvas, LeavesThePaintersPenAndBrushAsTheyWere) {
  QImage img(300, 100, QImage::Format_RGB32);
  QPainter p(&img);
  const QPen pen(Qt::green, 3, Qt::DotLine);
  const QBrush brush(Qt::magenta, Qt::Dense4Pattern);
  p.setPen(pen);
  p.setBrush(brush);
  p.setBrushOrigin(7, 9);
  for (const auto& v : Showcase()) DrawOnCanvas(*v, p, 1, 1, 0, 0);
  EXPECT_EQ(p.pen(), pen);
  EXPECT_EQ(p.brush(), brush);
  EXPECT_EQ(p.brushOrigin(), QPoint(7, 9));
  EXPECT_FALSE(p.hasClipping());
}

}  // namespace
}  // namespace talaba::test
