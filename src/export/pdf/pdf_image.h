#pragma once
// Rasterised objects: the view painted by the view painter onto a white 24-bit bitmap,
// encoded as a baseline JPEG at quality 90, written once per page (objects of one page that
// paint identical pixels share one image) and placed over the object's box.

#include <QByteArray>
#include <QImage>
#include <vector>

#include "export/pdf/pdf_page.h"

namespace talaba {

class TrpPDFDocument;

// The document's images; an image matches only on the page that wrote it. Only the current
// page's entries are kept: earlier ones can never match again and their indexes are not reused.
class TrpPDFImageTable {
 public:
  int Find(const QByteArray& digest) const;  // index, or -1
  int Add(int objectNumber, const QByteArray& digest);
  int ObjectOf(int index) const;
  void EndPage() { page_.clear(); }
  void Clear() {
    page_.clear();
    count_ = 0;
  }

 private:
  struct Entry {
    int index;
    int object;
    QByteArray digest;
  };
  std::vector<Entry> page_;
  int count_ = 0;
};


// The view painted at the scale onto a white bitmap of round(s * W) + s by round(s * H) + s
// pixels; a failure of the painter leaves what was painted.
QImage RasteriseView(const TrpView& view, int scale);

// The whole rasterised drawing of a view, frame sides included. Views without a positive size
// draw nothing.
void DrawPdfRasterised(TrpPDFDocument& doc, TrpPDFPageState& page, TrpPDFImageTable& images, TrpView& view,
                       const TrpPDFBox& box, bool printOptimized);

}  // namespace talaba
