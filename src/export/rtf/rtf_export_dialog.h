#pragma once
// The options window of the RTF export: page range, export settings, page header and footer
// placement, and whether to open the file afterwards.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace talaba {

class TrpPageRangeGroup;
class TrpRTFExport;

class TrpRTFExportDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TrpRTFExportDialog(QWidget* parent = nullptr);

  // Fills the window from the filter, shows it modally and, on OK, stores the choices and runs
  // the save dialog. Returns 1 (OK) or 2 (Cancel, also when the save dialog was cancelled).
  static int Run(TrpRTFExport& filter);

  void Load(const TrpRTFExport& filter);
  void Store(TrpRTFExport& filter) const;

  QPushButton* OkB;
  QPushButton* CancelB;
  TrpPageRangeGroup* GroupPageRange;
  QGroupBox* GroupQuality;
  QCheckBox* PicturesCB;
  QCheckBox* WCB;
  QCheckBox* PageBreaksCB;
  QCheckBox* ContinuousCB;
  QLabel* HeadFootL;
  QComboBox* PColontitulCB;
  QCheckBox* OpenCB;
};

}  // namespace talaba
