#pragma once
// Paints the text of a text object: its lines as the shared text layout breaks them, with
// alignment, rotation, ruled lines, character spacing, paragraph gap and formatting tags.
// DrawOnCanvas calls it between the fill and the frame, with the object's pixel box on the canvas
// (after scale and offset, already reduced by the shadow) and the scale it applied.

class QPainter;
class QRectF;

namespace talaba {

class TrpCustomMemoView;

void PaintMemoText(const TrpCustomMemoView& memo, QPainter& canvas, const QRectF& box, double scaleX,
                   double scaleY);

}  // namespace talaba
