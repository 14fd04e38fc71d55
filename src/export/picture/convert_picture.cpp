#include "export/picture/convert_picture.h"

#include <QPainter>

#include "export/picture/new_bitmap.h"

namespace talaba {
namespace {

void DrawAtOrigin(const TPicture& graphic, QImage& image) {
  QPainter painter(&image);
  graphic.Draw(painter, QRectF(0, 0, graphic.Width(), graphic.Height()));
}

}  // namespace

void ConvertPicture(const TPicture& graphic, QIODevice& target, TrpPictureType type) {
  QImage image = NewBitmap(graphic.Width(), graphic.Height());
  switch (type) {
    case TrpPictureType::gpEMF:
      DrawAtOrigin(graphic, image);
      WriteEmf(image, target);
      break;
    case TrpPictureType::gpJPG:
      // Not filled first: what the graphic leaves unpainted keeps a new bitmap's white.
      DrawAtOrigin(graphic, image);
      WriteJpeg(image, target);
      break;
    default:
      // The whole canvas takes the transparent colour, so unpainted parts come out transparent.
      image.fill(QColor(kPngTransparentColor & 0xFF, (kPngTransparentColor >> 8) & 0xFF,
                        (kPngTransparentColor >> 16) & 0xFF));
      DrawAtOrigin(graphic, image);
      WritePng(image, target);
      break;
  }
}

}  // namespace talaba
