#pragma once
// A new 24-bit bitmap as the rasterising exporters draw into. QImage leaves fresh memory
// undefined; a new bitmap here starts white, so whatever a drawing leaves unpainted is white
// and a picture never carries stale memory.
//
// Format_RGB888 is used for every 24-bit surface: three bytes a pixel as the bitmaps of the
// exported documents hold them, and its rows are in the order that PNG and JPEG encoders take
// (red, green, blue), so both encode straight from the scanlines; only the BMP image swaps to
// blue, green, red.

#include <QImage>

#include "core/error.h"

namespace talaba {

inline QImage NewBitmap(int width, int height) {
  QImage image;
  if (width > 0 && height > 0) image = QImage(width, height, QImage::Format_RGB888);
  if (image.isNull())  // no size, or too large for memory
    throw Error(QStringLiteral("cannot make a picture of %1 x %2 pixels").arg(width).arg(height));
  image.fill(Qt::white);
  return image;
}

}  // namespace talaba
