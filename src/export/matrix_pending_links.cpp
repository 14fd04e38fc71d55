// TEMPORARY: weak stand-ins for three functions that other modules implement (the view painter,
// the text layout's WrappedText and the face character set), so that the matrix and its tests
// link before those land on main. The real definitions replace these; this file is deleted then.

#include <QPainter>
#include <QRegularExpression>

#include "export/matrix_charset.h"
#include "report/objects.h"
#include "report/paint.h"

namespace talaba {

// Fills the view's pixel box with its colour: enough to see where a picture was drawn.
__attribute__((weak)) void DrawOnCanvas(const TrpView& view, QPainter& canvas, double scaleX, double scaleY,
                                        double offsetX, double offsetY) {
  if (view.Color == clNone) return;
  const double left = offsetX + scaleX * view.AbsLeft(), top = offsetY + scaleY * view.AbsTop();
  const QRectF box(QPointF(std::nearbyint(left), std::nearbyint(top)),
                   QPointF(std::nearbyint(left + scaleX * view.Width), std::nearbyint(top + scaleY * view.Height)));
  canvas.fillRect(box.normalized(), ToQColor(view.Color));
}

__attribute__((weak)) QString TrpCustomMemoView::WrappedText(bool) const {
  static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
  return Text().remove(tag);
}

__attribute__((weak)) std::optional<int> FaceCharset(const QString&) { return 0; }

}  // namespace talaba
