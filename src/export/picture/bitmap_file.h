#pragma once
// Device-independent bitmap images of a picture, for documents that carry bitmaps in the old
// Windows forms: the DIB itself (header and bottom-up rows of blue, green, red), the BMP file image
// (a file header in front of the DIB) and a Windows metafile that draws the DIB with one
// stretch-DIB record. Every form is 24 bits per pixel, whatever the image's own format.

#include <QByteArray>
#include <QImage>

namespace talaba {

// BITMAPINFOHEADER (40 bytes, no colour table) and the pixel rows, bottom row first, each padded
// to a multiple of 4 bytes.
QByteArray DibImage(const QImage& image);

// The BMP file: the 14-byte file header ("BM", file size, offset 54) and the DIB.
QByteArray BitmapFileImage(const QImage& image);

// A Windows metafile of the bitmap in three pieces, so that a writer can lay them out as it
// needs; together (Head + Dib + Tail) they are the whole file.
struct TrpWindowsMetafile {
  // The metafile header, the records that set window origin (0, 0), window extent, black text,
  // white background and stretch mode 3, and the head of the stretch-DIB record (copying the
  // whole bitmap, SRCCOPY, onto the same size at (0, 0)).
  QByteArray Head;
  QByteArray Dib;   // the bitmap as in DibImage: the rest of the stretch-DIB record
  QByteArray Tail;  // the end-of-file record
  QByteArray File() const { return Head + Dib + Tail; }
};
TrpWindowsMetafile WindowsMetafileOfBitmap(const QImage& image);

}  // namespace talaba
