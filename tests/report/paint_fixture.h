#pragma once
// Shared helpers of the painter tests: a white canvas, painting a view onto it, reading pixels.

#include <QImage>
#include <QPainter>

#include "core/color.h"
#include "report/objects.h"
#include "report/paint.h"

namespace talaba::test {

// A white 24-bit canvas with one view painted on it at the given scale and offset.
inline QImage Paint(const TrpView& view, int w, int h, double scale = 1, double ox = 0, double oy = 0) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  DrawOnCanvas(view, p, scale, scale, ox, oy);
  p.end();
  return img;
}

inline TColor At(const QImage& img, int x, int y) { return FromQColor(img.pixelColor(x, y)); }

// How many pixels of a row (or column) between two positions, inclusive, have the colour.
inline int CountInRow(const QImage& img, int y, int x0, int x1, TColor c) {
  int n = 0;
  for (int x = x0; x <= x1; ++x) n += At(img, x, y) == c;
  return n;
}
inline int CountInColumn(const QImage& img, int x, int y0, int y1, TColor c) {
  int n = 0;
  for (int y = y0; y <= y1; ++y) n += At(img, x, y) == c;
  return n;
}
inline int CountAll(const QImage& img, TColor c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y) n += CountInRow(img, y, 0, img.width() - 1, c);
  return n;
}

// The bounding box of the pixels of a colour.
inline QRect Extent(const QImage& img, TColor c) {
  QRect r;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (At(img, x, y) == c) r |= QRect(x, y, 1, 1);
  return r;
}

// A view of the given class at (left, top) with the size, directly on no parent.
template <class T>
T Placed(double left, double top, double width, double height) {
  T v;
  v.Left = left;
  v.Top = top;
  v.Width = width;
  v.Height = height;
  return v;
}

}  // namespace talaba::test
