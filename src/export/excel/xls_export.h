#pragma once
// TrpXLSExport: the Excel export filter. It lays the objects of all exported pages out on the
// export matrix and, at the end, fills one worksheet of the workbook model from the grid (row
// heights, column widths, page breaks, named styles, values, merges, borders, number formats,
// pictures) and saves it as an Office Open XML workbook. Two fill modes: the fast mode groups
// addresses into few calls; the cell-by-cell mode makes the calls object by object.

#include <memory>

#include "export/filter.h"
#include "report/objects.h"

namespace talaba {

class TrpExcel;
class TrpIEMatrix;
class TrpProgress;

class TrpXLSExport : public TrpCustomExportFilter {
  Q_OBJECT
  Q_PROPERTY(bool ExportEMF MEMBER ExportEMF)
  Q_PROPERTY(bool ExportStyles MEMBER ExportStyles)
  Q_PROPERTY(bool ExportPictures MEMBER ExportPictures)
  Q_PROPERTY(bool MergeCells MEMBER MergeCells)
  Q_PROPERTY(bool OpenExcelAfterExport MEMBER OpenExcelAfterExport)
  Q_PROPERTY(bool Wysiwyg MEMBER Wysiwyg)
  Q_PROPERTY(bool AsText MEMBER AsText)
  Q_PROPERTY(bool Background MEMBER Background)
  Q_PROPERTY(bool FastExport MEMBER FastExport)
  Q_PROPERTY(bool PageBreaks MEMBER PageBreaks)
  Q_PROPERTY(bool EmptyLines MEMBER EmptyLines)
  Q_PROPERTY(bool SuppressPageHeadersFooters MEMBER SuppressPageHeadersFooters)
  Q_PROPERTY(bool TruncateLongTexts MEMBER TruncateLongTexts)
  Q_PROPERTY(bool GridLines MEMBER GridLines)

 public:
  explicit TrpXLSExport(QObject* parent = nullptr);
  ~TrpXLSExport() override;

  QString Description() const override;
  int ShowOptionsDialog() override;  // xls_export_dialog.cpp
  bool BeginExport() override;
  void WriteObject(TrpComponent& object) override;
  void EndExport() override;
  void EndPage(TrpReportPage& page, int index) override;
  void BeginPage(TrpReportPage& page, int index) override;

  bool ExportEMF = true;
  bool ExportStyles = true;
  bool ExportPictures = true;
  bool MergeCells = true;
  bool OpenExcelAfterExport = false;
  bool Wysiwyg = true;
  bool AsText = false;
  bool Background = true;
  bool FastExport = true;
  bool PageBreaks = true;
  bool EmptyLines = true;
  bool TruncateLongTexts = true;
  bool GridLines = true;

  // For tests: the workbook model keeps a log of every call of the next export, which is kept
  // (with the model) after EndExport until the next export starts.
  bool LogCalls = false;
  const TrpExcel* LastExcel() const { return lastExcel_.get(); }

 private:
  void Fill(TrpExcel& excel, TrpProgress* progress);

  std::unique_ptr<TrpIEMatrix> matrix_;
  std::unique_ptr<TrpExcel> lastExcel_;
  bool firstPage_ = false;
  double bottom_ = 0, left_ = 0, right_ = 0, top_ = 0;
  TPrinterOrientation orientation_ = TPrinterOrientation::poPortrait;
};

}  // namespace talaba
