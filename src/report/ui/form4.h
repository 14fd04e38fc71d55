#pragma once
// The report window Form4: it owns the student report rpReport1, the preview rpPreview1 that
// fills its client area and the three export filters with the settings the report window gives
// them. The report reads the main window's data set through the data source it is given
// (rpDBDataset1). Created hidden at start-up; closing it only hides it.

#include <QWidget>
#include <memory>

#include "report/dataset.h"
#include "report/report.h"

namespace talaba {

class TrpCustomExportFilter;
class TrpPDFExport;
class TrpPreview;
class TrpRTFExport;
class TrpXLSExport;

class TForm4 : public QWidget {
  Q_OBJECT

 public:
  // template_file: the student report's template; empty for the one that ships with the program.
  explicit TForm4(TrpDataSource* report_data, QWidget* parent = nullptr, const QString& template_file = {});
  ~TForm4() override;

  TrpReport& Report() { return rpReport1; }
  TrpDataSource* ReportData() const { return rpDBDataset1; }
  TrpPreview* Preview() const { return rpPreview1; }

  // The main window's report commands.
  void ShowReport();  // rpReport1.ShowReport with clear-first
  void PrintPages();  // rpReport1.PrintPages, over the pages as they are when printing starts
  bool ExportPages(TrpCustomExportFilter& filter);

  TrpPDFExport& PDFExport() { return *rpPDFExport1; }
  TrpRTFExport& RTFExport() { return *rpRTFExport1; }
  TrpXLSExport& XLSExport() { return *rpXLSExport1; }

 private:
  TrpReport rpReport1;
  TrpDataSource* rpDBDataset1;
  TrpPreview* rpPreview1;
  TrpPDFExport* rpPDFExport1;
  TrpRTFExport* rpRTFExport1;
  TrpXLSExport* rpXLSExport1;
};

// The student report's template file that ships with the program.
QString DefaultTemplateFile();

}  // namespace talaba
