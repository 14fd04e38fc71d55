#include <QPainter>
#include <array>
#include <cmath>

#include "report/paint_kinds.h"

namespace talaba {
namespace {

// A bitmap with every pixel of one colour made fully transparent. The same picture is often
// painted many times (a logo on every page, the preview repainting), so the last few results
// are kept per thread, keyed by the bitmap's identity and the colour.
const QImage& WithTransparentColor(const QImage& source, QRgb colour) {
  struct TEntry {
    qint64 key = 0;
    QRgb colour = 0;
    QImage image;
  };
  constexpr std::size_t kEntries = 8;
  thread_local std::array<TEntry, kEntries> cache;
  thread_local std::size_t next = 0;
  const qint64 key = source.cacheKey();
  for (const TEntry& e : cache)
    if (!e.image.isNull() && e.key == key && e.colour == colour) return e.image;
  TEntry& e = cache[next];
  next = (next + 1) % kEntries;
  e.key = key;
  e.colour = colour;
  e.image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);  // the fastest to blend
  const QRgb opaque = colour | 0xFF000000u;
  for (int y = 0; y < e.image.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(e.image.scanLine(y));
    for (int x = 0; x < e.image.width(); ++x)
      if ((row[x] | 0xFF000000u) == opaque && qAlpha(row[x]) != 0) row[x] = 0;
  }
  return e.image;
}

// Where the picture goes inside the area: the whole area when stretched, the largest rectangle
// of the picture's proportions when the ratio is kept, its own size otherwise; at the area's
// top-left corner or, with Center, in its middle.
QRect PictureTarget(const TrpPictureView& v, const QRect& area, const TCanvasScale& scale) {
  const double pw = v.Picture.Width(), ph = v.Picture.Height();
  double w = area.width(), h = area.height();
  if (!v.Stretched) {
    w = pw * scale.sx;
    h = ph * scale.sy;
  } else if (v.KeepAspectRatio) {
    // Compare the two ratios without dividing, to stay exact for whole numbers.
    if (w * ph > h * pw)
      w = h * pw / ph;
    else
      h = w * ph / pw;
  }
  double x = area.left(), y = area.top();
  if (v.Center) {
    x += (area.width() - w) / 2;
    y += (area.height() - h) / 2;
  }
  return QRect(DevicePixels(x), DevicePixels(y), DevicePixels(w), DevicePixels(h));
}

void DrawClipped(QPainter& canvas, const TPicture& picture, const QImage& bitmap, const QRect& target,
                 const QRect& area) {
  const QRect shown = target & area;
  if (shown.isEmpty()) return;
  if (picture.IsMetafile()) {
    canvas.save();
    canvas.setClipRect(area, Qt::IntersectClip);
    picture.Draw(canvas, target);
    canvas.restore();
    return;
  }
  // The part of the bitmap that lands inside the area, so nothing is drawn outside it.
  const double kx = double(bitmap.width()) / target.width(), ky = double(bitmap.height()) / target.height();
  const QRectF source((shown.left() - target.left()) * kx, (shown.top() - target.top()) * ky,
                      shown.width() * kx, shown.height() * ky);
  canvas.drawImage(shown, bitmap, source);
}

}  // namespace

void PaintPictureView(QPainter& canvas, const TrpPictureView& v, const TPixelBox& box,
                      const TCanvasScale& scale) {
  if (v.Picture.Empty()) return;
  const QRect area(box.left, box.top, box.right - box.left, box.bottom - box.top);
  if (area.isEmpty()) return;
  const QRect target = PictureTarget(v, area, scale);
  if (target.isEmpty()) return;
  const QImage& bitmap = v.Picture.IsMetafile() || !v.Transparent
                             ? v.Picture.Bitmap()
                             : WithTransparentColor(v.Picture.Bitmap(), ToQColor(v.TransparentColor).rgb());
  const bool smooth = v.HightQuality && !canvas.testRenderHint(QPainter::SmoothPixmapTransform);
  if (smooth) canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
  if (area.contains(target)) {
    if (v.Picture.IsMetafile())
      v.Picture.Draw(canvas, target);
    else
      canvas.drawImage(target, bitmap);
  } else {
    DrawClipped(canvas, v.Picture, bitmap, target, area);
  }
  if (smooth) canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

}  // namespace talaba
