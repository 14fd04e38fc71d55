/*
 * Turns a view into a JPEG image object and places it on the page. DrawPdfRasterised paints the
 * view without its frame, looks the JPEG's digest up in the image table and writes a new object
 * only on a miss; the placement and the frame lines then go to the page's content. The view is
 * altered while it is painted, so its frame is put back on both the normal and the failing path.
 */
#include "export/pdf/pdf_image.h"

#include <QPainter>
#include <algorithm>

#include "core/error.h"
#include "core/units.h"
#include "export/pdf/pdf_document.h"
#include "export/pdf/pdf_primitives.h"
#include "export/pdf/pdf_security.h"
#include "export/picture/convert_picture.h"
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

// Knows only indexes added since the last EndPage, so objects must be looked up before that call;
// others give 0.
int TrpPDFImageTable::ObjectOf(int index) const {
  for (const Entry& e : page_)
    if (e.index == index) return e.object;
  return 0;
}

QImage RasteriseView(const TrpView& view, int scale) {
  // A view 100 wide at scale 3 becomes 303 pixels wide.
  const int w = RoundToInt(scale * view.Width) + scale;
  const int h = RoundToInt(scale * view.Height) + scale;
  QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_RGB888);
  image.fill(Qt::white);
  QPainter painter(&image);
  try {
    // The negative offsets move the view's corner to the bitmap's origin: a left edge of 40 at
    // scale 3 shifts by -120.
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
  // Patterned brushes stay at scale 1 even for text or print; solid and clear ones get three
  // pixels per page pixel there.
  const int scale = (printOptimized || text) && solid ? 3 : 1;
  QByteArray jpeg;
  try {
    jpeg = EncodeJpeg(RasteriseView(view, scale));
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
    // Must repeat the size formula of RasteriseView, since /Width and /Height have to agree with
    // the JPEG. Sizes are positive here, so its minimum of 1 plays no part.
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
  // An image fills the unit square, so the matrix scales it to the view's size with its lower left
  // corner at (X1, Y2). A view of 200 by 100 gives 150.00 and 75.00; q and Q keep the matrix from
  // affecting later drawing.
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
