#pragma once
// TrpXLSExportDialog: the options window of the Excel export, filled from the filter's settings
// and storing the choices back on OK, after which the save dialog picks the file.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace talaba {

class TrpPageRangeGroup;
class TrpXLSExport;

class TrpXLSExportDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TrpXLSExportDialog(QWidget* parent = nullptr);

  void Load(const TrpXLSExport& filter);
  // The choices of an accepted window go to the filter; the save dialog then runs. Returns 1,
  // or 2 when the save dialog was cancelled.
  int Store(TrpXLSExport& filter);

  QPushButton* OkB;
  QPushButton* CancelB;
  TrpPageRangeGroup* GroupPageRange;
  QGroupBox* GroupQuality;
  QCheckBox* MergeCB;
  QCheckBox* WCB;
  QCheckBox* ContinuousCB;
  QCheckBox* PicturesCB;
  QCheckBox* AsTextCB;
  QCheckBox* BackgrCB;
  QCheckBox* FastExpCB;
  QCheckBox* PageBreaksCB;
  QCheckBox* cbGrid;
  QCheckBox* OpenExcelCB;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
};

}  // namespace talaba
