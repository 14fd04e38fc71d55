#include <QCoreApplication>

#include "core/color.h"
#include "core/error.h"
#include "core/resources.h"
#include "export/excel/excel_wrapper.h"
#include "export/excel/xl_codes.h"
#include "export/excel/xls_fill.h"
#include "export/matrix.h"
#include "report/progress.h"

namespace talaba {
namespace {

int HorizontalCode(TrpHAlign a) {
  switch (a) {
    case TrpHAlign::haLeft:
      return xl::xlLeft;
    case TrpHAlign::haRight:
      return xl::xlRight;
    case TrpHAlign::haCenter:
      return xl::xlCenter;
    case TrpHAlign::haBlock:
      return xl::xlJustify;
  }
  return xl::xlLeft;
}

int VerticalCode(TrpVAlign a) {
  switch (a) {
    case TrpVAlign::vaTop:
      return xl::xlTop;
    case TrpVAlign::vaBottom:
      return xl::xlBottom;
    case TrpVAlign::vaCenter:
      return xl::xlCenter;
  }
  return xl::xlTop;
}

}  // namespace

void TrpStageProgress::Start(int maximum, const QString& message) {
  if (progress_ && !progress_->Cancelled()) progress_->Start(maximum, message, true, true);
}

bool TrpStageProgress::Advance() {
  if (!progress_) return true;
  if (progress_->Cancelled()) return false;
  progress_->Step();
  return true;
}

TrpPageBreaks::TrpPageBreaks(const TrpIEMatrix& matrix, bool emptyLines)
    : matrix_(matrix), emptyLines_(emptyLines) {}

int TrpPageBreaks::PageOfRow(int row) const {
  // The page an object lies on follows from its box, which row deletion does not move.
  for (int c = 0; c < matrix_.GridWidth(); ++c) {
    const TrpIEMObject* o = matrix_.CellObjectAt(c, row);
    if (!o) continue;
    const TrpIEMObject* source = o->CutFrom ? o->CutFrom : o;
    const double middle = source->BoxTop + source->BoxHeight / 2;
    int page = 0;
    while (page < matrix_.MatrixPageCount() - 1 && middle > matrix_.PageBottomAt(page)) ++page;
    return page;
  }
  return -1;  // an empty row
}

int TrpPageBreaks::Next(int r) {
  const int pages = matrix_.MatrixPageCount();
  if (page_ >= pages) return 0;  // every page has had its break
  if (emptyLines_) {
    // The row edges keep their page positions: a page ends at the first edge at or below its
    // content bottom, and its break goes below the gap row that follows.
    if (matrix_.RowEdge(r) < matrix_.PageBottomAt(page_)) return 0;
    ++page_;
    return r + 2;
  }
  // Without empty rows the edges have moved up by the rows deleted above them, so the page of
  // each row is taken from the objects in it; the last page ends after the last row.
  if (r >= matrix_.GridHeight() - 1) {
    page_ = pages;
    return r + 1;
  }
  const int page = PageOfRow(r);
  if (page <= page_) return 0;
  page_ = page;
  return r + 1;
}

void SetColumnWidths(TrpExcel& excel, const TrpIEMatrix& matrix, TrpStageProgress& progress, int maximum) {
  progress.Start(maximum, ResourceText(QStringLiteral("ProgressColumns")));
  for (int c = 1; c < matrix.GridWidth(); ++c) {
    if (!progress.Advance()) break;
    excel.SetColumnWidthAt(c, (matrix.ColumnEdge(c) - matrix.ColumnEdge(c - 1)) / 8);
  }
}

void AddWorkbookStyles(TrpExcel& excel, const TrpIEMatrix& matrix, bool fastMode, TrpStageProgress& progress,
                       int maximum) {
  progress.Start(maximum, ResourceText(QStringLiteral("ProgressStyles")));
  for (int n = 0; n < matrix.CellStyleCount(); ++n) {
    if (!progress.Advance()) break;
    const TrpIEMStyle& st = matrix.CellStyleAt(n);
    XlStyle& s = excel.AppRef->ActiveWorkbook().Styles().Add(QStringLiteral("S") + QString::number(n));
    s.Font().SetBold(st.FontSpec.Style & fsBold);
    s.Font().SetItalic(st.FontSpec.Style & fsItalic);
    s.Font().SetUnderline(st.FontSpec.Style & fsUnderline);
    s.Font().SetName(st.FontSpec.Name);
    s.Font().SetSize(st.FontSpec.Size);
    s.Font().SetColor(static_cast<int>(ColorToRGB(st.FontSpec.Color)));
    const bool filled = fastMode ? st.FillColor != clWhite && st.FillColor != clNone : st.FillColor != clNone;
    if (filled) s.Interior().SetColor(static_cast<int>(ColorToRGB(st.FillColor)));
    if (fastMode) {
      if (st.TextAngle >= 1 && st.TextAngle <= 90)
        s.SetOrientation(st.TextAngle);
      else if (st.TextAngle >= 270 && st.TextAngle <= 359)
        s.SetOrientation(st.TextAngle - 360);
    }
    s.SetVerticalAlignment(VerticalCode(st.AlignV));
    s.SetHorizontalAlignment(HorizontalCode(st.AlignH));
    QCoreApplication::processEvents();
  }
}

bool PastePictureOf(TrpExcel& excel, const TrpIEMObject& o, bool metafile) {
  if (o.PictureBitmap.isNull() && o.PictureMetafile.Width() < 1) return false;
  if (!excel.RangeRef) throw Error(QStringLiteral("There is no selected range"));
  // Straight into the workbook model: the user's clipboard is never touched.
  if (metafile && !o.PictureMetafile.Empty())
    excel.RangeRef->PastePicture(o.PictureMetafile.Picture());
  else
    excel.RangeRef->PastePicture(o.PictureBitmap.isNull() ? QImage() : o.PictureBitmap);
  return true;
}

}  // namespace talaba
