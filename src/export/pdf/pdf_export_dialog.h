#pragma once
// TrpPDFExportDialog: the options dialog of the PDF export, four tabs (export, information,
// security, viewer), filled from the filter's settings and read back into it on OK.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace talaba {

class TrpPDFExport;
class TrpPageRangeGroup;

class TrpPDFExportDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TrpPDFExportDialog(QWidget* parent = nullptr);

  void Fill(const TrpPDFExport& filter);
  // Reads the controls back in their fixed order; a Quality text that is not a whole number
  // raises Error after the settings before it were taken.
  void ReadBack(TrpPDFExport& filter) const;

  QTabWidget* PageControl1;
  QWidget *ExportPage, *InfoPage, *SecurityPage, *ViewerPage;
  TrpPageRangeGroup* GroupPageRange;
  QGroupBox* GroupQuality;
  QCheckBox *CompressedCB, *EmbeddedCB, *BackgrCB, *PrintOptCB, *OutlineCB;
  QLabel* Label2;
  QLineEdit* Quality;
  QCheckBox* OpenCB;
  QGroupBox* DocInfoGB;
  QLineEdit *TitleE, *AuthorE, *SubjectE, *KeywordsE, *CreatorE, *ProducerE;
  QGroupBox *SecGB, *PermGB;
  QLineEdit *OwnPassE, *UserPassE;
  QCheckBox *PrintCB, *ModCB, *CopyCB, *AnnotCB;
  QGroupBox* ViewerGB;
  QCheckBox *HideToolbarCB, *HideMenubarCB, *HideWindowUICB, *FitWindowCB, *CenterWindowCB, *PrintScalingCB;
  QPushButton *OkB, *CancelB;
};

}  // namespace talaba
