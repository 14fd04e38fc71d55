/*
 * Paints the mark of a check box: the state and its style choose one mark, drawn as straight lines
 * in proportion to the pixel box. DrawOnCanvas fills the box before this and paints shadow and
 * frame after it, then puts back the pen and brush changed here.
 */
#include <QPainter>
#include <algorithm>

#include "core/units.h"
#include "report/paint_dash.h"
#include "report/paint_kinds.h"

namespace talaba {
namespace {

enum class TMark : std::uint8_t { None, Cross, Check, LineCross, Plus, Minus };

TMark MarkOf(const TrpCheckBoxView& v) {
  if (v.Checked) {
    switch (v.CheckStyle) {
      case TrpCheckStyle::csCross:
        return TMark::Cross;
      case TrpCheckStyle::csCheck:
        return TMark::Check;
      case TrpCheckStyle::csLineCross:
        return TMark::LineCross;
      case TrpCheckStyle::csPlus:
        return TMark::Plus;
    }
    // Reached only when the style holds a value outside its enumerators.
    return TMark::Cross;
  }
  switch (v.UncheckStyle) {
    case TrpUncheckStyle::usEmpty:
      return TMark::None;
    case TrpUncheckStyle::usCross:
      return TMark::Cross;
    case TrpUncheckStyle::usLineCross:
      return TMark::LineCross;
    case TrpUncheckStyle::usMinus:
      return TMark::Minus;
  }
  return TMark::None;
}

}  // namespace

void PaintCheckBoxView(QPainter& canvas, const TrpCheckBoxView& v, const TPixelBox& box,
                       const TCanvasScale& scale) {
  const TMark mark = MarkOf(v);
  QColor c;
  if (mark == TMark::None || box.Empty() || !PaintColor(v.CheckColor, &c)) return;
  // Through the box's edge pixels.
  const double c0 = PixelCentre(canvas);
  const double L = box.left + c0, T = box.top + c0, R = box.right + c0, B = box.bottom + c0;
  // Distances between edge pixels, one less than the pixels covered: left 10 and right 26 give w =
  // 16. If h is 16 too, bold is 2 and the cross keeps 4 pixels clear of each edge.
  const double w = R - L, h = B - T, cx = (L + R) / 2, cy = (T + B) / 2;
  // Bold marks grow with the box; the line cross is a hairline from corner to corner.
  const int bold = std::max(1, RoundToInt(std::min(w, h) / 8));
  // Follows the canvas scale, not the box: 3 device pixels at scale 3, and never below one.
  const int hair = scale.LineWidth(1);
  canvas.setBrush(Qt::NoBrush);
  switch (mark) {
    // Already returned above; listed so that the switch names every mark.
    case TMark::None:
      break;
    case TMark::Cross:
      SetLinePen(canvas, c, bold, TrpFrameStyle::fsSolid);
      canvas.drawLine(QPointF(L + w / 4, T + h / 4), QPointF(R - w / 4, B - h / 4));
      canvas.drawLine(QPointF(L + w / 4, B - h / 4), QPointF(R - w / 4, T + h / 4));
      break;
    case TMark::Check: {
      SetLinePen(canvas, c, bold, TrpFrameStyle::fsSolid);
      // With w = 24 and h = 28 the tick goes from (3, 14) down to (8, 21) and up to (18, 4),
      // counted from the top-left corner.
      const QPointF tick[3] = {{L + w / 8, T + h / 2}, {L + w / 3, B - h / 4}, {R - w / 4, T + h / 7}};
      canvas.drawPolyline(tick, 3);
      break;
    }
    case TMark::LineCross:
      SetLinePen(canvas, c, hair, TrpFrameStyle::fsSolid);
      canvas.drawLine(QPointF(L, T), QPointF(R, B));
      canvas.drawLine(QPointF(L, B), QPointF(R, T));
      break;
    case TMark::Plus:
      SetLinePen(canvas, c, bold, TrpFrameStyle::fsSolid);
      canvas.drawLine(QPointF(L + w / 4, cy), QPointF(R - w / 4, cy));
      canvas.drawLine(QPointF(cx, T + h / 4), QPointF(cx, B - h / 4));
      break;
    case TMark::Minus:
      SetLinePen(canvas, c, bold, TrpFrameStyle::fsSolid);
      canvas.drawLine(QPointF(L + w / 4, cy), QPointF(R - w / 4, cy));
      break;
  }
}

}  // namespace talaba
