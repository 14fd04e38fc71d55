// The parts every view kind shares: where the box lands, fill and hatch, shadow and frame.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>
#include <QPicture>
#include <vector>

#include "paint_fixture.h"

namespace talaba::test {
namespace {

// A view that is nothing but its box: a picture view without a picture.
TrpPictureView Box(double left, double top, double width, double height, TColor fill = clYellow) {
  auto v = Placed<TrpPictureView>(left, top, width, height);
  v.Color = fill;
  return v;
}

struct BoxCase {
  double left, top, width, height, scale, ox, oy;
  bool shadow;
  int L, T, R, B;  // expected filled pixels, inclusive
};

TEST(PaintBox, EdgesAreRoundedScaledAndOffset) {
  const BoxCase cases[] = {
      {10, 10, 20, 10, 1, 0, 0, false, 10, 10, 30, 20},
      {10, 10, 20, 10, 2, 0, 0, false, 20, 20, 60, 40},
      {10.5, 10.5, 20, 10, 1, 0, 0, false, 10, 10, 30, 20},  // halves go to the even pixel
      {11.5, 11.5, 20, 10, 1, 0, 0, false, 12, 12, 32, 22},
      {10.4, 10.6, 20.3, 9.8, 1, 0, 0, false, 10, 11, 31, 20},  // each edge rounded on its own
      {10.3, 5.2, 7.5, 4.4, 2, 0, 0, false, 21, 10, 36, 19},
      {10, 10, 20, 10, 1, -5, 3, false, 5, 13, 25, 23},
      {10, 10, 20, 10, 2, -15, 4, false, 5, 24, 45, 44},
      {10, 10, 20, 10, 1, 0, 0, true, 10, 10, 26, 16},  // the shadow takes 4 from right and bottom
      {10, 10, 20, 10, 2, 0, 0, true, 20, 20, 52, 32},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "box " << c.left << "," << c.top << " scale " << c.scale);
    TrpPictureView v = Box(c.left, c.top, c.width, c.height);
    v.Frame.DropShadow = c.shadow;
    v.Frame.ShadowColor = clNone;  // the shadow's pixels are not the subject here
    const QImage img = Paint(v, 130, 90, c.scale, c.ox, c.oy);
    EXPECT_EQ(CountAll(img, clYellow), (c.R - c.L + 1) * (c.B - c.T + 1));
    EXPECT_EQ(At(img, c.L, c.T), clYellow);
    EXPECT_EQ(At(img, c.R, c.B), clYellow);
    EXPECT_EQ(At(img, c.L - 1, c.T), clWhite);
    EXPECT_EQ(At(img, c.R + 1, c.B), clWhite);
    EXPECT_EQ(At(img, c.R, c.B + 1), clWhite);
  }
}

TEST(PaintBox, FillIsTheColourOrNothing) {
  // clNone leaves the canvas as it was; a system colour is resolved through the palette.
  EXPECT_EQ(CountAll(Paint(Box(5, 5, 10, 10, clNone), 30, 30), clWhite), 900);
  const TColor face = FromQColor(QGuiApplication::palette().color(QPalette::Active, QPalette::Button));
  EXPECT_EQ(At(Paint(Box(5, 5, 10, 10, clBtnFace), 30, 30), 10, 10), face);
}

TEST(PaintBox, ShadowRunsAlongTheRightAndBottomEdges) {
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    TrpPictureView v = Box(10, 10, 30, 20);
    v.Frame.DropShadow = true;
    v.Frame.ShadowWidth = 4;
    v.Frame.ShadowColor = clRed;
    const QImage img = Paint(v, 100, 80, scale);
    const int s = int(scale), L = 10 * s, T = 10 * s, R = 40 * s, B = 30 * s, w = 4 * s;
    // The strips: w columns right of the shortened box from w below its top, and w rows
    // under it from w right of its left edge, both out to the full box.
    EXPECT_EQ(CountAll(img, clRed), w * (B - T - w + 1) + w * (R - L - w + 1) - w * w);
    EXPECT_EQ(At(img, R - w + 1, T + w), clRed);
    EXPECT_EQ(At(img, R, B), clRed);
    EXPECT_EQ(At(img, L + w, B), clRed);
    EXPECT_EQ(At(img, R - w + 1, T + w - 1), clWhite);  // above the right strip
    EXPECT_EQ(At(img, L + w - 1, B), clWhite);          // left of the bottom strip
    EXPECT_EQ(At(img, R - w, B - w), clYellow);         // the box's own last pixel
    // Without a shadow colour the box is still shortened, and nothing is cast.
    v.Frame.ShadowColor = clNone;
    const QImage none = Paint(v, 100, 80, scale);
    EXPECT_EQ(CountAll(none, clYellow), (R - w - L + 1) * (B - w - T + 1));
    EXPECT_EQ(CountAll(none, clWhite), 100 * 80 - (R - w - L + 1) * (B - w - T + 1));
  }
}

