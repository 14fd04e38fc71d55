#include "export/excel/xls_export.h"

#include <QDir>
#include <QFileInfo>

#include "core/error.h"
#include "core/resources.h"
#include "export/excel/excel_wrapper.h"
#include "export/excel/xl_codes.h"
#include "export/excel/xls_fill.h"
#include "export/matrix.h"
#include "report/progress.h"
#include "report/report.h"

namespace talaba {

TrpXLSExport::TrpXLSExport(QObject* parent) : TrpCustomExportFilter(parent) {
  DefaultExtension = ResourceText(QStringLiteral("8010"));
  FileTypeFilter = ResourceText(QStringLiteral("8009"));
}

TrpXLSExport::~TrpXLSExport() = default;

QString TrpXLSExport::Description() const { return ResourceText(QStringLiteral("XlsOLEexport")); }

bool TrpXLSExport::BeginExport() {
  if (!ResolveFileName()) return false;
  firstPage_ = true;
  lastExcel_.reset();
  matrix_ = std::make_unique<TrpIEMatrix>();
  matrix_->DotMatrixFonts = false;  // the reports of this system are never dot-matrix reports
  matrix_->WithProgress = ShowProgress;
  matrix_->RowHeightLimit = 537.835;  // 409 points at 1.315 pixels per point
  matrix_->KeepPageBackground = Background && EmptyLines;
  matrix_->MergeTolerance = Wysiwyg ? 0.5 : 10;
  matrix_->RasterRotatedText = false;
  matrix_->StripTags = true;
  matrix_->IncludeNonPrintable = ExportNotPrintable;
  matrix_->KeepEmptyRows = EmptyLines;
  matrix_->MetafilePictures = ExportEMF;
  return true;
}

void TrpXLSExport::BeginPage(TrpReportPage& page, int) {
  if (!firstPage_) return;
  // The worksheet takes its page setup from the first exported page.
  firstPage_ = false;
  left_ = page.LeftMargin * 2.6;
  top_ = page.TopMargin * 2.6;
  right_ = page.RightMargin * 2.6;
  bottom_ = page.BottomMargin * 2.6;
  orientation_ = page.Orientation;
}

void TrpXLSExport::WriteObject(TrpComponent& object) {
  if (!matrix_) return;
  // Positions are measured from the top of the printable area plus the tolerance, so that the
  // first row of a page never merges with the gap above it.
  if (TrpPage* page = object.Page(); page && page != &object) page->Top = matrix_->MergeTolerance;
  auto* view = As<TrpView>(&object);
  if (!view || view->Name == QLatin1String("_pagebackground")) return;
  if (!view->Printable && !ExportNotPrintable) return;
  if (!As<TrpCustomMemoView>(view) && !ExportPictures) return;
  matrix_->PlaceObject(*view);
}

void TrpXLSExport::EndPage(TrpReportPage& page, int index) {
  if (!matrix_) return;
  matrix_->MarkPageEnd(page.Orientation, page.MirrorMargins, page.Width, page.Height, page.LeftMargin,
                       page.TopMargin, page.RightMargin, page.BottomMargin, index);
}

void TrpXLSExport::Fill(TrpExcel& excel, TrpProgress* progress) {
  TrpXLSFillOptions options;
  options.ExportStyles = ExportStyles;
  options.MergeCells = MergeCells;
  options.AsText = AsText;
  options.TruncateLongTexts = TruncateLongTexts;
  options.ExportEMF = ExportEMF;
  options.PageBreaks = PageBreaks;
  options.EmptyLines = EmptyLines;
  options.Orientation = orientation_;
  options.LeftMargin = left_;
  options.RightMargin = right_;
  options.TopMargin = top_;
  options.BottomMargin = bottom_;
  if (FastExport)
    FillWorksheetFast(excel, *matrix_, options, progress);
  else
    FillWorksheetCellByCell(excel, *matrix_, options, progress);
}

void TrpXLSExport::EndExport() {
  auto excel = std::make_unique<TrpExcel>();
  excel->LogCalls = LogCalls;
  std::exception_ptr failure;
  try {
    excel->StartWorkbook();
    excel->AppRef->ActiveWindow().SetDisplayGridlines(GridLines);
    matrix_->BuildGrid();
    std::unique_ptr<TrpProgress> progress = ShowProgress ? CreateProgress() : nullptr;
    Fill(*excel, progress.get());
    excel->SelectCells(1, 1, 1, 1);
    if (excel->RangeRef) excel->RangeRef->Select();
    if (OpenExcelAfterExport) excel->ShowApplication(true);
  } catch (...) {
    failure = std::current_exception();
  }

  // The saving steps run whatever happened above.
  QString saveFailure;
  bool saved = false;
  if (!FileName.contains(u'/')) FileName = QDir::currentPath() + u'/' + FileName;
  try {
    if (!excel->BookRef) throw Error(QStringLiteral("There is no workbook to save"));
    excel->BookRef->SaveAs(FileName, xl::xlWorkbookNormal, xl::xlNoChange);
    saved = true;
  } catch (const Error& e) {
    saveFailure = e.message();
  }
  try {
    if (excel->AppRef) {
      excel->AppRef->Application().SetDisplayAlerts(true);
      excel->AppRef->Application().SetScreenUpdating(true);
    }
  } catch (const Error&) {
  }
  try {
    if (!OpenExcelAfterExport && excel->AppRef) excel->AppRef->Quit();
  } catch (const Error&) {
  }
  matrix_.reset();
  if (LogCalls)
    lastExcel_ = std::move(excel);
  else
    excel.reset();

  if (failure) std::rethrow_exception(failure);
  // A workbook that could not be written is an error, not a silent success.
  if (!saved) throw Error(saveFailure);
  // The stand-in for leaving the spreadsheet program open and visible with the workbook.
  if (OpenExcelAfterExport) OpenExportedFile(FileName);
}

}  // namespace talaba
