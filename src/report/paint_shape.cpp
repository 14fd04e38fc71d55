#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "report/paint_dash.h"
#include "report/paint_kinds.h"

namespace talaba {
namespace {

// The outline of the rounded rectangle: each corner spans `rx` along the horizontal edges and
// `ry` along the vertical ones, its control points halfway along those spans.
QPainterPath RoundRectPath(const QRectF& r, double rx, double ry) {
  const double L = r.left(), T = r.top(), R = r.right(), B = r.bottom();
  const double qx = rx / 2, qy = ry / 2;
  QPainterPath p;
  p.moveTo(L + rx, B);
  p.lineTo(R - rx, B);
  p.cubicTo(R - qx, B, R, B - qy, R, B - ry);
  p.lineTo(R, T + ry);
  p.cubicTo(R, T + qy, R - qx, T, R - rx, T);
  p.lineTo(L + rx, T);
  p.cubicTo(L + qx, T, L, T + qy, L, T + ry);
  p.lineTo(L, B - ry);
  p.cubicTo(L, B - qy, L + qx, B, L + rx, B);
  p.closeSubpath();
  return p;
}

void DrawGeometry(QPainter& canvas, const TrpShapeView& shape, const QRectF& r, const TCanvasScale& scale) {
  const double L = r.left(), T = r.top(), R = r.right(), B = r.bottom();
  const double cx = (L + R) / 2, cy = (T + B) / 2;
  switch (shape.Shape) {
    case TrpShapeKind::skRectangle:
      canvas.drawRect(r);
      break;
    case TrpShapeKind::skRoundRectangle: {
      // Curve counts corner steps of 3.74 pixels; without one the corner is two steps.
      const double corner = shape.Curve == 0 ? 7.48 : std::abs(shape.Curve) * 3.74;
      const double rx = std::min(corner * scale.sx, r.width() / 2);
      const double ry = std::min(corner * scale.sy, r.height() / 2);
      canvas.drawPath(RoundRectPath(r, rx, ry));
      break;
    }
    case TrpShapeKind::skEllipse:
      canvas.drawEllipse(r);
      break;
    case TrpShapeKind::skTriangle: {
      const QPointF p[3] = {{cx, T}, {R, B}, {L, B}};
      canvas.drawPolygon(p, 3);
      break;
    }
    case TrpShapeKind::skDiamond: {
      const QPointF p[4] = {{cx, T}, {R, cy}, {cx, B}, {L, cy}};
      canvas.drawPolygon(p, 4);
      break;
    }
    case TrpShapeKind::skDiagonal1:
      canvas.drawLine(QPointF(L, B), QPointF(R, T));
      break;
    case TrpShapeKind::skDiagonal2:
      canvas.drawLine(QPointF(L, T), QPointF(R, B));
      break;
  }
}

}  // namespace

void PaintShapeView(QPainter& canvas, const TrpShapeView& shape, const TPixelBox& box,
                    const TCanvasScale& scale) {
  if (box.Empty()) return;
  // Through the edge pixels, so that a one pixel outline lies on the box's edges and the fill
  // of a rectangle meets it exactly.
  const double c0 = PixelCentre(canvas);
  const QRectF r(box.left + c0, box.top + c0, box.right - box.left, box.bottom - box.top);
  const bool diagonal = shape.Shape == TrpShapeKind::skDiagonal1 || shape.Shape == TrpShapeKind::skDiagonal2;
  if (shape.Shape == TrpShapeKind::skRectangle) {
    FillBox(canvas, box.FillRect(), shape.Color, shape.BrushStyle, shape.Frame.Color, scale);
  } else if (!diagonal) {
    canvas.setPen(Qt::NoPen);
    QColor c;
    if (PaintColor(shape.Color, &c)) {
      canvas.setBrush(c);
      DrawGeometry(canvas, shape, r, scale);
    }
    QBrush hatch;
    if (HatchBrush(shape.BrushStyle, shape.Frame.Color, scale, &hatch)) {
      THatchScope scope(canvas, QPoint(box.left, box.top));
      canvas.setBrush(hatch);
      DrawGeometry(canvas, shape, r, scale);
    }
  }
  QColor line;
  if (!PaintColor(shape.Frame.Color, &line)) return;
  SetLinePen(canvas, line, scale.LineWidth(shape.Frame.Width), shape.Frame.Style);
  canvas.setBrush(Qt::NoBrush);
  DrawGeometry(canvas, shape, r, scale);
}

}  // namespace talaba
