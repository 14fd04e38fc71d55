#pragma once
// Paints a view onto any painter (screen, bitmap, recorded picture, printer): the one painter
// that the preview, printing and every rasterising exporter use. The view's pixel box is
// offset + scale * its absolute box, each edge rounded to whole pixels (right and bottom reduced
// by the shadow width when it casts a shadow); first the fill (colour, then the hatch in the frame
// colour), then the content, then the shadow and the frame.

class QPainter;

namespace talaba {

class TrpView;

void DrawOnCanvas(const TrpView& view, QPainter& canvas, double scaleX, double scaleY, double offsetX,
                  double offsetY);

}  // namespace talaba
