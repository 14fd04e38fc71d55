#include "report/paint.h"

#include <QBrush>
#include <QPainter>
#include <QPen>

#include "report/objects.h"
#include "report/paint_box.h"
#include "report/paint_kinds.h"
#include "report/paint_memo.h"

namespace talaba {
namespace {

// Puts back the caller's pen, brush and brush origin: cheaper than a full save and restore of
// the painter, and all that the painters here change outside their own save blocks.
class TPainterGuard {
 public:
  explicit TPainterGuard(QPainter& p) : p_(p), pen_(p.pen()), brush_(p.brush()), origin_(p.brushOrigin()) {}
  ~TPainterGuard() {
    p_.setPen(pen_);
    p_.setBrush(brush_);
    p_.setBrushOrigin(origin_);
  }
  TPainterGuard(const TPainterGuard&) = delete;
  TPainterGuard& operator=(const TPainterGuard&) = delete;

 private:
  QPainter& p_;
  QPen pen_;
  QBrush brush_;
  QPoint origin_;
};

// Fill, content, shadow and frame of a view that sits in a box.
template <class Content>
void PaintBoxed(QPainter& canvas, const TrpView& view, TColor fill, const TCanvasScale& scale,
                Content&& content) {
  const TPixelBox box = PixelBoxOf(view, scale, true);
  FillBox(canvas, box.FillRect(), fill, view.BrushStyle, view.Frame.Color, scale);
  content(box);
  PaintShadow(canvas, view.Frame, box);
  PaintFrame(canvas, view.Frame, box, scale);
}

}  // namespace

void DrawOnCanvas(const TrpView& view, QPainter& canvas, double scaleX, double scaleY, double offsetX,
                  double offsetY) {
  if (!canvas.isActive()) return;
  const TCanvasScale scale{scaleX, scaleY, offsetX, offsetY};
  TPainterGuard guard(canvas);
  if (const auto* memo = dynamic_cast<const TrpCustomMemoView*>(&view)) {
    const TColor fill = memo->Highlight.Active ? memo->Highlight.Color : memo->Color;
    PaintBoxed(canvas, view, fill, scale, [&](const TPixelBox& box) {
      PaintMemoText(*memo, canvas, box.ContentRect(), scaleX, scaleY);
    });
  } else if (const auto* line = dynamic_cast<const TrpCustomLineView*>(&view)) {
    // A line is all content: its look comes from the frame, which draws no sides of its own.
    PaintLineView(canvas, *line, scale);
  } else if (const auto* shape = dynamic_cast<const TrpShapeView*>(&view)) {
    // A shape fills and outlines itself from the frame over its whole box, as the vector
    // writers draw it.
    PaintShapeView(canvas, *shape, PixelBoxOf(view, scale, false), scale);
  } else if (const auto* picture = dynamic_cast<const TrpPictureView*>(&view)) {
    PaintBoxed(canvas, view, view.Color, scale,
               [&](const TPixelBox& box) { PaintPictureView(canvas, *picture, box, scale); });
  } else if (const auto* check = dynamic_cast<const TrpCheckBoxView*>(&view)) {
    PaintBoxed(canvas, view, view.Color, scale,
               [&](const TPixelBox& box) { PaintCheckBoxView(canvas, *check, box, scale); });
  } else {
    PaintBoxed(canvas, view, view.Color, scale, [](const TPixelBox&) {});
  }
}

}  // namespace talaba
