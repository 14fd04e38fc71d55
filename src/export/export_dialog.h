#pragma once
// The pieces every export options dialog shares: the form's look, the page range group with its
// key-filtered page field, and the save dialog that chooses the output file.

#include <QGroupBox>
#include <QLineEdit>
#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QLabel;
class QPushButton;
class QRadioButton;

namespace talaba {

class TrpCustomExportFilter;

// Caption, fixed client size, Tahoma 8 point, centred on the screen.
void SetupExportDialogForm(QDialog& dialog, int clientWidth, int clientHeight, const QString& caption);
// The OK (modal result 1, default button) or Cancel (2) button at its place.
QPushButton* AddDialogButton(QDialog& dialog, int result, const QRect& place);

// The page field: only digits, ",", "-" and backspace are typed into it.
class TrpPageNumbersEdit : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// "Page range": "All" (checked at first), "Current page", "Pages:" with the page field, and the
// hint. Typing in the field checks "Pages:".
class TrpPageRangeGroup : public QGroupBox {
  Q_OBJECT
 public:
  explicit TrpPageRangeGroup(QWidget* parent);

  // A non-empty PageNumbers goes into the field with "Pages:" checked.
  void Load(const TrpCustomExportFilter& filter);
  // On OK: PageNumbers cleared and CurrentPageOnly reset, then set from the chosen button.
  void Store(TrpCustomExportFilter& filter) const;

  QRadioButton* AllRB;
  QRadioButton* CurPageRB;
  QRadioButton* PageNumbersRB;
  TrpPageNumbersEdit* PageNumbersE;
  QLabel* DescrL;
};

// What the options dialog asks of the save dialog.
struct TrpSaveDialogRequest {
  QString proposedName;   // FileName, or the report's name with the default extension
  QString startFolder;    // DefaultPath when set
  QString nameFilter;     // "Adobe PDF file (*.pdf)"
  QString defaultSuffix;  // "pdf"
  bool overwritePrompt = false;
};
// Runs the save dialog; the chosen file, or nothing when it was cancelled. The default shows a
// QFileDialog; an empty function restores it.
using TrpSaveDialogRunner = std::function<std::optional<QString>(QWidget* parent, const TrpSaveDialogRequest&)>;
void SetSaveDialogRunner(TrpSaveDialogRunner runner);

// The request for a filter's settings.
TrpSaveDialogRequest SaveDialogRequestFor(const TrpCustomExportFilter& filter);
// The last step of an options dialog's OK: the save dialog, which sets FileName. Returns 1, or
// 2 when the save dialog was cancelled.
int RunExportSaveDialog(TrpCustomExportFilter& filter, QWidget* parent);

// "Adobe PDF file (*.pdf)|*.pdf" as a Qt name filter list: "Adobe PDF file (*.pdf)".
QString QtNameFilter(const QString& fileTypeFilter);

}  // namespace talaba
