#include "export/picture/bitmap_file.h"

#include "core/error.h"
#include "export/picture/little_endian.h"

namespace talaba {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelsPerMetre = 3780;  // 96 pixels per inch

std::uint32_t RowStride(int width) { return (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u; }

}  // namespace

QByteArray DibImage(const QImage& image) {
  if (image.isNull()) throw Error(QStringLiteral("cannot make a bitmap of an empty picture"));
  const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
  if (bgr.isNull()) throw Error(QStringLiteral("a bitmap of this picture does not fit in memory"));
  const int w = bgr.width(), h = bgr.height();
  const std::uint32_t stride = RowStride(w);
  const std::uint32_t pixelBytes = stride * static_cast<std::uint32_t>(h);

  QByteArray out;
  out.reserve(kInfoHeaderSize + pixelBytes);
  Put32(out, kInfoHeaderSize);
  PutS32(out, w);
  PutS32(out, h);  // positive: rows bottom-up
  Put16(out, 1);   // planes
  Put16(out, 24);  // bits per pixel
  Put32(out, 0);   // BI_RGB
  Put32(out, pixelBytes);
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, 0);  // colours used
  Put32(out, 0);  // important colours
  const int rowBytes = w * 3;
  const QByteArray padding(static_cast<int>(stride) - rowBytes, '\0');
  for (int y = h - 1; y >= 0; --y) {
    out.append(reinterpret_cast<const char*>(bgr.constScanLine(y)), rowBytes);
    out.append(padding);
  }
  return out;
}

QByteArray BitmapFileImage(const QImage& image) {
  const QByteArray dib = DibImage(image);
  QByteArray out;
  out.reserve(kFileHeaderSize + dib.size());
  out.append("BM", 2);
  Put32(out, kFileHeaderSize + static_cast<std::uint32_t>(dib.size()));
  Put32(out, 0);  // reserved
  Put32(out, kFileHeaderSize + kInfoHeaderSize);
  out.append(dib);
  return out;
}

TrpWindowsMetafile WindowsMetafileOfBitmap(const QImage& image) {
  TrpWindowsMetafile wmf;
  wmf.Dib = DibImage(image);
  const std::uint32_t w = static_cast<std::uint32_t>(image.width());
  const std::uint32_t h = static_cast<std::uint32_t>(image.height());
  // Size in 16-bit words of the stretch-DIB record: 14 words of its own fields plus the DIB.
  const std::uint32_t fileSize = kFileHeaderSize + static_cast<std::uint32_t>(wmf.Dib.size());
  const std::uint32_t k = fileSize / 2 + 7;

  QByteArray& o = wmf.Head;
  // Header: memory metafile, 9 words, version 0x0300, total size, no objects, largest record.
  Put16(o, 1);
  Put16(o, 9);
  Put16(o, 0x0300);
  Put32(o, k + 36);  // header 9 + setup records 24 + stretch-DIB k + end 3
  Put16(o, 0);
  Put32(o, k);
  Put16(o, 0);
  // Each setup record: size in words, function, parameters (y before x).
  Put32(o, 5), Put16(o, 0x020B), Put16(o, 0), Put16(o, 0);  // window origin
  Put32(o, 5), Put16(o, 0x020C), Put16(o, h), Put16(o, w);  // window extent
  Put32(o, 5), Put16(o, 0x0209), Put32(o, 0x000000);        // text colour black
  Put32(o, 5), Put16(o, 0x0201), Put32(o, 0xFFFFFF);        // background colour white
  Put32(o, 4), Put16(o, 0x0107), Put16(o, 3);               // stretch mode: colour on colour
  // Stretch-DIB: raster operation SRCCOPY, colours as RGB, source then destination rectangles.
  Put32(o, k);
  Put16(o, 0x0F43);
  Put32(o, 0x00CC0020);
  Put16(o, 0);
  Put16(o, h), Put16(o, w), Put16(o, 0), Put16(o, 0);
  Put16(o, h), Put16(o, w), Put16(o, 0), Put16(o, 0);

  Put32(wmf.Tail, 3);
  Put16(wmf.Tail, 0);
  return wmf;
}

}  // namespace talaba
