// The seven shapes: filled with the view's colour, outlined from the frame, over the whole box.

#include <gtest/gtest.h>

#include <vector>

#include "paint_fixture.h"

namespace talaba::test {
namespace {

struct Probe {
  int x, y;
  TColor color;
};

constexpr TColor W = clWhite, K = clBlack, Y = clYellow;

TEST(PaintShape, EachShapeHasItsSilhouette) {
  struct Case {
    const char* name;
    TrpShapeKind kind;
    int curve;
    std::vector<Probe> probes;  // at scale 1 in a box from (10, 10) to (50, 40)
  };
  // The probes sit where neighbouring shapes differ. A curve of 0 still rounds the corner, since
  // (10, 10) stays white. With curve 1 the fill already reaches (12, 12), while curve 4 leaves
  // even (13, 13) white. The triangle's white points at 25 and 35 in the top row show that only
  // its tip touches the top edge.
  const Case cases[] = {
      {"rectangle",
       TrpShapeKind::skRectangle,
       0,
       {{10, 10, K},
        {50, 40, K},
        {30, 10, K},
        {10, 25, K},
        {11, 11, Y},
        {49, 39, Y},
        {9, 9, W},
        {51, 41, W}}},
      {"round rectangle",
       TrpShapeKind::skRoundRectangle,
       0,
       {{10, 10, W}, {50, 40, W}, {30, 10, K}, {50, 25, K}, {30, 25, Y}}},
      {"small corners", TrpShapeKind::skRoundRectangle, 1, {{10, 10, W}, {12, 12, Y}, {30, 40, K}}},
      {"large corners",
       TrpShapeKind::skRoundRectangle,
       4,
       {{13, 13, W}, {47, 37, W}, {30, 10, K}, {20, 20, Y}}},
      {"ellipse",
       TrpShapeKind::skEllipse,
       0,
       {{11, 11, W},
        {49, 11, W},
        {11, 39, W},
        {49, 39, W},
        {30, 10, K},
        {10, 25, K},
        {50, 25, K},
        {30, 40, K},
        {30, 25, Y}}},
      {"triangle",
       TrpShapeKind::skTriangle,
       0,
       {{30, 10, K},
        {25, 10, W},
        {35, 10, W},
        {12, 12, W},
        {48, 12, W},
        {11, 40, K},
        {49, 40, K},
        {30, 30, Y}}},
      {"diamond",
       TrpShapeKind::skDiamond,
       0,
       {{30, 10, K}, {50, 25, K}, {30, 40, K}, {10, 25, K}, {12, 12, W}, {48, 38, W}, {30, 25, Y}}},
      {"diagonal up", TrpShapeKind::skDiagonal1, 0, {{10, 40, K}, {50, 10, K}, {10, 10, W}, {50, 40, W}}},
      {"diagonal down", TrpShapeKind::skDiagonal2, 0, {{10, 10, K}, {50, 40, K}, {30, 25, K}, {10, 40, W}}},
  };
  for (const Case& c : cases) {
    // Probe coordinates are multiplied by the scale, so one table serves both sizes. At scale 2
    // the box runs from (20, 20) to (100, 80), which fits the 120 x 100 image.
    for (int scale : {1, 2}) {
      SCOPED_TRACE(testing::Message() << c.name << " at scale " << scale);
      auto v = Placed<TrpShapeView>(10, 10, 40, 30);
      v.Shape = c.kind;
      v.Curve = c.curve;
      v.Color = clYellow;
      const QImage img = Paint(v, 120, 100, scale);
      for (const Probe& p : c.probes)
        EXPECT_EQ(At(img, p.x * scale, p.y * scale), p.color) << p.x << "," << p.y;
      // Nothing beyond the box but half the outline; diagonals are lines only.
      EXPECT_EQ(CountInRow(img, 10 * scale - scale, 0, 119, clWhite), 120);
      // This is the row one unscaled unit below the box, 41 at scale 1 and 82 at scale 2. All 120
      // pixels across the image must still be white, so a shape that spills out anywhere along the
      // edge is noticed.
      EXPECT_EQ(CountInRow(img, 40 * scale + scale, 0, 119, clWhite), 120);
      if (c.kind == TrpShapeKind::skDiagonal1 || c.kind == TrpShapeKind::skDiagonal2) {
        // The view has a yellow fill colour in each case, so a count of zero shows that diagonals
        // ignore it.
        EXPECT_EQ(CountAll(img, clYellow), 0);
      }
    }
  }
}

TEST(PaintShape, OutlineAndFillComeFromFrameAndColour) {
  // No fill colour: only the outline; no frame colour: only the fill; sides do not matter.
  auto v = Placed<TrpShapeView>(10, 10, 40, 30);
  v.Shape = TrpShapeKind::skEllipse;
  v.Frame.SetColor(clRed);
  v.Frame.SetWidth(3);
  const QImage outline = Paint(v, 60, 50);
  // Column 30 is the middle of the box, where the ellipse's edge runs level, so each crossing is
  // exactly as thick as the outline. Further out the slanting edge would give a longer run.
  EXPECT_EQ(CountInColumn(outline, 30, 0, 49, clRed), 6);  // top and bottom, 3 each
  // Two pure colours account for all 3000 pixels, which rules out blended edge pixels. The exact
  // colour counts in these tests depend on that.
  EXPECT_EQ(CountAll(outline, clRed) + CountAll(outline, clWhite), 60 * 50);

  // The width stays at 3; the missing colour alone must suppress the outline.
  v.Frame.Color = clNone;
  v.Color = clGreen;
  const QImage fill = Paint(v, 60, 50);
  EXPECT_EQ(At(fill, 30, 25), clGreen);
  EXPECT_EQ(CountAll(fill, clGreen) + CountAll(fill, clWhite), 60 * 50);
  // The ellipse's area, roughly pi / 4 of its box.
  EXPECT_NEAR(CountAll(fill, clGreen), 3.14159 / 4 * 40 * 30, 60);
}

TEST(PaintShape, HatchStaysInsideTheShape) {
  auto v = Placed<TrpShapeView>(10, 10, 40, 30);
  v.Shape = TrpShapeKind::skEllipse;
  v.BrushStyle = TBrushStyle::bsCross;
  v.Frame.SetColor(clBlue);
  const QImage img = Paint(v, 60, 50);
  // The hatch and the outline are both drawn in the frame colour, so this count includes both.
  EXPECT_GT(CountAll(img, clBlue), 100);
  for (int i = 0; i < 4; ++i) {  // the box's corners lie outside the ellipse
    // Even the innermost probe, (14, 11), is well outside: (16/20)² + (14/15)² is about 1.51, and
    // the ellipse ends at 1. Probing four pixels in a row gives a stray upright hatch line more
    // chance to be hit.
    EXPECT_EQ(At(img, 11 + i, 11), clWhite);
    EXPECT_EQ(At(img, 49 - i, 39), clWhite);
  }
}

}  // namespace
}  // namespace talaba::test
