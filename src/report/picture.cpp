/*
 * Stretches a bitmap or replayed recording over the target; Empty() rules out zero sizes before
 * the recording's scale divides by them.
 */
#include "report/picture.h"

#include <QPainter>

namespace talaba {

void TPicture::Draw(QPainter& painter, const QRectF& target) const {
  if (Empty() || target.isEmpty()) return;
  if (!isMetafile_) {
    painter.drawImage(target, bitmap_);
    return;
  }
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / width_, target.height() / height_);
  painter.drawPicture(0, 0, metafile_);
  painter.restore();
}

}  // namespace talaba
