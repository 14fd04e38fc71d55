#include "export/pdf/pdf_image.h"

#include <jpeglib.h>

#include <QPainter>
#include <algorithm>
#include <csetjmp>
#include <cstdlib>

#include "core/error.h"
#include "core/units.h"
#include "export/pdf/pdf_document.h"
#include "export/pdf/pdf_primitives.h"
#include "export/pdf/pdf_security.h"
#include "report/paint.h"

namespace talaba {

int TrpPDFImageTable::Find(const QByteArray& digest) const {
  for (const Entry& e : page_)
    if (e.digest == digest) return e.index;
  return -1;
}

int TrpPDFImageTable::Add(int objectNumber, const QByteArray& digest) {
  page_.push_back({count_, objectNumber, digest});
  return count_++;
}

int TrpPDFImageTable::ObjectOf(int index) const {
  for (const Entry& e : page_)
    if (e.index == index) return e.object;
  return 0;
}

namespace {

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void OnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

// Kept free of C++ objects with destructors, since the error path jumps out of it.
bool EncodeRgb(const unsigned char* pixels, int width, int height, int stride, int quality,
               unsigned char** out, unsigned long* size) {
  jpeg_compress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, out, size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels + static_cast<size_t>(cinfo.next_scanline) * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

QByteArray EncodeJpeg(const QImage& image, int quality) {
  const QImage rgb =
      image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const bool ok = EncodeRgb(rgb.constBits(), rgb.width(), rgb.height(), static_cast<int>(rgb.bytesPerLine()),
                            quality, &buffer, &size);
  QByteArray bytes =
      ok ? QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size)) : QByteArray();
  std::free(buffer);
  if (!ok) throw Error(QStringLiteral("JPEG encoding failed"));
  return bytes;
}

QImage RasteriseView(const TrpView& view, int scale) {
  const int w = RoundToInt(scale * view.Width) + scale;
  const int h = RoundToInt(scale * view.Height) + scale;
  QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_RGB888);
  image.fill(Qt::white);
  QPainter painter(&image);
  try {
    DrawOnCanvas(view, painter, scale, scale, -RoundHalfEven(view.AbsLeft() * scale),
                 -RoundHalfEven(view.AbsTop() * scale));
  } catch (...) {
    // The image keeps whatever was painted before the failure.
  }
  painter.end();
  return image;
}

void DrawPdfRasterised(TrpPDFDocument& doc, TrpPDFPageState& page, TrpPDFImageTable& images, TrpView& view,
                       const TrpPDFBox& box, bool printOptimized) {
  if (view.Width <= 0 || view.Height <= 0) return;
  // The frame is drawn as vectors afterwards, so the bitmap is painted without it.
  const TrpFrame frame = view.Frame;
  const bool hideFrame = view.Frame.Width > 0;
  if (hideFrame) view.Frame.SetWidth(0);
  const bool solid = view.BrushStyle == TBrushStyle::bsSolid || view.BrushStyle == TBrushStyle::bsClear;
  const bool text = dynamic_cast<const TrpCustomMemoView*>(&view) != nullptr;
  const int scale = (printOptimized || text) && solid ? 3 : 1;
  QByteArray jpeg;
  try {
    jpeg = EncodeJpeg(RasteriseView(view, scale), 90);
  } catch (...) {
    view.Frame = frame;
    throw;
  }
  view.Frame = frame;

  const QByteArray digest = Md5(jpeg);
  int index = images.Find(digest);
  if (index < 0) {
    const int o = doc.AllocateObject();
    index = images.Add(o, digest);
    const int bw = RoundToInt(scale * view.Width) + scale;
    const int bh = RoundToInt(scale * view.Height) + scale;
    doc.Line(std::to_string(o) + " 0 obj");
    doc.Line("<<");
    doc.Line("/Type /XObject");
    doc.Line("/Subtype /Image");
    doc.Line("/ColorSpace /DeviceRGB");
    doc.Line("/BitsPerComponent 8");
    doc.Line("/Filter /DCTDecode");
    doc.Line("/Width " + std::to_string(bw));
    doc.Line("/Height " + std::to_string(bh));
    doc.Line("/Length " + std::to_string(jpeg.size()));
    doc.Line(">>");
    doc.StreamBody(o, std::string_view(jpeg.constData(), static_cast<size_t>(jpeg.size())), true);
  }
  if (std::find(page.ImageIndexes.begin(), page.ImageIndexes.end(), index) == page.ImageIndexes.end())
    page.ImageIndexes.push_back(index);

  std::string& out = page.Content;
  out += "q\r\n";
  AppendPdfNumber(out, view.Width * 0.75);
  out += " 0 0 ";
  AppendPdfNumber(out, view.Height * 0.75);
  out.push_back(' ');
  AppendPdfNumber(out, box.X1);
  out.push_back(' ');
  AppendPdfNumber(out, box.Y2);
  out += " cm\r\n/Im" + std::to_string(index) + " Do\r\nQ\r\n";
  DrawFrameSides(out, view, box);
}

}  // namespace talaba
