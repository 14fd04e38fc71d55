#pragma once
// The parts of a view's painting that every kind shares: where the view lands on the canvas in
// whole pixels, the fill with its hatch, the drop shadow and the frame sides.

#include <QBrush>
#include <QRect>
#include <QRectF>

#include "core/color.h"
#include "report/objects.h"

class QPainter;

namespace talaba {

// A view's box on the canvas in whole device pixels. The edges are pixel columns and rows that
// belong to the box: the fill covers left..right and top..bottom inclusive, a frame side is
// centred on its edge. right and bottom are already reduced by the shadow; fullRight and
// fullBottom are the edges before that reduction.
struct TPixelBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  int fullRight = 0, fullBottom = 0;
  int shadowX = 0, shadowY = 0;  // shadow width in device pixels, 0 without a shadow

  // The pixels the fill covers.
  QRect FillRect() const { return QRect(QPoint(left, top), QPoint(right, bottom)); }
  // The area handed to content painters: from the top-left edge to the bottom-right edge.
  QRectF ContentRect() const { return QRectF(left, top, right - left, bottom - top); }
  bool Empty() const { return right < left || bottom < top; }
};

// A device length or position rounded to whole pixels, halves to even. Values from a damaged
// prepared file (not a number, or far beyond any device) are kept within a range that every
// painter handles, so that painting stays defined and quick.
int DevicePixels(double v);

// The scale and offset that DrawOnCanvas applies.
struct TCanvasScale {
  double sx = 1, sy = 1, ox = 0, oy = 0;
  int X(double x) const;  // device column of a report x, rounded
  int Y(double y) const;  // device row of a report y, rounded
  // A line width in report pixels as whole device pixels, at least one.
  int LineWidth(double w) const;
};

TPixelBox PixelBoxOf(const TrpView& view, const TCanvasScale& scale, bool withShadow);

// Colour to paint with; false when the colour is clNone (nothing to paint).
bool PaintColor(TColor c, QColor* out);

// Fills the box with the colour (unless clNone), then lays the brush's hatch over it in the
// hatch colour (unless clNone or the brush has no hatch).
void FillBox(QPainter& canvas, const QRect& area, TColor color, TBrushStyle brush, TColor hatchColor,
             const TCanvasScale& scale);

// The hatch of a brush in the colour, its lines spaced and thickened by the scale so that a
// printed or zoomed hatch looks as on the screen; false for bsSolid and bsClear and for clNone.
bool HatchBrush(TBrushStyle brush, TColor color, const TCanvasScale& scale, QBrush* out);

// A straight line along a row (horizontal) or a column, `width` pixels thick and centred on
// `across`, from `from` to `to` (inclusive, to >= from), its ends reaching half a width further
// so that meeting lines close their corner; dashed by the style in multiples of the width.
// Filled rectangles keep it exact on every device and cheap to record.
struct TRun {
  bool horizontal;
  int across, from, to, width;
};
void PaintRun(QPainter& canvas, const TRun& run, const QColor& c, TrpFrameStyle style);

// Where the painter puts a pixel's centre: aliased drawing covers the pixel right of and below
// a whole coordinate, smoothed drawing the pixel around a half one.
double PixelCentre(const QPainter& canvas);

// While it lives, hatches start at the given corner and follow the brush's scale; it puts the
// painter's brush origin and pattern mode back when it ends.
class THatchScope {
 public:
  THatchScope(QPainter& canvas, QPoint corner);
  ~THatchScope();
  THatchScope(const THatchScope&) = delete;
  THatchScope& operator=(const THatchScope&) = delete;

 private:
  QPainter& canvas_;
  QPoint origin_;
  bool cosmetic_;
};

void PaintShadow(QPainter& canvas, const TrpFrame& frame, const TPixelBox& box);

// The frame sides of the box (nothing unless the frame is drawn), each with its own line.
void PaintFrame(QPainter& canvas, const TrpFrame& frame, const TPixelBox& box, const TCanvasScale& scale);

}  // namespace talaba
