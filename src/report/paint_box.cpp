#include "report/paint_box.h"

#include <QBrush>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/units.h"
#include "report/paint_dash.h"

namespace talaba {

int DevicePixels(double v) {
  constexpr double kLimit = 1 << 20;  // a poster at 1200 dots per inch is a twentieth of this
  if (std::isnan(v)) return 0;
  return RoundToInt(std::clamp(v, -kLimit, kLimit));
}

int TCanvasScale::X(double x) const { return DevicePixels(ox + sx * x); }
int TCanvasScale::Y(double y) const { return DevicePixels(oy + sy * y); }
int TCanvasScale::LineWidth(double w) const { return std::max(1, DevicePixels(w * (sx + sy) / 2)); }

TPixelBox PixelBoxOf(const TrpView& view, const TCanvasScale& scale, bool withShadow) {
  const double x = view.AbsLeft(), y = view.AbsTop();
  TPixelBox b;
  b.left = scale.X(x);
  b.top = scale.Y(y);
  b.fullRight = scale.X(x + view.Width);
  b.fullBottom = scale.Y(y + view.Height);
  // A box given with a negative size covers the same pixels as its mirror image.
  if (b.fullRight < b.left) std::swap(b.left, b.fullRight);
  if (b.fullBottom < b.top) std::swap(b.top, b.fullBottom);
  if (withShadow && view.Frame.DropShadow) {
    b.shadowX = std::max(0, DevicePixels(view.Frame.ShadowWidth * scale.sx));
    b.shadowY = std::max(0, DevicePixels(view.Frame.ShadowWidth * scale.sy));
  }
  b.right = b.fullRight - b.shadowX;
  b.bottom = b.fullBottom - b.shadowY;
  return b;
}

bool PaintColor(TColor c, QColor* out) {
  if (c == clNone) return false;
  *out = ToQColor(c);
  return true;
}

bool HatchBrush(TBrushStyle brush, TColor color, const TCanvasScale& scale, QBrush* out) {
  Qt::BrushStyle hatch = Qt::NoBrush;
  switch (brush) {
    case TBrushStyle::bsHorizontal:
      hatch = Qt::HorPattern;
      break;
    case TBrushStyle::bsVertical:
      hatch = Qt::VerPattern;
      break;
    case TBrushStyle::bsFDiagonal:
      hatch = Qt::FDiagPattern;
      break;
    case TBrushStyle::bsBDiagonal:
      hatch = Qt::BDiagPattern;
      break;
    case TBrushStyle::bsCross:
      hatch = Qt::CrossPattern;
      break;
    case TBrushStyle::bsDiagCross:
      hatch = Qt::DiagCrossPattern;
      break;
    case TBrushStyle::bsSolid:
    case TBrushStyle::bsClear:
      return false;
  }
  QColor c;
  if (!PaintColor(color, &c)) return false;
  *out = QBrush(c, hatch);
  if (scale.sx != 1 || scale.sy != 1) out->setTransform(QTransform::fromScale(scale.sx, scale.sy));
  return true;
}

// Qt draws hatches in device pixels unless told to transform them with the brush.
THatchScope::THatchScope(QPainter& canvas, QPoint corner)
    : canvas_(canvas),
      origin_(canvas.brushOrigin()),
      cosmetic_(!canvas.testRenderHint(QPainter::NonCosmeticBrushPatterns)) {
  canvas_.setBrushOrigin(corner);
  if (cosmetic_) canvas_.setRenderHint(QPainter::NonCosmeticBrushPatterns, true);
}

THatchScope::~THatchScope() {
  if (cosmetic_) canvas_.setRenderHint(QPainter::NonCosmeticBrushPatterns, false);
  canvas_.setBrushOrigin(origin_);
}

void FillBox(QPainter& canvas, const QRect& area, TColor color, TBrushStyle brush, TColor hatchColor,
             const TCanvasScale& scale) {
  if (area.isEmpty()) return;
  QColor c;
  if (PaintColor(color, &c)) canvas.fillRect(area, c);
  QBrush hatch;
  if (!HatchBrush(brush, hatchColor, scale, &hatch)) return;
  // The hatch starts at the box, so a view looks the same wherever it is drawn.
  THatchScope scope(canvas, area.topLeft());
  canvas.fillRect(area, hatch);
}

void PaintShadow(QPainter& canvas, const TrpFrame& frame, const TPixelBox& box) {
  QColor c;
  if (box.shadowX <= 0 && box.shadowY <= 0) return;
  if (!PaintColor(frame.ShadowColor, &c)) return;
  // Along the right edge from one shadow width below the top, and along the bottom edge from
  // one shadow width right of the left edge: the box seen as cast down and to the right.
  if (box.shadowX > 0)
    canvas.fillRect(
        QRect(QPoint(box.right + 1, box.top + box.shadowY), QPoint(box.fullRight, box.fullBottom)), c);
  if (box.shadowY > 0)
    canvas.fillRect(
        QRect(QPoint(box.left + box.shadowX, box.bottom + 1), QPoint(box.fullRight, box.fullBottom)), c);
}

double PixelCentre(const QPainter& canvas) {
  return canvas.testRenderHint(QPainter::Antialiasing) ? 0.5 : 0.0;
}

void PaintRun(QPainter& canvas, const TRun& run, const QColor& c, TrpFrameStyle style) {
  const int k = run.width;
  const int first = run.across - k / 2;  // a centred band: k = 3 covers edge - 1 .. edge + 1
  // Ends reach half a width past the corners, so that meeting sides close the corner.
  const int start = run.from - k / 2;
  const int end = run.to - k / 2 + k;  // exclusive
  if (end <= start) return;
  auto fill = [&](int a, int len) {
    canvas.fillRect(run.horizontal ? QRect(a, first, len, k) : QRect(first, a, k, len), c);
  };
  const std::span<const qreal> dashes = DashPatternOf(style);
  if (dashes.empty()) {
    fill(start, end - start);
    return;
  }
  std::size_t i = 0;
  for (int pos = start; pos < end; i = (i + 1) % dashes.size()) {
    const int len = std::max(1, RoundToInt(dashes[i] * k));
    if (i % 2 == 0) fill(pos, std::min(len, end - pos));
    pos += len;
  }
}

namespace {

// A side as one run, or, for a double line, as two runs of the line's width one width apart,
// so that four double sides make two nested rectangles.
void PaintSide(QPainter& canvas, TRun run, int outward, const TrpFrameLine& line, const QColor& c) {
  if (line.Style != TrpFrameStyle::fsDouble) {
    PaintRun(canvas, run, c, line.Style);
    return;
  }
  const int k = run.width;
  TRun outer = run, inner = run;
  outer.across += outward * k;
  outer.from -= k;
  outer.to += k;
  inner.across -= outward * k;
  inner.from += k;
  inner.to -= k;
  PaintRun(canvas, outer, c, TrpFrameStyle::fsSolid);
  PaintRun(canvas, inner, c, TrpFrameStyle::fsSolid);
}

}  // namespace

void PaintFrame(QPainter& canvas, const TrpFrame& frame, const TPixelBox& box, const TCanvasScale& scale) {
  if (!frame.Drawn()) return;
  struct TSide {
    TrpFrameType type;
    const TrpFrameLine& line;
    bool horizontal;
    int across, from, to, outward;
  };
  // The order of the vector writers: top, right, bottom, left; each runs left to right or top
  // to bottom, so dash patterns start at the same corner.
  const TSide sides[] = {
      {ftTop, frame.TopLine, true, box.top, box.left, box.right, -1},
      {ftRight, frame.RightLine, false, box.right, box.top, box.bottom, +1},
      {ftBottom, frame.BottomLine, true, box.bottom, box.left, box.right, +1},
      {ftLeft, frame.LeftLine, false, box.left, box.top, box.bottom, -1},
  };
  QColor c;
  for (const TSide& s : sides) {
    if (!frame.Has(s.type) || s.line.Width <= 0 || !PaintColor(s.line.Color, &c)) continue;
    const int width = std::max(1, DevicePixels(s.line.Width * (s.horizontal ? scale.sy : scale.sx)));
    PaintSide(canvas, TRun{s.horizontal, s.across, s.from, s.to, width}, s.outward, s.line, c);
  }
}

}  // namespace talaba
