// The options dialog: filled from the filter, read back on OK in its fixed order, Unicode
// document information kept as it is, and the Quality conversion error.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include "core/error.h"
#include "core/published.h"
#include "export/export_dialog.h"
#include "export/pdf/pdf_export.h"
#include "export/pdf/pdf_export_dialog.h"
#include "report/report.h"

namespace talaba {
namespace {

// Drives the PDF options dialog in two ways, then the settings behind it. The first tests call
// Fill and ReadBack directly on a dialog that is not shown, so they need no event loop; the modal
// path through ShowOptionsDialog is run with a queued button press and a replaced save dialog. The
// filter carries the settings throughout: Fill sets the controls from it and ReadBack writes the
// controls back to it. The last test leaves the dialog out and sets each listed setting by its
// published name.
TEST(PdfDialog, FillsTheControlsFromTheSettings) {
  TrpPDFExport f;
  f.Compressed = false;
  f.EmbeddedFonts = true;
  f.Outline = false;
  f.PageNumbers = QStringLiteral("2-3");
  // Two of the four flags are set, so a box tied to the wrong flag shows up in the four checks
  // below.
  f.ProtectionFlags = TrpPDFExport::ePrint | TrpPDFExport::eAnnot;
  f.Title = QString::fromUtf8("Talabalar roʻyxati — Список");
  f.CenterWindow = true;
  TrpPDFExportDialog d;
  d.Fill(f);
  EXPECT_EQ(d.windowTitle(), "Export to PDF");
  ASSERT_EQ(d.PageControl1->count(), 4);
  EXPECT_EQ(d.PageControl1->tabText(0), "Export");
  EXPECT_EQ(d.PageControl1->tabText(3), "Viewer");
  EXPECT_FALSE(d.CompressedCB->isChecked());
  EXPECT_TRUE(d.EmbeddedCB->isChecked());
  EXPECT_FALSE(d.OutlineCB->isChecked());
  EXPECT_FALSE(d.OutlineCB->isEnabled());  // the outline can be switched off here, never on
  EXPECT_TRUE(d.GroupPageRange->PageNumbersRB->isChecked());
  EXPECT_EQ(d.GroupPageRange->PageNumbersE->text(), "2-3");
  EXPECT_TRUE(d.PrintCB->isChecked());
  EXPECT_FALSE(d.ModCB->isChecked());
  EXPECT_FALSE(d.CopyCB->isChecked());
  EXPECT_TRUE(d.AnnotCB->isChecked());
  EXPECT_EQ(d.TitleE->text(), f.Title);
  EXPECT_EQ(d.Quality->text(), "100");
  EXPECT_TRUE(d.CenterWindowCB->isChecked());
  EXPECT_EQ(d.OwnPassE->echoMode(), QLineEdit::Password);
  EXPECT_EQ(d.PermGB->title(), "Permissions");
}

TEST(PdfDialog, ReadsBackOnOk) {
  TrpPDFExport f;
  // 95 differs from the 100 that the edit shows after Fill, so the 100 expected below can only
  // come from the edit.
  f.Quality = 95;
  TrpPDFExportDialog d;
  d.Fill(f);
  d.OwnPassE->setText("dekan");
  d.PrintCB->setChecked(false);
  d.ModCB->setChecked(false);
  d.CopyCB->setChecked(false);
  d.AnnotCB->setChecked(false);
  d.GroupPageRange->PageNumbersE->setText("1,3");
  d.EmbeddedCB->setChecked(true);
  d.AuthorE->setText(QString::fromUtf8("Oʻqituvchi Ғафуров"));
  d.PrintScalingCB->setChecked(true);
  d.ReadBack(f);
  EXPECT_EQ(f.OwnerPassword, "dekan");
  EXPECT_EQ(int(f.ProtectionFlags), 0);
  // With all four boxes cleared no permission bit is added, which leaves the bare base value of
  // -64.
  EXPECT_EQ(f.PermissionValue(), -64);
  EXPECT_EQ(f.PageNumbers, "1,3");
  EXPECT_TRUE(f.EmbeddedFonts);
  EXPECT_EQ(f.Quality, 100);                                     // the edit's text, whatever the setting was
  EXPECT_EQ(f.Author, QString::fromUtf8("Oʻqituvchi Ғафуров"));  // no "?" for characters
  EXPECT_TRUE(f.PrintScaling);
}

// ReadBack writes straight into the filter and undoes nothing when it throws. Two of the controls
// changed here are read before the quality and two after it, so the place where the reading
// stopped can be told from the filter.
TEST(PdfDialog, BadQualityStopsTheReadingWhereItStands) {
  TrpPDFExport f;
  f.Quality = 95;
  TrpPDFExportDialog d;
  d.Fill(f);
  d.UserPassE->setText("u");
  d.CompressedCB->setChecked(false);
  d.Quality->setText("9x");
  d.TitleE->setText("New");
  d.HideToolbarCB->setChecked(true);
  try {
    d.ReadBack(f);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "'9x' is not a valid integer value");
  }
  EXPECT_EQ(f.UserPassword, "u");  // read before the quality
  EXPECT_FALSE(f.Compressed);
  EXPECT_EQ(f.Quality, 95);  // the rest keep their old values
  EXPECT_EQ(f.Title, "");
  EXPECT_FALSE(f.HideToolbar);
}

// Presses a button of the options dialog once it is shown.
void PressWhenShown(bool ok) {
  // The modal dialog blocks its caller, so the press has to be queued before ShowOptionsDialog is
  // called; the zero timer then fires inside the dialog's own event loop.
  QTimer::singleShot(0, [ok] {
    auto* d = qobject_cast<TrpPDFExportDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    (ok ? d->OkB : d->CancelB)->click();
  });
}

TEST(PdfDialog, ShowOptionsDialogRunsTheSaveDialog) {
  TrpReport report;
  report.Name = QStringLiteral("rpReport1");  // the component name is not the title
  report.Title = QStringLiteral("Students");
  TrpPDFExport f;
  f.Report = &report;
  f.Outline = true;  // the report's preview has no outline, so this goes
  std::optional<QString> chosen = QStringLiteral("/tmp/chosen.pdf");
  QString proposed;
  // The runner holds chosen and proposed by reference: resetting chosen later changes its answer
  // without installing another runner.
  SetSaveDialogRunner([&](QWidget*, const TrpSaveDialogRequest& r) {
    proposed = r.proposedName;
    return chosen;
  });
  PressWhenShown(true);
  EXPECT_EQ(f.ShowOptionsDialog(), 1);
  EXPECT_EQ(f.Title, "Students");
  EXPECT_FALSE(f.Outline);
  EXPECT_EQ(f.FileName, "/tmp/chosen.pdf");
  // The filter had no file name yet, so the proposal is the bare extension.
  EXPECT_EQ(proposed, ".pdf");

  // An empty optional is how the runner reports a cancelled save dialog, and it gives the same
  // result, 2, as Cancel in the options dialog.
  chosen.reset();
  PressWhenShown(true);
  EXPECT_EQ(f.ShowOptionsDialog(), 2);  // the save dialog was cancelled
  PressWhenShown(false);
  EXPECT_EQ(f.ShowOptionsDialog(), 2);
  // The runner refers to locals of this test, so it must be removed before they go out of scope.
  SetSaveDialogRunner({});
}

TEST(PdfSettings, EveryPublishedSettingIsReachableByName) {
  const struct {
    const char* name;
    const char* value;
  } cases[] = {
      {"Compressed", "False"},
      {"EmbeddedFonts", "True"},
      {"EmbedFontsIfProtected", "False"},
      {"SubsetFonts", "False"},
      {"OpenAfterExport", "True"},
      {"PrintOptimized", "True"},
      {"Outline", "True"},
      {"Background", "True"},
      {"HTMLTags", "False"},
      {"Quality", "80"},
      {"Title", "Roʻyxat"},
      {"Author", "Dekanat"},
      {"Subject", "S"},
      {"Keywords", "k1 k2"},
      {"Creator", "C"},
      {"Producer", "P"},
      {"UserPassword", "u"},
      {"OwnerPassword", "o"},
      {"ProtectionFlags", "ePrint,eCopy"},
      {"HideToolbar", "True"},
      {"HideMenubar", "True"},
      {"HideWindowUI", "True"},
      {"FitWindow", "True"},
      {"CenterWindow", "True"},
      {"PrintScaling", "True"},
      {"CheckboxAsShape", "True"},
      {"ExportNotPrintable", "True"},
      {"DefaultPath", "/tmp"},
      {"ShowDialog", "False"},
  };
  // One filter goes through the whole table, so the flags set along the way are still there for
  // the permission check after the loop.
  TrpPDFExport f;
  for (const auto& c : cases) {
    SetPublished(f, c.name, QString::fromUtf8(c.value));
    // The value must come back in the very spelling it was given, including the order of the flag
    // names and the letters outside Latin-1.
    EXPECT_EQ(GetPublished(f, c.name), QString::fromUtf8(c.value)) << c.name;
  }
  // ePrint adds 4 and eCopy adds 16 to the base, which makes -44.
  EXPECT_EQ(f.PermissionValue(), -64 + 4 + 16);
  EXPECT_THROW(SetPublished(f, "ProtectionFlags", "ePrnt"), Error);
  EXPECT_EQ(f.Description(), "PDF file");
  EXPECT_EQ(f.DefaultExtension, ".pdf");
  EXPECT_EQ(f.FileTypeFilter, "Adobe PDF file (*.pdf)|*.pdf");
}

}  // namespace
}  // namespace talaba
