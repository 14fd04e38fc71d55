/*
 * Builds the PDF options form and moves settings between its controls and a TrpPDFExport.
 * ShowOptionsDialog drives it: it presets the title and outline on the filter, constructs the
 * form, copies settings in with Fill and runs the form modally. If the user accepts, ReadBack
 * copies the controls to the filter and the save dialog follows. Edited values live in the
 * controls until then, so a cancelled form leaves the user's edits out of the filter. The widgets
 * belong to their Qt parents, and the members merely point at them.
 */
#include "export/pdf/pdf_export_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "core/error.h"
#include "core/resources.h"
#include "export/export_dialog.h"
#include "export/pdf/pdf_export.h"
#include "report/report.h"

namespace talaba {
namespace {

QString R(const char* key) { return ResourceText(QString::fromLatin1(key)); }

// Creates a child widget at a fixed position and gives it its text by whichever setter its type
// has, chosen at compile time. The parent owns the result, so callers may drop the pointer, as the
// plain labels do.
template <class W>
W* Place(QWidget* parent, int x, int y, int w, int h, const QString& text = QString()) {
  auto* widget = new W(parent);
  widget->setGeometry(x, y, w, h);
  // Labels, line edits and check boxes have setText; a group box has setTitle instead; a
  // QTabWidget has neither, so both branches vanish for it.
  if constexpr (requires { widget->setText(text); }) {
    // A null string means that the caller gave no text, and the widget keeps its initial state.
    if (!text.isNull()) widget->setText(text);
  } else if constexpr (requires { widget->setTitle(text); }) {
    widget->setTitle(text);
  }
  return widget;
}

}  // namespace

TrpPDFExportDialog::TrpPDFExportDialog(QWidget* parent) : QDialog(parent) {
  SetupExportDialogForm(*this, 294, 351, R("8700"));

  PageControl1 = Place<QTabWidget>(this, 4, 4, 285, 301);
  // The pages are made without a parent; addTab below hands them to the tab widget, which then
  // owns them and whatever is placed on them.
  ExportPage = new QWidget;
  InfoPage = new QWidget;
  SecurityPage = new QWidget;
  ViewerPage = new QWidget;
  PageControl1->addTab(ExportPage, R("107"));
  PageControl1->addTab(InfoPage, R("8972"));
  PageControl1->addTab(SecurityPage, R("8962"));
  PageControl1->addTab(ViewerPage, R("8981"));

  GroupPageRange = new TrpPageRangeGroup(ExportPage);
  GroupPageRange->setGeometry(4, 4, 267, 121);

  GroupQuality = Place<QGroupBox>(ExportPage, 4, 128, 267, 113, R("8"));
  CompressedCB = Place<QCheckBox>(GroupQuality, 12, 20, 117, 17, R("8701"));
  EmbeddedCB = Place<QCheckBox>(GroupQuality, 12, 40, 117, 17, R("8702"));
  BackgrCB = Place<QCheckBox>(GroupQuality, 12, 60, 117, 17, R("8705"));
  PrintOptCB = Place<QCheckBox>(GroupQuality, 136, 20, 126, 17, R("8703"));
  OutlineCB = Place<QCheckBox>(GroupQuality, 136, 40, 121, 17, R("8704"));
  Label2 = Place<QLabel>(GroupQuality, 13, 80, 121, 13, QStringLiteral("JPEG Quality"));
  Quality = Place<QLineEdit>(GroupQuality, 135, 76, 53, 21, QStringLiteral("100"));
  OpenCB = Place<QCheckBox>(ExportPage, 8, 248, 253, 17, R("8706"));

  DocInfoGB = Place<QGroupBox>(InfoPage, 4, 4, 267, 197, R("8971"));
  const char* infoKeys[] = {"8973", "8974", "8975", "8976", "8977", "8978"};
  // Addresses of the member pointers, so that the loop can assign the members themselves. This
  // array and infoKeys are matched by index and must keep the same order and length.
  QLineEdit** infoEdits[] = {&TitleE, &AuthorE, &SubjectE, &KeywordsE, &CreatorE, &ProducerE};
  // Rows are 28 pixels apart, with the label 4 pixels below the top of its edit to line up the
  // text. The last row, i = 5, puts the edit at 22 + 140 = 162, ending at 183 inside the 197 pixel
  // group.
  for (int i = 0; i < 6; ++i) {
    Place<QLabel>(DocInfoGB, 12, 26 + 28 * i, 89, 16, R(infoKeys[i]));
    *infoEdits[i] = Place<QLineEdit>(DocInfoGB, 108, 22 + 28 * i, 152, 21);
  }

  SecGB = Place<QGroupBox>(SecurityPage, 4, 4, 267, 84, R("8979"));
  Place<QLabel>(SecGB, 12, 26, 114, 16, R("8964"));
  Place<QLabel>(SecGB, 13, 54, 113, 16, R("8965"));
  OwnPassE = Place<QLineEdit>(SecGB, 127, 22, 133, 21);
  UserPassE = Place<QLineEdit>(SecGB, 127, 50, 133, 21);
  // Password mode masks the display alone; text() still returns the typed characters, which
  // ReadBack relies on.
  OwnPassE->setEchoMode(QLineEdit::Password);
  UserPassE->setEchoMode(QLineEdit::Password);
  PermGB = Place<QGroupBox>(SecurityPage, 4, 92, 265, 121, R("8980"));
  PrintCB = Place<QCheckBox>(PermGB, 12, 21, 248, 17, R("8966"));
  ModCB = Place<QCheckBox>(PermGB, 12, 45, 248, 17, R("8967"));
  CopyCB = Place<QCheckBox>(PermGB, 12, 68, 248, 17, R("8968"));
  AnnotCB = Place<QCheckBox>(PermGB, 12, 91, 246, 17, R("8969"));

  ViewerGB = Place<QGroupBox>(ViewerPage, 4, 4, 267, 177, R("8982"));
  const char* viewerKeys[] = {"8983", "8984", "8985", "8986", "8987", "8988"};
  // Matched by index with viewerKeys, as with the information fields: a new box needs an entry in
  // both arrays and a higher loop limit.
  QCheckBox** viewerBoxes[] = {&HideToolbarCB, &HideMenubarCB,  &HideWindowUICB,
                               &FitWindowCB,   &CenterWindowCB, &PrintScalingCB};
  for (int i = 0; i < 6; ++i)
    *viewerBoxes[i] = Place<QCheckBox>(ViewerGB, 12, 24 + 24 * i, 241, 17, R(viewerKeys[i]));

  // The second argument is the button's code; ShowOptionsDialog takes an exec() result of 1 as
  // acceptance.
  OkB = AddDialogButton(*this, 1, QRect(126, 319, 75, 25));
  CancelB = AddDialogButton(*this, 2, QRect(206, 319, 75, 25));

  // Tab order on the export page: the open box, the settings group, the page range group.
  QWidget::setTabOrder(OpenCB, CompressedCB);
  // Each call places its second widget right after its first, so the chain has to be built from
  // front to back, each link starting where the previous one ended.
  QWidget::setTabOrder(CompressedCB, EmbeddedCB);
  QWidget::setTabOrder(EmbeddedCB, BackgrCB);
  QWidget::setTabOrder(BackgrCB, PrintOptCB);
  QWidget::setTabOrder(PrintOptCB, OutlineCB);
  QWidget::setTabOrder(OutlineCB, Quality);
  QWidget::setTabOrder(Quality, GroupPageRange->AllRB);
}

// Copies filter settings into the controls without changing the filter. The page range group loads
// its own part through Load, the counterpart of Store in ReadBack.
void TrpPDFExportDialog::Fill(const TrpPDFExport& f) {
  OpenCB->setChecked(f.OpenAfterExport);
  CompressedCB->setChecked(f.Compressed);
  EmbeddedCB->setChecked(f.EmbeddedFonts);
  PrintOptCB->setChecked(f.PrintOptimized);
  OutlineCB->setChecked(f.Outline);
  OutlineCB->setEnabled(f.Outline);  // the outline can be switched off here, not on
  BackgrCB->setChecked(f.Background);
  GroupPageRange->Load(f);
  OwnPassE->setText(f.OwnerPassword);
  UserPassE->setText(f.UserPassword);
  // The permission set is spread over four boxes, one per flag; ReadBack joins them again.
  PrintCB->setChecked(f.ProtectionFlags.testFlag(TrpPDFExport::ePrint));
  CopyCB->setChecked(f.ProtectionFlags.testFlag(TrpPDFExport::eCopy));
  ModCB->setChecked(f.ProtectionFlags.testFlag(TrpPDFExport::eModify));
  AnnotCB->setChecked(f.ProtectionFlags.testFlag(TrpPDFExport::eAnnot));
  // Unicode throughout: no 8-bit round trip that would turn characters into "?".
  TitleE->setText(f.Title);
  AuthorE->setText(f.Author);
  SubjectE->setText(f.Subject);
  KeywordsE->setText(f.Keywords);
  CreatorE->setText(f.Creator);
  ProducerE->setText(f.Producer);
  HideToolbarCB->setChecked(f.HideToolbar);
  HideMenubarCB->setChecked(f.HideMenubar);
  HideWindowUICB->setChecked(f.HideWindowUI);
  FitWindowCB->setChecked(f.FitWindow);
  CenterWindowCB->setChecked(f.CenterWindow);
  PrintScalingCB->setChecked(f.PrintScaling);
}

void TrpPDFExportDialog::ReadBack(TrpPDFExport& f) const {
  f.OwnerPassword = OwnPassE->text();
  f.UserPassword = UserPassE->text();
  // Starts from an empty set, so clearing a box removes its permission. With printing and copying
  // checked, the result is exactly ePrint | eCopy, whatever the filter held before.
  TrpPDFExport::TrpPDFEncBits flags;
  if (PrintCB->isChecked()) flags |= TrpPDFExport::ePrint;
  if (ModCB->isChecked()) flags |= TrpPDFExport::eModify;
  if (CopyCB->isChecked()) flags |= TrpPDFExport::eCopy;
  if (AnnotCB->isChecked()) flags |= TrpPDFExport::eAnnot;
  f.ProtectionFlags = flags;
  GroupPageRange->Store(f);
  f.OpenAfterExport = OpenCB->isChecked();
  f.Compressed = CompressedCB->isChecked();
  f.EmbeddedFonts = EmbeddedCB->isChecked();
  f.PrintOptimized = PrintOptCB->isChecked();
  f.Outline = OutlineCB->isChecked();
  f.Background = BackgrCB->isChecked();
  bool ok = false;
  // Surrounding blanks are accepted, so " 85 " gives 85, while an empty text or "85.5" fails.
  // toInt also returns 0 on failure, so the ok flag is what tells a bad text from a typed 0.
  const int quality = Quality->text().trimmed().toInt(&ok);
  if (!ok) throw Error(QStringLiteral("'%1' is not a valid integer value").arg(Quality->text()));
  f.Quality = quality;
  f.Title = TitleE->text();
  f.Author = AuthorE->text();
  f.Subject = SubjectE->text();
  f.Keywords = KeywordsE->text();
  f.Creator = CreatorE->text();
  f.Producer = ProducerE->text();
  f.PrintScaling = PrintScalingCB->isChecked();
  f.FitWindow = FitWindowCB->isChecked();
  f.HideMenubar = HideMenubarCB->isChecked();
  f.CenterWindow = CenterWindowCB->isChecked();
  f.HideWindowUI = HideWindowUICB->isChecked();
  f.HideToolbar = HideToolbarCB->isChecked();
}

// Returns 2 when the form is not accepted, otherwise the result of the save dialog.
int TrpPDFExport::ShowOptionsDialog() {
  // An existing title wins over the report's. This and the outline setting go to the filter before
  // Fill, because Fill reads them from there; they stay set even if the form is cancelled.
  if (Title.isEmpty() && Report) Title = Report->Title;
  // Follows the report on every call. A report without a visible outline therefore shows the box
  // unchecked and disabled, and ReadBack returns false for it.
  if (Report) Outline = Report->OutlineVisible;
  TrpPDFExportDialog dialog;
  dialog.Fill(*this);
  // Anything but 1 counts as cancel, including the 0 that Qt gives when the form is dismissed with
  // Escape.
  if (dialog.exec() != 1) return 2;
  dialog.ReadBack(*this);
  // The form is passed on as a pointer to a local object, so it has to stay alive until this call
  // returns.
  return RunExportSaveDialog(*this, &dialog);
}

}  // namespace talaba
