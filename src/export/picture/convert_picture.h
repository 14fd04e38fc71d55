#pragma once
// Turns a picture (a bitmap or a recorded vector picture) into the bytes of one file format for
// the documents that embed it. The image always has the picture's own size in pixels; nothing
// is scaled.

#include <QIODevice>

#include "export/picture/picture_type.h"
#include "report/picture.h"

namespace talaba {

// The colour that a PNG keeps where the picture paints nothing, marked transparent in the file:
// red 0x56, green 0x34, blue 0x12.
constexpr unsigned kPngTransparentColor = 0x123456;

// Writes the picture as gpPNG, gpJPG or gpEMF at the device's position. Other forms are mapped by
// the caller (gpWMF and gpGIF are written as PNG here). Raises Error when the picture is empty,
// too large for memory, or an encoder or the device fails; the device may then hold part of it.
void ConvertPicture(const TPicture& graphic, QIODevice& target, TrpPictureType type);

// The single encoders, each from a 24-bit image.
void WritePng(const QImage& image, QIODevice& target);  // with the transparent colour above
void WriteJpeg(const QImage& image, QIODevice& target);
// The JPEG file of a 24-bit image (baseline, quality 90, three components).
QByteArray EncodeJpeg(const QImage& image);
void WriteEmf(const QImage& image, QIODevice& target);

}  // namespace talaba
