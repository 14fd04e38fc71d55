/*
 * Builds the shared parts of the export options dialogs and carries the user's choices to and from
 * a filter. A dialog loads the page range group from the filter, stores it back on OK, and then
 * runs the save dialog, whose result lands in FileName. The save dialog is reached through a
 * replaceable runner held for the whole process, so the request is built apart from the window
 * that shows it. Results follow one convention throughout: 1 is OK and 2 is Cancel.
 */
#include "export/export_dialog.h"

#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "core/resources.h"
#include "export/filter.h"

namespace talaba {
namespace {

// A function-local static is created on first use, so a runner can be installed during static
// initialisation too.
TrpSaveDialogRunner& Runner() {
  static TrpSaveDialogRunner runner;
  return runner;
}

std::optional<QString> RunFileDialog(QWidget* parent, const TrpSaveDialogRequest& request) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The Qt option is the negative of the setting: it switches the overwrite question off.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
  dialog.setNameFilter(request.nameFilter);
  dialog.setDefaultSuffix(request.defaultSuffix);
  if (!request.startFolder.isEmpty()) dialog.setDirectory(request.startFolder);
  dialog.selectFile(request.proposedName);
  // An accepted dialog with no selected file counts as cancelled, which keeps first() off an empty
  // list.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

}  // namespace

void SetupExportDialogForm(QDialog& dialog, int clientWidth, int clientHeight, const QString& caption) {
  dialog.setWindowTitle(caption);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  dialog.setFont(font);
  dialog.setFixedSize(clientWidth, clientHeight);
  // Without a primary screen the form keeps its default position.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // move() takes the top-left corner, hence half the size is subtracted: a 300 x 200 form on an
    // area of 1920 x 1080 at the origin has its centre at (959, 539) and goes to (809, 439).
    dialog.move(area.center() - QPoint(clientWidth / 2, clientHeight / 2));
  }
}

QPushButton* AddDialogButton(QDialog& dialog, int result, const QRect& place) {
  // The modal result doubles as the resource key of the caption, so a new result value needs a
  // text under the same number. The dialog owns the button as its parent.
  auto* button = new QPushButton(ResourceText(QString::number(result)), &dialog);
  button->setGeometry(place);
  if (result == 1) {
    button->setDefault(true);
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(1); });
  } else {
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, result] { dialog.done(result); });
  }
  return button;
}

void TrpPageNumbersEdit::keyPressEvent(QKeyEvent* event) {
  // Keys that type a character other than those of a page range are swallowed; editing,
  // moving and shortcut keys (which type no printable character) pass.
  const QString text = event->text();
  // Backspace and most Ctrl shortcuts arrive with a control character as their text, which is not
  // printable, so they fall through to QLineEdit.
  if (!text.isEmpty() && text.front().isPrint()) {
    const QChar c = text.front();
    if (!(c.isDigit() && c.unicode() < 128) && c != u',' && c != u'-') {
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

TrpPageRangeGroup::TrpPageRangeGroup(QWidget* parent) : QGroupBox(ResourceText(QStringLiteral("7")), parent) {
  AllRB = new QRadioButton(ResourceText(QStringLiteral("3")), this);
  AllRB->setGeometry(12, 20, 153, 17);
  AllRB->setChecked(true);
  CurPageRB = new QRadioButton(ResourceText(QStringLiteral("4")), this);
  CurPageRB->setGeometry(12, 40, 153, 17);
  PageNumbersRB = new QRadioButton(ResourceText(QStringLiteral("5")), this);
  PageNumbersRB->setGeometry(12, 60, 77, 17);
  PageNumbersE = new TrpPageNumbersEdit(this);
  PageNumbersE->setGeometry(92, 58, 165, 21);
  DescrL = new QLabel(ResourceText(QStringLiteral("9")), this);
  DescrL->setGeometry(12, 82, 249, 29);
  DescrL->setWordWrap(true);
  // textChanged also fires for setText and paste, not only for typing. The buttons share this
  // group as parent, so checking one unchecks the others.
  connect(PageNumbersE, &QLineEdit::textChanged, PageNumbersRB, [this] { PageNumbersRB->setChecked(true); });
}

void TrpPageRangeGroup::Load(const TrpCustomExportFilter& filter) {
  if (filter.PageNumbers.isEmpty()) return;
  PageNumbersE->setText(filter.PageNumbers);
  // Needed besides the textChanged connection, because setText emits nothing when the field
  // already holds the same text.
  PageNumbersRB->setChecked(true);
}

void TrpPageRangeGroup::Store(TrpCustomExportFilter& filter) const {
  // Both settings are reset first, so a range or current-page choice left from an earlier run
  // cannot survive a switch to "All".
  filter.PageNumbers.clear();
  filter.CurrentPageOnly = false;
  if (CurPageRB->isChecked()) filter.CurrentPageOnly = true;
  else if (PageNumbersRB->isChecked()) filter.PageNumbers = PageNumbersE->text();
}

void SetSaveDialogRunner(TrpSaveDialogRunner runner) { Runner() = std::move(runner); }

// Reads the filter text as description and pattern pairs split at "|". "Web page|*.htm;*.html"
// becomes "Web page (*.htm *.html)", and several pairs are joined with ";;".
QString QtNameFilter(const QString& fileTypeFilter) {
  const QStringList parts = fileTypeFilter.split(u'|');
  QStringList filters;
  // Stops before a description that has no pattern after it.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
    // A description that already contains "(" is taken to carry its patterns and stays unchanged.
    filters << (parts[i].contains(u'(') ? parts[i] : parts[i] + QStringLiteral(" (") + patterns + u')');
  }
  return filters.join(QStringLiteral(";;"));
}

TrpSaveDialogRequest SaveDialogRequestFor(const TrpCustomExportFilter& filter) {
  TrpSaveDialogRequest request;
  request.proposedName = filter.ProposedFileName();
  request.startFolder = filter.DefaultPath;
  request.nameFilter = QtNameFilter(filter.FileTypeFilter);
  request.defaultSuffix = filter.DefaultExtension.startsWith(u'.') ? filter.DefaultExtension.mid(1)
                                                                    : filter.DefaultExtension;
  request.overwritePrompt = filter.OverwritePrompt;
  return request;
}

int RunExportSaveDialog(TrpCustomExportFilter& filter, QWidget* parent) {
  const TrpSaveDialogRequest request = SaveDialogRequestFor(filter);
  // An installed runner replaces the Qt dialog entirely and must itself honour the request,
  // including overwritePrompt.
  const std::optional<QString> chosen = Runner() ? Runner()(parent, request) : RunFileDialog(parent, request);
  // On cancel the filter's FileName keeps its earlier value.
  if (!chosen) return 2;
  filter.FileName = *chosen;
  return 1;
}

}  // namespace talaba
