/*
 * Sets up the page, row heights, column widths and named styles first, then walks the grid row by
 * row and formats the worksheet range of one object at a time. Texts are only gathered in an array
 * during the walk and written in a single assignment at the end. Cancelling ends the running loop,
 * yet the texts gathered so far are still written.
 */
#include "core/error.h"
#include "core/resources.h"
#include "export/excel/excel_wrapper.h"
#include "export/excel/xl_array.h"
#include "export/excel/xl_codes.h"
#include "export/excel/xls_fill.h"
#include "export/excel/xls_values.h"
#include "export/matrix.h"

namespace talaba {

void FillWorksheetCellByCell(TrpExcel& excel, TrpIEMatrix& m, const TrpXLSFillOptions& options,
                             TrpProgress* window) {
  TrpStageProgress progress(window);
  excel.SetupPage(options.Orientation, options.LeftMargin, options.RightMargin, options.TopMargin,
                  options.BottomMargin);

  progress.Start(m.GridHeight() - 1, ResourceText(QStringLiteral("ProgressRows")));
  TrpPageBreaks breaks(m, options.EmptyLines);
  for (int r = 1; r < m.GridHeight(); ++r) {
    if (!progress.Advance()) break;
    excel.SetRowHeightAt(r, (m.RowEdge(r) - m.RowEdge(r - 1)) / 1.315);
    if (options.PageBreaks) {
      if (const int row = breaks.Next(r)) excel.SheetRef->Rows(row).SetPageBreak(xl::xlPageBreakManual);
    }
  }
  SetColumnWidths(excel, m, progress, m.GridWidth() - 1);
  AddWorkbookStyles(excel, m, false, progress, m.CellStyleCount() - 1);

  const int height = m.GridHeight(), width = m.GridWidth();
  XlArray values(0, height - 1, 0, width - 1);
  progress.Start(height, ResourceText(QStringLiteral("ProgressObjects")));
  int pictures = 0;
  for (int r = 0; r < height; ++r) {
    if (!progress.Advance()) break;
    for (int c = 0; c < width; ++c) {
      const int k = m.CellAt(c, r);
      if (k < 0) continue;
      TrpIEMObject& o = *m.ObjectAt(k);
      if (o.WriterMark != 0) continue;
      // An object spanning several cells is met once per cell; the mark leaves the writing to the
      // first one, its top left cell. It is not cleared here, so a second fill of the same matrix
      // would skip the object.
      o.WriterMark = 1;
      const TrpIEMPlacement place = m.ObjectPlacement(k);
      const int cs = place.ColumnSpan, rs = place.RowSpan;
      excel.SelectCells(c + 1, r + 1, cs, rs);
      if (o.HasText) {
        if (options.ExportStyles) {
          if (!excel.RangeRef) throw Error(QStringLiteral("There is no selected range"));
          // Refers to the style by the name AddWorkbookStyles gave it, so the styles must be added
          // before this walk.
          excel.RangeRef->SetStyle(QStringLiteral("S") + QString::number(o.StyleNo));
        }
        if (options.MergeCells && (cs > 1 || rs > 1)) {
          excel.SelectCells(c + 1, r + 1, cs, rs);
          excel.MergeSelection();
        }
        if (options.ExportStyles) excel.FrameSelection(o.CellStyle->FrameSides);
        values.SetText(r, c, CutCellText(CleanCellText(o.CellText.join(QStringLiteral("\r\n"))), 900));
        continue;
      }
      if (!PastePictureOf(excel, o, options.ExportEMF)) continue;
      // Counts real pastes only, because the number is the index by which the picture just pasted
      // is fetched from the sheet to be resized.
      ++pictures;
      XlPictureRef p = excel.SheetRef->Pictures(pictures);
      p.SetWidth(o.BoxWidth / 1.38);
      p.SetHeight(o.BoxHeight / 1.38);
    }
  }
  // The grid's last row and column hold no object; an empty grid selects nothing.
  if (width > 1 && height > 1) {
    excel.SelectCells(1, 1, width - 1, height - 1);
    excel.RangeRef->SetValue(values);
  }
  excel.SheetRef->Cells().SetWrapText(true);
}

}  // namespace talaba
