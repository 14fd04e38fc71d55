#pragma once
// The report window Form4: it owns the student report rpReport1 and the preview rpPreview1 that
// fills its client area. The report reads the main window's data set through the data source it
// is given (rpDBDataset1). Created hidden at start-up; closing it only hides it.

#include <QWidget>

#include "report/dataset.h"
#include "report/report.h"

class QVBoxLayout;

namespace talaba {

class TForm4 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm4(TrpDataSource* report_data, QWidget* parent = nullptr);

  TrpReport& Report() { return rpReport1; }
  TrpDataSource* ReportData() const { return rpDBDataset1; }

  // The control in the client area: a placeholder until the preview control takes its place.
  QWidget* Preview() const { return rpPreview1; }
  void SetPreview(QWidget* preview);  // takes ownership; replaces the previous one

 private:
  TrpReport rpReport1;
  TrpDataSource* rpDBDataset1;
  QVBoxLayout* layout_;
  QWidget* rpPreview1;
};

}  // namespace talaba
