#pragma once
// Qt raw fonts over the very font programs the layout shapes with, so that a painter draws the
// glyph numbers HarfBuzz gave at the positions the layout measured. Unhinted: the layout's
// advances are the design advances.

#include <QRawFont>

namespace talaba {

class FontFace;

// A raw font of the face at an em of pixelSize pixels (cached; GUI thread).
QRawFont RawFontFor(const FontFace& face, double pixelSize);

}  // namespace talaba
