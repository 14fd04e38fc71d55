// Enhanced metafile: a header, the picture as one stretch-DIB record of a 24-bit bitmap, the
// end record. The reference device is a 96 pixels per inch screen, so one logical unit is one
// pixel and readers show the picture at its own size.

#include "export/picture/bitmap_file.h"
#include "export/picture/convert_picture.h"
#include "export/picture/device_write.h"
#include "export/picture/little_endian.h"

namespace talaba {
namespace {

constexpr std::uint32_t EMR_HEADER = 1;
constexpr std::uint32_t EMR_EOF = 14;
constexpr std::uint32_t EMR_STRETCHDIBITS = 81;
constexpr std::uint32_t kHeaderSize = 108;  // with both header extensions
constexpr std::uint32_t kStretchHeadSize = 80;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kEofSize = 20;
constexpr std::uint32_t kSrcCopy = 0x00CC0020;

// A reference screen of 1920 x 1440 pixels on 508 x 381 millimetres: exactly 96 per inch.
constexpr std::int32_t kDeviceWidth = 1920, kDeviceHeight = 1440;
constexpr std::int32_t kDeviceWidthMm = 508, kDeviceHeightMm = 381;

// Pixels at 96 per inch to hundredths of a millimetre.
std::int32_t HundredthsMm(std::int32_t pixels) {
  return static_cast<std::int32_t>((pixels * 2540LL + 48) / 96);
}

void PutRect(QByteArray& out, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  PutS32(out, left);
  PutS32(out, top);
  PutS32(out, right);
  PutS32(out, bottom);
}

}  // namespace

void WriteEmf(const QImage& image, QIODevice& target) {
  const QByteArray dib = DibImage(image);
  const std::int32_t w = image.width(), h = image.height();
  const std::uint32_t bitsSize = static_cast<std::uint32_t>(dib.size()) - kInfoHeaderSize;
  const std::uint32_t stretchSize = kStretchHeadSize + static_cast<std::uint32_t>(dib.size());
  const std::uint32_t total = kHeaderSize + stretchSize + kEofSize;

  QByteArray o;
  o.reserve(static_cast<qsizetype>(total));
  // Header. Bounds are inclusive device pixels, the frame inclusive hundredths of a millimetre.
  Put32(o, EMR_HEADER);
  Put32(o, kHeaderSize);
  PutRect(o, 0, 0, w - 1, h - 1);
  PutRect(o, 0, 0, HundredthsMm(w) - 1, HundredthsMm(h) - 1);
  Put32(o, 0x464D4520);  // " EMF"
  Put32(o, 0x00010000);  // version
  Put32(o, total);
  Put32(o, 3);  // records
  Put16(o, 1);  // handles: the reserved index 0
  Put16(o, 0);
  Put32(o, 0);  // no description
  Put32(o, 0);
  Put32(o, 0);  // no palette
  PutS32(o, kDeviceWidth);
  PutS32(o, kDeviceHeight);
  PutS32(o, kDeviceWidthMm);
  PutS32(o, kDeviceHeightMm);
  Put32(o, 0);  // no pixel format
  Put32(o, 0);
  Put32(o, 0);  // not OpenGL
  PutS32(o, kDeviceWidthMm * 1000);
  PutS32(o, kDeviceHeightMm * 1000);

  // The bitmap, copied unscaled to (0, 0).
  Put32(o, EMR_STRETCHDIBITS);
  Put32(o, stretchSize);
  PutRect(o, 0, 0, w - 1, h - 1);
  PutS32(o, 0);  // destination x, y
  PutS32(o, 0);
  PutS32(o, 0);  // source x, y, width, height
  PutS32(o, 0);
  PutS32(o, w);
  PutS32(o, h);
  Put32(o, kStretchHeadSize);  // bitmap info: offset, size
  Put32(o, kInfoHeaderSize);
  Put32(o, kStretchHeadSize + kInfoHeaderSize);  // bits: offset, size
  Put32(o, bitsSize);
  Put32(o, 0);  // DIB_RGB_COLORS
  Put32(o, kSrcCopy);
  PutS32(o, w);  // destination width, height
  PutS32(o, h);
  o.append(dib);

  Put32(o, EMR_EOF);
  Put32(o, kEofSize);
  Put32(o, 0);  // no palette entries
  Put32(o, 16);
  Put32(o, kEofSize);
  WriteAll(target, o);
}

}  // namespace talaba
