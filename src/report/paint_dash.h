#pragma once
// Line styles as dash patterns. The lengths are in units of the line's width, so a thicker or
// scaled line keeps its look; the vector writers use the same proportions.

#include <QColor>
#include <span>

#include "report/objects.h"

class QPainter;

namespace talaba {

// On and off lengths, starting with an on length; empty for a continuous line.
std::span<const qreal> DashPatternOf(TrpFrameStyle style);

// Sets a pen of the colour, whole pixel width and style on the canvas (flat ends for dashed
// styles so the dashes keep their lengths; double lines are drawn as one continuous line).
void SetLinePen(QPainter& canvas, const QColor& color, int width, TrpFrameStyle style);

}  // namespace talaba