// Four sides, each its own colour; the box is 10..40 by 10..30 at scale 1.
TrpPictureView Framed(double width) {
  TrpPictureView v = Box(10, 10, 30, 20, clNone);
  v.Frame.Typ = ftAll;
  v.Frame.SetWidth(width);
  v.Frame.TopLine.Color = clRed;
  v.Frame.RightLine.Color = clGreen;
  v.Frame.BottomLine.Color = clBlue;
  v.Frame.LeftLine.Color = clNavy;
  return v;
}

TEST(PaintBox, EachSideHasItsOwnColourAndScaledWidth) {
  struct Case {
    double scale, width;
    int thickness;
  };
  for (const Case& c : {Case{1, 1, 1}, Case{2, 1, 2}, Case{1, 3, 3}, Case{2, 3, 6}, Case{1, 0.4, 1}}) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " width " << c.width);
    const QImage img = Paint(Framed(c.width), 100, 80, c.scale);
    const int s = int(c.scale), midX = 25 * s, midY = 20 * s;
    EXPECT_EQ(CountInColumn(img, midX, 0, 79, clRed), c.thickness);   // top
    EXPECT_EQ(CountInColumn(img, midX, 0, 79, clBlue), c.thickness);  // bottom
    EXPECT_EQ(CountInRow(img, midY, 0, 99, clNavy), c.thickness);     // left
    EXPECT_EQ(CountInRow(img, midY, 0, 99, clGreen), c.thickness);    // right
    EXPECT_EQ(At(img, midX, 10 * s), clRed);
    EXPECT_EQ(At(img, 40 * s, midY), clGreen);
    EXPECT_EQ(At(img, midX, 30 * s), clBlue);
    EXPECT_EQ(At(img, 10 * s, midY), clNavy);
  }
}

