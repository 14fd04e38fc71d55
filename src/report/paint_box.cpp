#include "report/paint_box.h"

#include <QBrush>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "core/units.h"
#include "report/paint_dash.h"

namespace talaba {

int TCanvasScale::X(double x) const { return RoundToInt(ox + sx * x); }
int TCanvasScale::Y(double y) const { return RoundToInt(oy + sy * y); }
int TCanvasScale::LineWidth(double w) const { return std::max(1, RoundToInt(w * (sx + sy) / 2)); }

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
    b.shadowX = std::max(0, RoundToInt(view.Frame.ShadowWidth * scale.sx));
    b.shadowY = std::max(0, RoundToInt(view.Frame.ShadowWidth * scale.sy));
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

Qt::BrushStyle HatchOf(TBrushStyle brush) {
  switch (brush) {
    case TBrushStyle::bsHorizontal: return Qt::HorPattern;
    case TBrushStyle::bsVertical: return Qt::VerPattern;
    case TBrushStyle::bsFDiagonal: return Qt::FDiagPattern;
    case TBrushStyle::bsBDiagonal: return Qt::BDiagPattern;
    case TBrushStyle::bsCross: return Qt::CrossPattern;
    case TBrushStyle::bsDiagCross: return Qt::DiagCrossPattern;
    case TBrushStyle::bsSolid:
    case TBrushStyle::bsClear: break;
  }
  return Qt::NoBrush;
}

void FillBox(QPainter& canvas, const QRect& area, TColor color, TBrushStyle brush, TColor hatchColor) {
  if (area.isEmpty()) return;
  QColor c;
  if (PaintColor(color, &c)) canvas.fillRect(area, c);
  const Qt::BrushStyle hatch = HatchOf(brush);
  if (hatch == Qt::NoBrush || !PaintColor(hatchColor, &c)) return;
  // The hatch starts at the box, so a view looks the same wherever it is drawn.
  const QPoint origin = canvas.brushOrigin();
  canvas.setBrushOrigin(area.topLeft());
  canvas.fillRect(area, QBrush(c, hatch));
  canvas.setBrushOrigin(origin);
}

void PaintShadow(QPainter& canvas, const TrpFrame& frame, const TPixelBox& box) {
  QColor c;
  if (box.shadowX <= 0 && box.shadowY <= 0) return;
  if (!PaintColor(frame.ShadowColor, &c)) return;
  // Along the right edge from one shadow width below the top, and along the bottom edge from
  // one shadow width right of the left edge: the box seen as cast down and to the right.
  if (box.shadowX > 0)
    canvas.fillRect(QRect(QPoint(box.right + 1, box.top + box.shadowY), QPoint(box.fullRight, box.fullBottom)), c);
  if (box.shadowY > 0)
    canvas.fillRect(QRect(QPoint(box.left + box.shadowX, box.bottom + 1), QPoint(box.fullRight, box.fullBottom)), c);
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
    const int width = std::max(1, RoundToInt(s.line.Width * (s.horizontal ? scale.sy : scale.sx)));
    PaintSide(canvas, TRun{s.horizontal, s.across, s.from, s.to, width}, s.outward, s.line, c);
  }
}

}  // namespace talaba
