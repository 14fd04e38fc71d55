#pragma once
// A picture as report objects hold it: a bitmap, or a recorded vector picture that can be
// replayed onto any painter. Both are implicitly shared, so copies are cheap.

#include <QImage>
#include <QPicture>
#include <QRectF>

class QPainter;

namespace talaba {

class TPicture {
 public:
  TPicture() = default;
  explicit TPicture(QImage bitmap) : bitmap_(std::move(bitmap)) {}
  // A vector picture of the given size in pixels; the recording's own origin is (0, 0).
  TPicture(QPicture metafile, int width, int height)
      : metafile_(std::move(metafile)), width_(width), height_(height), isMetafile_(true) {}

  bool Empty() const { return isMetafile_ ? (width_ <= 0 || height_ <= 0) : bitmap_.isNull(); }
  bool IsMetafile() const { return isMetafile_; }
  int Width() const { return isMetafile_ ? width_ : bitmap_.width(); }
  int Height() const { return isMetafile_ ? height_ : bitmap_.height(); }
  const QImage& Bitmap() const { return bitmap_; }
  const QPicture& Metafile() const { return metafile_; }

  // Draws the picture scaled into the target rectangle.
  void Draw(QPainter& painter, const QRectF& target) const;

 private:
  QImage bitmap_;
  QPicture metafile_;
  int width_ = 0;
  int height_ = 0;
  bool isMetafile_ = false;
};

}  // namespace talaba