TEST(PaintBox, FrameOnlyWhereAndWhenItIsDrawn) {
  struct Case {
    const char* name;
    TrpFrameTypes typ;
    TColor color;
    double width;
    bool top, right, bottom, left;
  };
  const Case cases[] = {
      {"all", ftAll, clBlack, 1, true, true, true, true},
      {"bottom only", ftBottom, clBlack, 1, false, false, true, false},
      {"left and top", ftLeft | ftTop, clBlack, 1, true, false, false, true},
      {"no sides", 0, clBlack, 1, false, false, false, false},
      {"no colour", ftAll, clNone, 1, false, false, false, false},
      {"width 0", ftAll, clBlack, 0, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrpPictureView v = Framed(1);
    v.Frame.Typ = c.typ;
    // As a rasterising writer switches a frame off: the frame's own fields, the lines untouched.
    v.Frame.Color = c.color;
    v.Frame.Width = c.width;
    const QImage img = Paint(v, 60, 50);
    EXPECT_EQ(At(img, 25, 10) == clRed, c.top);
    EXPECT_EQ(At(img, 40, 20) == clGreen, c.right);
    EXPECT_EQ(At(img, 25, 30) == clBlue, c.bottom);
    EXPECT_EQ(At(img, 10, 20) == clNavy, c.left);
    if (!c.top && !c.right && !c.bottom && !c.left) {
      EXPECT_EQ(CountAll(img, clWhite), 60 * 50);
    }
  }
}

// Lengths of the alternating on and off runs of a colour along a row (or a column), from the
// first on pixel.
std::vector<int> Runs(const QImage& img, int y, int x0, int x1, TColor c, bool column = false) {
  auto on = [&](int x) { return (column ? At(img, y, x) : At(img, x, y)) == c; };
  std::vector<int> runs;
  int x = x0;
  while (x <= x1 && !on(x)) ++x;
  while (x <= x1) {
    const bool state = on(x);
    int n = 0;
    while (x <= x1 && on(x) == state) ++x, ++n;
    runs.push_back(n);
  }
  return runs;
}

TEST(PaintBox, DashStylesFollowTheirPatternsInLineWidths) {
  struct Case {
    TrpFrameStyle style;
    std::vector<int> pattern;  // on, off, on, off ... in line widths, one period
  };
  const Case cases[] = {
      {TrpFrameStyle::fsDash, {6, 6}},          {TrpFrameStyle::fsDot, {2, 6}},
      {TrpFrameStyle::fsDashDot, {6, 6, 2, 6}}, {TrpFrameStyle::fsDashDotDot, {6, 6, 2, 6, 2, 6}},
      {TrpFrameStyle::fsAltDot, {1, 1}},        {TrpFrameStyle::fsSquare, {2, 2}},
  };
  for (const Case& c : cases) {
    for (double scale : {1.0, 2.0}) {
      for (double width : {1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << int(c.style) << " scale " << scale << " width " << width);
        auto v = Box(2, 20, 190, 10, clNone);
        v.Frame.Typ = ftTop;
        v.Frame.SetWidth(width);
        v.Frame.SetStyle(c.style);
        const QImage img = Paint(v, 400, 80, scale);
        const int k = int(scale * width), y = int(20 * scale);
        const std::vector<int> runs = Runs(img, y, 0, 399, clBlack);
        ASSERT_GE(runs.size(), 2 * c.pattern.size());
        // The first run starts half a width before the corner; after it, whole periods.
        const int start = int(2 * scale) - k / 2;
        EXPECT_EQ(At(img, start, y), clBlack);
        EXPECT_EQ(At(img, start - 1, y), clWhite);
        for (std::size_t i = 0; i + 1 < runs.size(); ++i)
          EXPECT_EQ(runs[i], c.pattern[i % c.pattern.size()] * k) << "run " << i;
      }
    }
  }
  // A solid side is one run from corner to corner.
  auto v = Box(2, 20, 190, 10, clNone);
  v.Frame.Typ = ftTop;
  EXPECT_EQ(Runs(Paint(v, 400, 80), 20, 0, 399, clBlack)[0], 191);
}

TEST(PaintBox, DoubleLinesAreTwoLinesOneWidthApart) {
  for (double scale : {1.0, 2.0}) {
    for (double width : {1.0, 2.0}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << " width " << width);
      auto v = Box(10, 10, 30, 20, clYellow);
      v.Frame.Typ = ftAll;
      v.Frame.SetWidth(width);
      v.Frame.SetStyle(TrpFrameStyle::fsDouble);
      const QImage img = Paint(v, 100, 80, scale);
      const int k = int(scale * width), s = int(scale);
      // Down through the top side and across the left side: line, gap, line, each k wide.
      const std::vector<int> pattern{k, k, k};
      auto head = [](std::vector<int> r) {
        r.resize(3);
        return r;
      };
      EXPECT_EQ(head(Runs(img, 25 * s, 0, 79, clBlack, true)), pattern);
      EXPECT_EQ(head(Runs(img, 20 * s, 0, 99, clBlack)), pattern);
      // The gap shows the fill inside the box and the canvas outside it.
      EXPECT_EQ(At(img, 25 * s, 10 * s), clYellow);
      EXPECT_EQ(At(img, 10 * s - k, 20 * s), clBlack);
      // The corners close: outer and inner rectangles meet without stubs in the gap.
      EXPECT_EQ(At(img, 10 * s - k, 10 * s - k), clBlack);
      EXPECT_EQ(At(img, 10 * s, 10 * s), clYellow);
    }
  }
}

