#pragma once
// Small prepared reports for the Excel export tests: pages with one data band of text, line
// and picture objects at chosen places, exported by TrpXLSExport into a temporary folder.

#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "export/excel/excel_wrapper.h"
#include "export/excel/xls_export.h"
#include "export/export_loop.h"
#include "report/objects.h"
#include "report/prepared_pages.h"
#include "report/report.h"

namespace talaba::testing {

class SmallReport {
 public:
  SmallReport() {
    auto pages = std::make_unique<TrpPageList>();
    pages_ = pages.get();
    report.SetPreparedPages(std::move(pages));
    report.SilentMode = TrpSilentMode::simReThrow;
    report.ShowProgress = false;
  }

  TrpMasterData* AddPage(TPrinterOrientation orientation = TPrinterOrientation::poPortrait) {
    auto page = std::make_unique<TrpReportPage>();
    page->Orientation = orientation;
    if (orientation == TPrinterOrientation::poLandscape) std::swap(page->PaperWidth, page->PaperHeight);
    page->UpdateSize();
    auto band = std::make_unique<TrpMasterData>();
    band->Name = QStringLiteral("MasterData%1").arg(pages_->PageCount() + 1);
    band->Width = 700;
    band->Height = 1000;
    bands_.push_back(page->Add(std::move(band)));
    owned_.push_back(std::move(page));
    return bands_.back();
  }

  // A text object at (left, top) of the current page's band.
  TrpMemoView* Text(double left, double top, double width, double height, const QStringList& lines) {
    auto memo = std::make_unique<TrpMemoView>();
    memo->Name = QStringLiteral("Memo%1").arg(++count_);
    memo->Left = left, memo->Top = top, memo->Width = width, memo->Height = height;
    memo->Memo = lines;
    return bands_.back()->Add(std::move(memo));
  }

  TrpPictureView* Picture(double left, double top, double width, double height) {
    auto view = std::make_unique<TrpPictureView>();
    view->Name = QStringLiteral("Picture%1").arg(++count_);
    view->Left = left, view->Top = top, view->Width = width, view->Height = height;
    QImage image(int(width), int(height), QImage::Format_RGB32);
    image.fill(Qt::blue);
    view->Picture = TPicture(image);
    return bands_.back()->Add(std::move(view));
  }

  template <class View>
  View* Add(std::unique_ptr<View> view) {
    view->Name = QStringLiteral("%1%2").arg(QLatin1String(view->ClassName())).arg(++count_);
    return bands_.back()->Add(std::move(view));
  }

  // Runs the export loop; the filter keeps the workbook model of the run for inspection.
  void Export(TrpXLSExport& filter, const QString& name = QStringLiteral("out.xlsx"), bool logCalls = true) {
    filter.ShowDialog = false;
    filter.ShowProgress = false;
    filter.LogCalls = logCalls;
    filter.FileName = dir.filePath(name);
    Flush();
    ExportPages(report, filter);
  }

  QTemporaryDir dir;
  TrpReport report;

 private:
  // Pages are handed to the prepared pages when the export starts, after all objects are in.
  void Flush() {
    for (auto& page : owned_) pages_->Append(std::move(page));
    owned_.clear();
  }
  TrpPageList* pages_;
  std::vector<TrpMasterData*> bands_;
  std::vector<std::unique_ptr<TrpReportPage>> owned_;
  int count_ = 0;
};

}  // namespace talaba::testing
