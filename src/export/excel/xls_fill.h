#pragma once
// Filling the worksheet from the built export matrix, in the two modes of the Excel export.
// The pieces both modes share (stage progress, page breaks, column widths, workbook styles)
// are declared here too.

#include <QString>

#include "report/objects.h"

namespace talaba {

class TrpExcel;
class TrpIEMatrix;
class TrpIEMObject;
class TrpProgress;

struct TrpXLSFillOptions {
  bool ExportStyles = true;
  bool MergeCells = true;
  bool AsText = false;
  bool TruncateLongTexts = true;
  bool ExportEMF = true;
  bool PageBreaks = true;
  bool EmptyLines = true;
  TPrinterOrientation Orientation = TPrinterOrientation::poPortrait;
  double LeftMargin = 0, RightMargin = 0, TopMargin = 0, BottomMargin = 0;  // points
};

// Fast mode: grouped row heights, one call per group of addresses, one array of values.
void FillWorksheetFast(TrpExcel& excel, TrpIEMatrix& matrix, const TrpXLSFillOptions& options,
                       TrpProgress* progress);
// Cell-by-cell mode: the calls object by object; every value a text.
void FillWorksheetCellByCell(TrpExcel& excel, TrpIEMatrix& matrix, const TrpXLSFillOptions& options,
                             TrpProgress* progress);

// A fill stage's use of the progress window: started anew only when not cancelled; before
// each item a loop stops when cancelled, else the bar moves one step.
class TrpStageProgress {
 public:
  explicit TrpStageProgress(TrpProgress* progress) : progress_(progress) {}
  void Start(int maximum, const QString& message);
  bool Advance();
  TrpProgress* Window() const { return progress_; }

 private:
  TrpProgress* progress_;
};

// Where the manual page breaks go: Next(r) answers, for row edge r = 1, 2, ... in order, the
// worksheet row to break above, or 0.
class TrpPageBreaks {
 public:
  TrpPageBreaks(const TrpIEMatrix& matrix, bool emptyLines);
  int Next(int r);

 private:
  int PageOfRow(int row) const;
  const TrpIEMatrix& matrix_;
  bool emptyLines_;
  int page_ = 0;
};

// Column c of the worksheet gets the width of matrix column c - 1 in characters (8 pixels each).
void SetColumnWidths(TrpExcel& excel, const TrpIEMatrix& matrix, TrpStageProgress& progress, int maximum);
// One named style "S" + n per matrix style. The fast mode also sets the text orientation and
// leaves white cells unfilled, so the gridlines stay visible through them.
void AddWorkbookStyles(TrpExcel& excel, const TrpIEMatrix& matrix, bool fastMode, TrpStageProgress& progress,
                       int maximum);
// The picture of a cell object for pasting; false when it has none.
bool PastePictureOf(TrpExcel& excel, const TrpIEMObject& object, bool metafile);

}  // namespace talaba
