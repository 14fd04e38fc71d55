// The RTF options window: filled from the filter, read back on OK in its order, and the save
// dialog's part in the result.

#include "export/rtf/rtf_export_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "export/export_dialog.h"
#include "export/rtf/rtf_export.h"

namespace talaba {
namespace {

// Load runs on a dialog that was never shown. The three changed values differ from the filter's
// defaults, so the checks can tell a loaded setting from an untouched control.
TEST(RtfDialog, ShowsTheSettingsWithTheirTexts) {
  TrpRTFExport f;
  f.ExportPictures = false;
  f.HeaderFooterMode = TrpRTFExport::hfNone;
  f.PageNumbers = "1,3";
  TrpRTFExportDialog d;
  d.Load(f);
  EXPECT_EQ(d.windowTitle(), "Export to RTF");
  EXPECT_EQ(d.size(), QSize(277, 278));
  EXPECT_FALSE(d.PicturesCB->isChecked());
  EXPECT_TRUE(d.PageBreaksCB->isChecked());
  EXPECT_TRUE(d.WCB->isChecked());
  // The list runs hfText, hfPrint, hfNone, so hfNone selects item 2. Store maps the index back in
  // the same order.
  EXPECT_EQ(d.PColontitulCB->currentIndex(), 2);
  EXPECT_EQ(d.PColontitulCB->itemText(1), "Header/Footer");
  EXPECT_FALSE(d.PColontitulCB->isEditable());
  EXPECT_TRUE(d.GroupPageRange->PageNumbersRB->isChecked());
  EXPECT_EQ(d.ContinuousCB->text(), "Continuous");
  EXPECT_EQ(d.HeadFootL->text(), "Page Header/Footer");
}

// Header/Footer turns SuppressPageHeadersFooters on even with Continuous unchecked. The second
// Store, from the same dialog, shows that going back to hfText also clears the flag.
TEST(RtfDialog, HeaderFooterChoiceKeepsOnePageHeaderInTheMatrix) {
  TrpRTFExport f;
  TrpRTFExportDialog d;
  d.Load(f);
  d.ContinuousCB->setChecked(false);
  d.PColontitulCB->setCurrentIndex(1);
  d.Store(f);
  EXPECT_EQ(f.HeaderFooterMode, TrpRTFExport::hfPrint);
  EXPECT_TRUE(f.SuppressPageHeadersFooters);
  d.PColontitulCB->setCurrentIndex(0);
  d.Store(f);
  EXPECT_EQ(f.HeaderFooterMode, TrpRTFExport::hfText);
  EXPECT_FALSE(f.SuppressPageHeadersFooters);
}

TEST(RtfDialog, PageFieldTakesDigitsOnly) {
  TrpRTFExportDialog d;
  // The letter is refused and leaves the choice on "all pages"; the first accepted digit moves it
  // to the page list.
  QTest::keyClicks(d.GroupPageRange->PageNumbersE, "a");
  EXPECT_TRUE(d.GroupPageRange->AllRB->isChecked());
  QTest::keyClicks(d.GroupPageRange->PageNumbersE, "2");
  EXPECT_TRUE(d.GroupPageRange->PageNumbersRB->isChecked());
  EXPECT_EQ(d.GroupPageRange->PageNumbersE->text(), "2");
}

TEST(RtfDialog, CancelLeavesTheSettingsAndASaveCancelStopsTheExport) {
  TrpRTFExport f;
  QString proposed;
  // This runner stands in for the real save dialog and answers nullopt, which means cancelled. It
  // holds a reference to a local variable, so the last line of the test has to replace it.
  SetSaveDialogRunner([&](QWidget*, const TrpSaveDialogRequest& r) -> std::optional<QString> {
    proposed = r.proposedName;
    return std::nullopt;
  });
  // ShowOptionsDialog blocks in a modal loop, so the click is queued first and runs once that loop
  // has started.
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<TrpRTFExportDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->PicturesCB->setChecked(false);
    d->CancelB->click();
  });
  EXPECT_EQ(f.ShowOptionsDialog(), 2);
  EXPECT_TRUE(f.ExportPictures);

  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<TrpRTFExportDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->PicturesCB->setChecked(false);
    d->OkB->click();
  });
  EXPECT_EQ(f.ShowOptionsDialog(), 2);  // the save dialog was cancelled
  EXPECT_FALSE(f.ExportPictures);       // but the choices were kept
  EXPECT_EQ(proposed, ".rtf");          // no file name, no report file name: the bare extension
  SetSaveDialogRunner({});
}

}  // namespace
}  // namespace talaba
