#pragma once
// Paints the text of a text object: its lines as the shared text layout breaks them, with
// alignment, rotation, ruled lines, character spacing, paragraph gap and formatting tags.
// DrawOnCanvas calls it between the fill and the frame, with the object's pixel box on the canvas
// (after scale and offset, already reduced by the shadow) and the scale it applied.

#include <QRect>

#include "text/layout.h"

class QPainter;
class QRectF;

namespace talaba {

class TrpCustomMemoView;

void PaintMemoText(const TrpCustomMemoView& memo, QPainter& canvas, const QRectF& box, double scaleX,
                   double scaleY);

// The rectangle, in whole pixels at 96 per inch, inside which the object's lines are broken:
// its box rounded to whole pixels, less half the frame width on each framed side and the gaps
// (right and bottom one past the last pixel, as TrpDrawText::TextRect takes them).
QRect MemoTextRect(const TrpCustomMemoView& memo);
// The object's text laid out as every writer lays it out: its font (the highlight font when
// the highlight is active), its options, and the width (or, rotated across, the height) of
// MemoTextRect.
TextLayout MemoLayout(const TrpCustomMemoView& memo);
// The font the object's text is written in.
const TFont& MemoFont(const TrpCustomMemoView& memo);

}  // namespace talaba
