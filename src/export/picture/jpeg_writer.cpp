// JPEG: baseline, quality 90, three components (not greyscale), otherwise libjpeg's defaults.

// clang-format off
#include <cstdio>  // jpeglib.h needs size_t and FILE declared first
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "export/picture/convert_picture.h"
#include "export/picture/device_write.h"

namespace talaba {
namespace {

constexpr int kJpegQuality = 90;

struct JpegErrors {
  jpeg_error_mgr manager;  // first, so that the library's pointer is also ours
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

struct JpegJob {
  const QImage* image;
  unsigned char* buffer;  // malloc'ed by the library's memory destination
  unsigned long size;
  JpegErrors errors;
};

// libjpeg reports errors by longjmp; nothing in this frame has a destructor, so leaving it that
// way is safe. The caller frees job.buffer in every case.
bool Encode(JpegJob& job) {
  jpeg_compress_struct info;
  info.err = jpeg_std_error(&job.errors.manager);
  job.errors.manager.error_exit = OnError;
  if (setjmp(job.errors.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &job.buffer, &job.size);
  const QImage& image = *job.image;
  info.image_width = static_cast<JDIMENSION>(image.width());
  info.image_height = static_cast<JDIMENSION>(image.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, kJpegQuality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

QByteArray EncodeJpeg(const QImage& image) {
  const QImage rgb =
      image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
  if (rgb.isNull()) throw Error(QStringLiteral("cannot make a JPEG image of an empty picture"));
  JpegJob job{};
  job.image = &rgb;
  const bool ok = Encode(job);
  const std::unique_ptr<unsigned char, decltype(&std::free)> owned(job.buffer, &std::free);
  if (!ok) throw Error(QStringLiteral("JPEG image: %1").arg(QString::fromLatin1(job.errors.message)));
  return QByteArray(reinterpret_cast<const char*>(job.buffer), static_cast<qsizetype>(job.size));
}

void WriteJpeg(const QImage& image, QIODevice& target) { WriteAll(target, EncodeJpeg(image)); }

}  // namespace talaba
