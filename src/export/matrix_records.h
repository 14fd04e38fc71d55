#pragma once
// The records of the export matrix: cell styles, cell objects, placement entries, edges and page
// records. They are plain data; the matrix fills them and the RTF and Excel writers read them.

#include <QImage>
#include <QPicture>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <memory>

#include "core/color.h"
#include "core/font.h"
#include "report/objects.h"
#include "report/picture.h"

namespace talaba {

// The look of a cell. Equal looks are interned to one style (see SameLook).
struct TrpIEMStyle {
  TFont FontSpec;  // a new style: the default font; only name, size, style and colour count
  double LineGap = 0;
  TrpVAlign AlignV = TrpVAlign::vaTop;
  TrpHAlign AlignH = TrpHAlign::haLeft;
  TrpFrameTypes FrameSides = 0;
  float FrameLineWidth = 0;  // single precision, as stored
  TColor FrameLineColor = 0;
  TrpFrameStyle FrameLineStyle = TrpFrameStyle::fsSolid;
  TColor FillColor = 0;  // black until set
  int TextAngle = 0;
  TBrushStyle FillPattern = TBrushStyle::bsSolid;
  double IndentFirst = 0;
  double InsetX = 0;
  double InsetY = 0;
  double LetterGap = 0;
  bool BreakWords = false;
  int FontCharset = 0;
  TrpFormat ValueFormat;
  bool WrapWords = false;
};

// The interning equality: every field compared exactly, the cheapest first. The font's own
// character set and the format's thousand separator take no part.
bool SameLook(const TrpIEMStyle& a, const TrpIEMStyle& b);
// A hash that agrees with SameLook (equal looks hash equal).
std::size_t LookHash(const TrpIEMStyle& s);

// The vector picture of a rasterised object. Most cells are text and carry none, so the
// recording is only allocated when an object is drawn into it; until then it is empty (size 0).
class TrpIEMMetafile {
 public:
  int Width() const { return picture_ ? picture_->Width() : 0; }
  int Height() const { return picture_ ? picture_->Height() : 0; }
  bool Empty() const { return !picture_ || picture_->Empty(); }
  // The picture to draw or convert; an empty picture when there is none.
  const TPicture& Picture() const;
  operator const TPicture&() const { return Picture(); }
  void Assign(QPicture recording, int width, int height);
  void Clear() { picture_.reset(); }

 private:
  std::unique_ptr<TPicture> picture_;
};

// One cell object: a placed view, a piece of one, or a fragment cut from a covered object. A
// large report holds hundreds of thousands of them, so the small fields sit together.
class TrpIEMObject {
 public:
  QStringList CellText;
  QString LinkTarget;                      // the view's URL
  const TrpIEMStyle* CellStyle = nullptr;  // the interned style StyleNo
  int StyleNo = 0;
  int WriterMark = 0;  // the writer's own; the matrix never touches it
  double BoxLeft = 0, BoxTop = 0, BoxWidth = 0, BoxHeight = 0;  // on the stacked pages
  QImage PictureBitmap;                                         // 24-bit (QImage::Format_RGB888)
  TrpIEMObject* CutFrom = nullptr;                              // for a fragment: the object it was cut from
  QString SourceName;                                           // the view's Name
  TrpIEMMetafile PictureMetafile;
  bool HasText = true;  // False for pictures
  bool RightToLeft = false;
  bool InPageFooter = false;
  bool InPageHeader = false;
  bool TaggedText = false;  // CellText holds formatting tags
};

// The placement entry of one cell object: the rectangle of cells it covers.
struct TrpIEMObjectList {
  TrpIEMObject* Object = nullptr;  // owned by the matrix
  int StartColumn = 0;
  int StartRow = 0;
  int ColumnSpan = 1;
  int RowSpan = 1;
  bool Settled = false;  // the rectangle is final
};

// An edge: a column's or a row's position.
struct TrpIEMPos {
  double EdgeValue = 0;
};

// A finished page.
struct TrpIEMPage {
  double PageBottom = 0;  // the content bottom when the page was finished
  TPrinterOrientation Orientation = TPrinterOrientation::poPortrait;
  double PageWidth = 0, PageHeight = 0;                                     // pixels
  double LeftMargin = 0, TopMargin = 0, BottomMargin = 0, RightMargin = 0;  // millimetres
};

// ObjectPlacement's answer: the top-left cell and the spans.
struct TrpIEMPlacement {
  int Column = 0, Row = 0, ColumnSpan = 0, RowSpan = 0;
  friend bool operator==(const TrpIEMPlacement&, const TrpIEMPlacement&) = default;
};

}  // namespace talaba
