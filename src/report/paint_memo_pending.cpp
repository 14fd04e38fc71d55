// Stands in for the text painter until it lands, so that the view painter links.

#include "report/paint_memo.h"

namespace talaba {

void PaintMemoText(const TrpCustomMemoView&, QPainter&, const QRectF&, double, double) {}

}  // namespace talaba
