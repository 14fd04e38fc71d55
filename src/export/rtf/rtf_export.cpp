/*
 * Drives an RTF export through the filter's callbacks. BeginExport creates the matrix, WriteObject
 * and EndPage fill it page by page, and EndExport builds the grid, writes the file and drops the
 * matrix. A null matrix_ means that no export is running, and the later callbacks then do nothing.
 */
#include "export/rtf/rtf_export.h"

#include <QFile>
#include <QScopeGuard>

#include "core/error.h"
#include "core/resources.h"
#include "export/export_loop.h"
#include "export/matrix.h"
#include "export/rtf/rtf_document.h"
#include "export/rtf/rtf_export_dialog.h"
#include "report/objects.h"
#include "report/progress.h"
#include "report/report.h"

namespace talaba {

TrpRTFExport::TrpRTFExport(QObject* parent) : TrpCustomExportFilter(parent) {
  DefaultExtension = ResourceText("8505");
  FileTypeFilter = ResourceText("8504");
}

// Defined here because the header only forward-declares TrpIEMatrix, and the unique_ptr needs the
// complete type to delete it.
TrpRTFExport::~TrpRTFExport() = default;

QString TrpRTFExport::Description() const { return ResourceText("RTFexport"); }

int TrpRTFExport::ShowOptionsDialog() { return TrpRTFExportDialog::Run(*this); }

bool TrpRTFExport::BeginExport() {
  if (!ResolveFileName()) return false;
  matrix_ = std::make_unique<TrpIEMatrix>();
  matrix_->WithProgress = ShowProgress;
  matrix_->MergeTolerance = Wysiwyg ? 0.5 : 10;
  matrix_->RasterRotatedText = true;
  matrix_->FillBackground = true;
  matrix_->CropBackground = true;
  // Tags stay in the text because the cell writer expands them itself.
  matrix_->StripTags = false;
  matrix_->KeepPageBackground = false;
  matrix_->IncludeNonPrintable = ExportNotPrintable;
  // Has to agree with RtfCellWriter, which reads PictureBitmap for gpBMP and PictureMetafile for
  // every other type.
  matrix_->MetafilePictures = PictureType != TrpPictureType::gpBMP;
  return true;
}

void TrpRTFExport::WriteObject(TrpComponent& object) {
  auto* view = As<TrpView>(&object);
  // Objects that are not views count as printable.
  const bool printable = ExportNotPrintable || !view || view->Printable;
  if (!matrix_ || !printable) return;
  if (As<TrpPageHeader>(&object)) {
    matrix_->UsePageHeaderBand(static_cast<TrpBand*>(&object));
  } else if (As<TrpPageFooter>(&object)) {
    matrix_->UsePageFooterBand(static_cast<TrpBand*>(&object));
  } else if (view && (As<TrpCustomMemoView>(view) || ExportPictures)) {
    matrix_->PlaceObject(*view);
  }
}

void TrpRTFExport::EndPage(TrpReportPage& page, int index) {
  if (!matrix_) return;
  matrix_->MarkPageEnd(page.Orientation, page.MirrorMargins, page.Width, page.Height, page.LeftMargin,
                       page.TopMargin, page.RightMargin, page.BottomMargin, index);
}

void TrpRTFExport::EndExport() {
  if (!matrix_) return;
  // Releases the matrix on every way out, including a rethrow.
  const auto release = qScopeGuard([this] { matrix_.reset(); });
  // Outside the try block, so an exception from here reaches the caller whatever the silent mode.
  matrix_->BuildGrid();
  try {
    WriteFile();
    // WriteFile has returned by now, so its QFile is closed before the document is opened.
    if (OpenAfterExport) OpenExportedFile(FileName);
  } catch (const std::exception& e) {
    // The writer reports its own file errors the way the report's silent mode asks.
    const TrpSilentMode mode = Report ? Report->SilentMode : TrpSilentMode::simReThrow;
    if (mode == TrpSilentMode::simReThrow) throw;
    if (mode == TrpSilentMode::simSilent) {
      if (Report) Report->Errors << ErrorMessageOf(e);
    } else {
      ShowErrorBox(ResourceText("mbError"), ErrorMessageOf(e));
    }
  }
}

void TrpRTFExport::WriteFile() {
  std::unique_ptr<TrpProgress> progress = ShowProgress ? CreateProgress() : nullptr;
  QFile file(FileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw Error(QStringLiteral("Cannot create file \"%1\": %2").arg(FileName, file.errorString()));
  RtfDocumentOptions options;
  options.Title = Report ? Report->Title : QString();
  options.Author = Creator;
  options.CreationTime = CreationTime;
  options.PictureType = PictureType;
  options.ExportPageBreaks = ExportPageBreaks;
  options.ExportPictures = ExportPictures;
  options.AutoSize = AutoSize;
  // Relies on both enumerations listing hfText, hfPrint and hfNone in the same order.
  options.HeaderFooterMode = static_cast<RtfDocumentOptions::Mode>(HeaderFooterMode);
  WriteRtfDocument(*matrix_, options, file, progress.get());
  // Flushed explicitly because the QFile destructor would close the file without reporting a
  // failed write.
  if (!file.flush()) throw Error(QStringLiteral("Cannot write file \"%1\": %2").arg(FileName, file.errorString()));
}

}  // namespace talaba