TEST(PaintBox, HatchesAreDrawnInTheFrameColourOverTheFill) {
  struct Case {
    TBrushStyle brush;
    bool rows, columns, down, up;  // full rows, full columns, \ diagonals, / diagonals
  };
  const Case cases[] = {
      {TBrushStyle::bsHorizontal, true, false, false, false},
      {TBrushStyle::bsVertical, false, true, false, false},
      {TBrushStyle::bsFDiagonal, false, false, true, false},
      {TBrushStyle::bsBDiagonal, false, false, false, true},
      {TBrushStyle::bsCross, true, true, false, false},
      {TBrushStyle::bsDiagCross, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.brush));
    auto v = Box(10, 10, 40, 40, clYellow);
    v.BrushStyle = c.brush;
    v.Frame.SetColor(clBlue);  // no sides: the hatch takes the colour, no frame is drawn
    const QImage img = Paint(v, 70, 70);
    const int blue = CountAll(img, clBlue);
    EXPECT_GT(blue, 40);
    EXPECT_EQ(blue + CountAll(img, clYellow), 41 * 41);  // only inside the box, fill under it
    bool fullRow = false, fullColumn = false, down = false, up = false;
    for (int i = 10; i <= 50; ++i) {
      fullRow |= CountInRow(img, i, 10, 50, clBlue) == 41;
      fullColumn |= CountInColumn(img, i, 10, 50, clBlue) == 41;
    }
    for (int y = 20; y < 40; ++y)
      for (int x = 20; x < 40; ++x) {
        if (At(img, x, y) != clBlue) continue;
        bool d = true, u = true;
        for (int j = 1; j <= 4; ++j) {
          d &= At(img, x + j, y + j) == clBlue;
          u &= At(img, x + j, y - j) == clBlue;
        }
        down |= d;
        up |= u;
      }
    EXPECT_EQ(fullRow, c.rows);
    EXPECT_EQ(fullColumn, c.columns);
    EXPECT_EQ(down, c.down);
    EXPECT_EQ(up, c.up);
  }
  // No hatch for the plain brushes, nor without a frame colour.
  for (TBrushStyle b : {TBrushStyle::bsSolid, TBrushStyle::bsClear, TBrushStyle::bsCross}) {
    auto v = Box(10, 10, 40, 40, clYellow);
    v.BrushStyle = b;
    v.Frame.SetColor(b == TBrushStyle::bsCross ? clNone : clBlue);
    EXPECT_EQ(CountAll(Paint(v, 70, 70), clYellow), 41 * 41);
  }
}

TEST(PaintBox, HatchGrowsWithTheScale) {
  // Printed or zoomed, a hatch keeps its spacing and thickness relative to the view.
  for (TBrushStyle b : {TBrushStyle::bsHorizontal, TBrushStyle::bsFDiagonal, TBrushStyle::bsDiagCross}) {
    SCOPED_TRACE(int(b));
    auto v = Box(10, 10, 40, 40, clYellow);
    v.BrushStyle = b;
    v.Frame.SetColor(clBlue);
    const QImage one = Paint(v, 70, 70, 1).copy(10, 10, 40, 40);
    const QImage two = Paint(v, 140, 140, 2).copy(20, 20, 80, 80);
    EXPECT_EQ(two, one.scaled(80, 80, Qt::IgnoreAspectRatio, Qt::FastTransformation));
  }
}

TEST(PaintBox, HatchLooksTheSameWhereverTheViewIsDrawn) {
  auto v = Box(10, 10, 40, 40, clNone);
  v.BrushStyle = TBrushStyle::bsDiagCross;
  v.Frame.SetColor(clBlue);
  const QImage here = Paint(v, 70, 70).copy(10, 10, 41, 41);
  v.Left = 13;
  v.Top = 5;
  EXPECT_EQ(Paint(v, 70, 70).copy(13, 5, 41, 41), here);
}

}  // namespace
}  // namespace talaba::test
