#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "report/paint_dash.h"
#include "report/paint_kinds.h"

namespace talaba {
namespace {

// An arrow head with its tip at `tip`, its base `length` pixels back along the line towards
// `tail` and its wings `halfWidth` pixels either side of the base.
void PaintArrow(QPainter& canvas, QPointF tip, QPointF tail, double length, double halfWidth, bool solid,
                const QColor& color) {
  const double dx = tail.x() - tip.x(), dy = tail.y() - tip.y();
  const double d = std::hypot(dx, dy);
  if (d == 0) return;  // a line without length has no direction to point in
  const double ux = dx / d, uy = dy / d;
  const QPointF base(tip.x() + ux * length, tip.y() + uy * length);
  const QPointF wing(-uy * halfWidth, ux * halfWidth);
  const QPointF head[3] = {base + wing, tip, base - wing};
  if (solid) {
    QPen pen = canvas.pen();
    pen.setJoinStyle(Qt::RoundJoin);
    canvas.setPen(pen);
    canvas.setBrush(color);
    canvas.drawPolygon(head, 3);
  } else {
    canvas.drawPolyline(head, 3);
  }
}

}  // namespace

void PaintLineView(QPainter& canvas, const TrpCustomLineView& line, const TCanvasScale& scale) {
  const TrpFrame& f = line.Frame;
  QColor c;
  if (!PaintColor(f.Color, &c)) return;
  const double x = line.AbsLeft(), y = line.AbsTop();
  const int x1 = scale.X(x), y1 = scale.Y(y), x2 = scale.X(x + line.Width), y2 = scale.Y(y + line.Height);
  const int width = scale.LineWidth(f.Width);
  // A double line is one line here, as in the vector writers.
  const TrpFrameStyle style = f.Style == TrpFrameStyle::fsDouble ? TrpFrameStyle::fsSolid : f.Style;
  if (y1 == y2) {
    PaintRun(canvas, TRun{true, y1, std::min(x1, x2), std::max(x1, x2), width}, c, style);
  } else if (x1 == x2) {
    PaintRun(canvas, TRun{false, x1, std::min(y1, y2), std::max(y1, y2), width}, c, style);
  }
  const double centre = PixelCentre(canvas);
  const QPointF from(x1 + centre, y1 + centre), to(x2 + centre, y2 + centre);
  const bool sloped = x1 != x2 && y1 != y2;
  if (!sloped && !line.ArrowStart && !line.ArrowEnd) return;
  SetLinePen(canvas, c, width, style);
  canvas.setBrush(Qt::NoBrush);
  if (sloped) canvas.drawLine(from, to);
  const double s = (scale.sx + scale.sy) / 2;
  const double length = line.ArrowLength * s, half = line.ArrowWidth * s;
  if (line.ArrowStart) PaintArrow(canvas, from, to, length, half, line.ArrowSolid, c);
  if (line.ArrowEnd) PaintArrow(canvas, to, from, length, half, line.ArrowSolid, c);
}

}  // namespace talaba
