/*
 * Walks the grid once and collects what the objects need: address lists for styles, borders,
 * merges and number formats, and one array of values. Only pictures go onto the sheet during the
 * walk. Afterwards styles and borders are sorted so that equal ones stand together, the lists are
 * handed over in bulk, and the values follow. A cancelled walk still hands over what it collected.
 * Rows and columns count from 1 here, but from 0 in the matrix.
 */
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "core/resources.h"
#include "export/excel/excel_wrapper.h"
#include "export/excel/xl_array.h"
#include "export/excel/xl_codes.h"
#include "export/excel/xls_fill.h"
#include "export/excel/xls_values.h"
#include "export/matrix.h"

namespace talaba {
namespace {

// Groups ordered by value; runs of one value keep the order in which they were found.
void SortByValue(TrpAddressGroups& groups) {
  std::stable_sort(groups.begin(), groups.end(),
                   [](const TrpAddressGroup& a, const TrpAddressGroup& b) { return a.Value < b.Value; });
}

// Turns the rows into runs of equal height. Each run is an address plus an index into heights, and
// the index seen most often is passed along as the common one. Page breaks are set in the same
// loop because breaks.Next needs the rows in ascending order.
void SetRowHeights(TrpExcel& excel, const TrpIEMatrix& m, const TrpXLSFillOptions& options,
                   TrpStageProgress& progress) {
  progress.Start(m.GridHeight(), ResourceText(QStringLiteral("ProgressRows")) + QStringLiteral(" - 1"));
  std::vector<double> heights;  // by height index, in order of first appearance
  std::vector<int> counts;
  QHash<long long, int> indexOf;  // quarter points -> height index
  int common = -1;
  TrpAddressGroups runs;
  int runStart = 0, runIndex = -1;
  const int last = m.GridHeight() - 1;
  auto endRun = [&](int lastRow) {
    QString address = QStringLiteral("A") + QString::number(runStart);
    // A run of one row is written as a single cell, such as A3, except at the last row, where it
    // is still a range: with last = 9, a run of row 9 alone gives A9:A9.
    if (lastRow != runStart || lastRow == last) address += QStringLiteral(":A") + QString::number(lastRow);
    runs.push_back({address, runIndex});
  };
  TrpPageBreaks breaks(m, options.EmptyLines);
  int done = 0;
  for (int r = 1; r <= last; ++r) {
    if (!progress.Advance()) break;
    done = r;
    if (options.PageBreaks) {
      if (const int row = breaks.Next(r)) excel.SheetRef->Rows(row).SetPageBreak(xl::xlPageBreakManual);
    }
    const double h = (m.RowEdge(r) - m.RowEdge(r - 1)) / 1.315;
    // Rounding to quarter points gives an integer key, so nearly equal heights share an index: 20
    // pixels are 15.21 points or 60.84 quarters, hence 61 and a height of 15.25.
    const long long quarters = std::llrint(std::nearbyint(h * 4));
    auto it = indexOf.find(quarters);
    int index;
    if (it == indexOf.end()) {
      index = static_cast<int>(heights.size());
      indexOf.insert(quarters, index);
      heights.push_back(static_cast<double>(quarters) / 4);
      counts.push_back(0);
    } else {
      index = *it;
    }
    if (++counts[index] > (common < 0 ? 0 : counts[common])) common = index;
    if (index != runIndex) {
      if (runIndex >= 0) endRun(r - 1);
      runStart = r;
      runIndex = index;
    }
  }
  // The final run is still open after the loop. It ends at done and not at last, since a cancelled
  // loop has not handled the rows beyond.
  if (runIndex >= 0) endRun(done);
  SortByValue(runs);
  excel.SetRowHeightGroups(runs, heights, progress.Window(), m.GridHeight(), common < 0 ? 0 : common);
}

struct Separators {
  QString decimal, thousands;
};

Separators SeparatorsOf(const TrpFormat& f) {
  const QLocale locale;
  return {f.DecimalSeparator.isEmpty() ? locale.decimalPoint() : f.DecimalSeparator,
          f.ThousandSeparator.isEmpty() ? locale.groupSeparator() : f.ThousandSeparator};
}

}  // namespace

void FillWorksheetFast(TrpExcel& excel, TrpIEMatrix& m, const TrpXLSFillOptions& options,
                       TrpProgress* window) {
  TrpStageProgress progress(window);
  excel.SetupPage(options.Orientation, options.LeftMargin, options.RightMargin, options.TopMargin,
                  options.BottomMargin);
  SetRowHeights(excel, m, options, progress);
  SetColumnWidths(excel, m, progress, m.GridWidth());
  AddWorkbookStyles(excel, m, true, progress, m.CellStyleCount());

  const int height = m.GridHeight(), width = m.GridWidth();
  XlArray values(1, height, 1, width);
  progress.Start(height, ResourceText(QStringLiteral("ProgressObjects")));
  TrpAddressGroups styles, borders, merges;
  QStringList formats;
  int pictures = 0;
  for (int r = 1; r <= height; ++r) {
    if (!progress.Advance()) break;
    for (int c = 1; c <= width; ++c) {
      const int k = m.CellAt(c - 1, r - 1);
      if (k < 0) continue;
      TrpIEMObject& o = *m.ObjectAt(k);
      if (o.WriterMark != 0) continue;
      o.WriterMark = 1;
      const TrpIEMPlacement place = m.ObjectPlacement(k);
      const int cs = place.ColumnSpan, rs = place.RowSpan;
      QString address = TrpExcel::CellName(c, r);
      // The far corner is inclusive, hence the - 1: an object at column 2, row 3 with spans of 3
      // columns and 2 rows ends at column 4, row 4.
      if (cs != 1 || rs != 1) address += u':' + TrpExcel::CellName(c + cs - 1, r + rs - 1);
      const TrpIEMStyle& style = *o.CellStyle;
      if (options.ExportStyles) styles.push_back({address, o.StyleNo});
      if (options.MergeCells && (cs > 1 || rs > 1)) merges.push_back({address, 0});
      if (options.ExportStyles && style.FrameSides != 0) borders.push_back({address, style.FrameSides});

      QString value = CleanCellText(o.CellText.join(QStringLiteral("\r\n")));
      if (options.TruncateLongTexts) value = CutCellText(value, 900);
      const TrpFormat& f = style.ValueFormat;
      if (options.AsText || f.Kind == TrpFormatKind::fkText) {
        values.SetText(r, c, u'\'' + value);
      } else if (f.Kind == TrpFormatKind::fkNumeric && !value.isEmpty()) {
        const Separators s = SeparatorsOf(f);
        // Thousands separators must go before the decimal separator becomes a point. With a point
        // for thousands and a decimal comma, 1.234,5 becomes 1234,5 and then 1234.5; the other
        // order would give 12345.
        if (!s.thousands.isEmpty()) value.remove(s.thousands);
        if (!s.decimal.isEmpty()) value.replace(s.decimal, QStringLiteral("."));
        if (!f.FormatStr.isEmpty())
          formats << SpreadsheetNumberFormat(f.FormatStr, s.decimal, s.thousands) + u'=' +
                         TrpExcel::CellName(c, r);
        values.SetNumber(r, c, ReadCellNumber(value));
      } else {
        // A numeric cell with no text also ends up here, so it stays empty instead of being read
        // as a number.
        values.SetText(r, c, value);
      }

      if (o.HasText) continue;
      // PastePictureOf makes the same test. Making it first keeps an object without a picture from
      // moving the selection or the counter, which must match the sheet's picture numbers.
      if (o.PictureBitmap.isNull() && o.PictureMetafile.Width() < 1) continue;
      excel.SelectCells(c, r, cs, rs);
      PastePictureOf(excel, o, options.ExportEMF);
      ++pictures;
      XlPictureRef p = excel.SheetRef->Pictures(pictures);
      p.SetLeft(p.Left() + 1);
      p.SetTop(p.Top() + 1);
      p.SetWidth(o.BoxWidth / 1.38);
      p.SetHeight(o.BoxHeight / 1.38);
    }
  }
  if (options.ExportStyles) {
    SortByValue(styles);
    SortByValue(borders);
    excel.ApplyAddressGroups(styles, TrpExcel::gkStyles, progress.Window());
    excel.ApplyAddressGroups(borders, TrpExcel::gkBorders, progress.Window());
    excel.ApplyFormatGroups(formats, progress.Window());
  }
  // Merges need no sorting, as they all carry the value 0.
  if (options.MergeCells) excel.ApplyAddressGroups(merges, TrpExcel::gkMerges, progress.Window());
  // An empty grid selects nothing, and there is nothing to write.
  if (width > 0 && height > 0) {
    excel.SelectCells(1, 1, width, height);
    excel.RangeRef->SetValue(values);
  }
  excel.SheetRef->Cells().SetWrapText(true);
}

}  // namespace talaba
