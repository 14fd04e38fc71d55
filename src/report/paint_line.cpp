#include <QPainter>
#include <QPolygonF>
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
  // Pixel centres, so that a one pixel line covers exactly its row or column.
  const QPointF from(scale.X(x) + 0.5, scale.Y(y) + 0.5);
  const QPointF to(scale.X(x + line.Width) + 0.5, scale.Y(y + line.Height) + 0.5);
  SetLinePen(canvas, c, scale.LineWidth(f.Width), f.Style);
  canvas.setBrush(Qt::NoBrush);
  canvas.drawLine(from, to);
  const double s = (scale.sx + scale.sy) / 2;
  const double length = line.ArrowLength * s, half = line.ArrowWidth * s;
  if (line.ArrowStart) PaintArrow(canvas, from, to, length, half, line.ArrowSolid, c);
  if (line.ArrowEnd) PaintArrow(canvas, to, from, length, half, line.ArrowSolid, c);
}

}  // namespace talaba
