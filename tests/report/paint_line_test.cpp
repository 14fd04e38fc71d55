// Lines from corner to corner of their box, with the frame's colour, width and style, and arrows.

#include <gtest/gtest.h>

#include <vector>

#include "paint_fixture.h"

namespace talaba::test {
namespace {

TrpLineView Line(double left, double top, double width, double height) {
  auto v = Placed<TrpLineView>(left, top, width, height);
  v.Frame.SetColor(clRed);  // Typ stays empty: a line does not need frame sides
  return v;
}

TEST(PaintLine, RunsFromTheTopLeftByItsSignedSize) {
  struct Case {
    const char* name;
    double left, top, width, height, lineWidth, scale;
    bool horizontal;
    int fixed, from, to, thickness;  // the row (or column) it runs along, its extent, its thickness
  };
  const Case cases[] = {
      {"rightwards", 10, 20, 50, 0, 1, 1, true, 20, 10, 60, 1},
      {"leftwards", 60, 20, -50, 0, 1, 1, true, 20, 10, 60, 1},
      {"downwards", 30, 5, 0, 40, 1, 1, false, 30, 5, 45, 1},
      {"upwards", 30, 45, 0, -40, 1, 1, false, 30, 5, 45, 1},
      {"thick", 10, 20, 50, 0, 3, 1, true, 20, 10, 60, 3},
      {"scaled", 10, 20, 50, 0, 1, 2, true, 40, 20, 120, 2},
      {"thick and scaled", 30, 5, 0, 40, 2, 2, false, 60, 10, 90, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrpLineView v = Line(c.left, c.top, c.width, c.height);
    v.Frame.SetWidth(c.lineWidth);
    const QImage img = Paint(v, 140, 100, c.scale);
    const int mid = (c.from + c.to) / 2;
    // Across the middle: exactly the line's thickness; along it: every pixel of its extent.
    if (c.horizontal) {
      EXPECT_EQ(CountInColumn(img, mid, 0, 99, clRed), c.thickness);
      EXPECT_EQ(CountInRow(img, c.fixed, c.from, c.to, clRed), c.to - c.from + 1);
    } else {
      EXPECT_EQ(CountInRow(img, mid, 0, 139, clRed), c.thickness);
      EXPECT_EQ(CountInColumn(img, c.fixed, c.from, c.to, clRed), c.to - c.from + 1);
    }
    // Nothing beyond a thin line's ends.
    if (c.thickness == 1) {
      EXPECT_EQ(c.horizontal ? At(img, c.from - 1, c.fixed) : At(img, c.fixed, c.from - 1), clWhite);
      EXPECT_EQ(c.horizontal ? At(img, c.to + 1, c.fixed) : At(img, c.fixed, c.to + 1), clWhite);
    }
  }
}

TEST(PaintLine, SlopedLinesJoinTheCornersTheSignsChoose) {
  // Width and height negative: from (50, 50) up and left to (10, 10).
  for (const TrpLineView& v : {Line(10, 10, 40, 40), Line(50, 50, -40, -40)}) {
    const QImage img = Paint(v, 60, 60);
    for (int i : {10, 30, 50}) EXPECT_EQ(At(img, i, i), clRed);
    EXPECT_EQ(At(img, 50, 10), clWhite);
    EXPECT_EQ(CountAll(img, clRed), 41);
  }
  // Right and up: the other diagonal.
  const QImage img = Paint(Line(10, 50, 40, -40), 60, 60);
  EXPECT_EQ(At(img, 10, 50), clRed);
  EXPECT_EQ(At(img, 50, 10), clRed);
  EXPECT_EQ(At(img, 10, 10), clWhite);
}

TEST(PaintLine, NoColourNoLineAndStylesLeaveGaps) {
  TrpLineView none = Line(10, 20, 100, 0);
  none.Frame.Color = clNone;
  none.ArrowEnd = true;
  EXPECT_EQ(CountAll(Paint(none, 130, 40), clWhite), 130 * 40);

  for (TrpFrameStyle style :
       {TrpFrameStyle::fsDash, TrpFrameStyle::fsDot, TrpFrameStyle::fsDashDot, TrpFrameStyle::fsDashDotDot,
        TrpFrameStyle::fsAltDot, TrpFrameStyle::fsSquare}) {
    SCOPED_TRACE(int(style));
    TrpLineView v = Line(10, 20, 100, 0);
    v.Frame.SetStyle(style);
    const int on = CountInRow(Paint(v, 130, 40), 20, 10, 110, clRed);
    EXPECT_GT(on, 10);
    EXPECT_LT(on, 80);
  }
  TrpLineView dash = Line(10, 20, 100, 0);
  dash.Frame.SetStyle(TrpFrameStyle::fsDash);
  const QImage img = Paint(dash, 130, 40);
  // Six on, six off, from the start.
  EXPECT_EQ(CountInRow(img, 20, 10, 15, clRed), 6);
  EXPECT_EQ(CountInRow(img, 20, 16, 21, clRed), 0);
  EXPECT_EQ(CountInRow(img, 20, 22, 27, clRed), 6);
}

struct Probe {
  int x, y;
};

TEST(PaintLine, ArrowsSitAtTheirEndsPointingAlongTheLine) {
  struct Case {
    const char* name;
    double left, top, width, height, scale;
    bool start, end, solid;
    std::vector<Probe> drawn;  // wing ends, and points inside a solid head
    std::vector<Probe> empty;
  };
  // Length 20 and half width 5 (the defaults): a head's base lies 20 back from the tip.
  const Case cases[] = {
      {"end, open",
       20,
       30,
       100,
       0,
       1,
       false,
       true,
       false,
       {{100, 25}, {100, 35}, {108, 27}, {108, 33}},
       {{104, 28}, {30, 25}}},
      {"end, solid",
       20,
       30,
       100,
       0,
       1,
       false,
       true,
       true,
       {{100, 25}, {100, 35}, {104, 28}, {104, 32}},
       {{30, 25}}},
      {"start, open", 20, 30, 100, 0, 1, true, false, false, {{40, 25}, {40, 35}}, {{36, 28}, {100, 25}}},
      {"both, solid",
       20,
       30,
       100,
       0,
       1,
       true,
       true,
       true,
       {{40, 25}, {36, 28}, {100, 35}, {104, 32}},
       {{70, 28}}},
      {"vertical start", 50, 10, 0, 80, 1, true, false, false, {{45, 30}, {55, 30}}, {{45, 80}, {48, 26}}},
      {"sloped end", 10, 10, 60, 80, 1, false, true, false, {{54, 77}, {62, 71}}, {{20, 10}}},
      {"scaled end", 20, 30, 100, 0, 2, false, true, true, {{200, 50}, {200, 70}, {210, 56}}, {{180, 56}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrpLineView v = Line(c.left, c.top, c.width, c.height);
    v.ArrowStart = c.start;
    v.ArrowEnd = c.end;
    v.ArrowSolid = c.solid;
    const QImage img = Paint(v, 260, 190, c.scale);
    for (const Probe& p : c.drawn) EXPECT_EQ(At(img, p.x, p.y), clRed) << p.x << "," << p.y;
    for (const Probe& p : c.empty) EXPECT_EQ(At(img, p.x, p.y), clWhite) << p.x << "," << p.y;
  }
}

}  // namespace
}  // namespace talaba::test
