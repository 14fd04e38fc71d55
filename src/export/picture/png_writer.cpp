// PNG: truecolour, 8 bits per sample, one transparent colour named by a tRNS chunk; compression
// and filtering are libpng's defaults.

#include <png.h>

#include <cstring>

#include "export/picture/convert_picture.h"
#include "export/picture/device_write.h"

namespace talaba {
namespace {

// Handed to libpng as both the I/O pointer and the error pointer, so the callbacks reach the
// output and the message without globals.
struct PngJob {
  const QImage* image;
  QByteArray* out;
  char message[200];
};

// libpng delivers the encoded stream in pieces. They collect in the job's byte array, so the
// target device sees nothing until the whole picture has been encoded.
void AppendData(png_structp png, png_bytep data, png_size_t length) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  try {
    job->out->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
  } catch (...) {
    png_error(png, "out of memory");
  }
}

// With a null flush function libpng would fall back to its stdio one, which takes the I/O pointer
// for a FILE*.
void NoFlush(png_structp) {}

void OnError(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
  // Copies at most 199 characters. WritePng zero-initialises the array, so its last byte stays
  // zero and a longer message is cut but still terminated.
  std::strncpy(job->message, message, sizeof job->message - 1);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp; nothing in this frame has a destructor, so leaving it that way
// is safe. Returns false with the encoder's message in the job.
bool Encode(PngJob& job) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, OnError, OnWarning);
  if (!png) {
    std::strcpy(job.message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::strcpy(job.message, "out of memory");
    return false;
  }
  // Set once both structs exist, so a jump from any later libpng call can free both.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  const QImage& image = *job.image;
  png_set_write_fn(png, &job, AppendData, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()),
               8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color_16 transparent{};
  // Red sits in the low byte: a value of 0x332211 would give red 0x11, green 0x22 and blue 0x33.
  // The tRNS chunk has to be set before png_write_info, because it must precede the image data.
  transparent.red = kPngTransparentColor & 0xFF;
  transparent.green = (kPngTransparentColor >> 8) & 0xFF;
  transparent.blue = (kPngTransparentColor >> 16) & 0xFF;
  png_set_tRNS(png, info, nullptr, 0, &transparent);
  png_write_info(png, info);
  for (int y = 0; y < image.height(); ++y) png_write_row(png, const_cast<png_bytep>(image.constScanLine(y)));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void WritePng(const QImage& image, QIODevice& target) {
  // The job keeps only a pointer to this image, so it has to outlive Encode.
  const QImage rgb =
      image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
  if (rgb.isNull()) throw Error(QStringLiteral("cannot make a PNG image of an empty picture"));
  QByteArray bytes;
  PngJob job{&rgb, &bytes, {}};
  if (!Encode(job)) throw Error(QStringLiteral("PNG image: %1").arg(QString::fromLatin1(job.message)));
  WriteAll(target, bytes);
}

}  // namespace talaba
