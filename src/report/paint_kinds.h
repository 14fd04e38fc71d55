#pragma once
// The content painters of the non-text view kinds, called by DrawOnCanvas. Each sets the pen
// and brush it needs; DrawOnCanvas puts the caller's back afterwards.

#include "report/objects.h"
#include "report/paint_box.h"

class QPainter;

namespace talaba {

// The line from the view's top-left to its bottom-right corner (sizes may be 0 or negative),
// with its arrows; colour, width and style from the frame.
void PaintLineView(QPainter& canvas, const TrpCustomLineView& line, const TCanvasScale& scale);

// The shape inside the box: filled with the view's colour and hatch, outlined from the frame.
void PaintShapeView(QPainter& canvas, const TrpShapeView& shape, const TPixelBox& box,
                    const TCanvasScale& scale);

// The picture inside the box after the box's fill.
void PaintPictureView(QPainter& canvas, const TrpPictureView& picture, const TPixelBox& box,
                      const TCanvasScale& scale);

// The check or uncheck mark inside the box after the box's fill.
void PaintCheckBoxView(QPainter& canvas, const TrpCheckBoxView& check, const TPixelBox& box,
                       const TCanvasScale& scale);

}  // namespace talaba
