// The Excel options window: its texts, how it reads the filter's settings and stores them
// back, and what cancelling each of its two steps keeps.

#include "export/excel/xls_export_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "export/excel/xls_export.h"
#include "export/export_dialog.h"
#include "report/report.h"

namespace talaba {
namespace {

// Compares literal texts and pixel positions, so a change to a caption or to the layout of the
// window has to be made here as well.
TEST(XlsExportDialog, TextsAndPlaces) {
  TrpXLSExportDialog d;
  EXPECT_EQ(d.windowTitle(), "Export to Excel");
  EXPECT_EQ(d.size(), QSize(277, 320));
  const std::pair<QAbstractButton*, const char*> texts[] = {{d.OkB, "OK"},
                                                            {d.CancelB, "Cancel"},
                                                            {d.MergeCB, "Merge cells"},
                                                            {d.WCB, "WYSIWYG"},
                                                            {d.ContinuousCB, "Continuous"},
                                                            {d.PicturesCB, "Pictures"},
                                                            {d.AsTextCB, "As text"},
                                                            {d.BackgrCB, "Background"},
                                                            {d.FastExpCB, "Fast export"},
                                                            {d.PageBreaksCB, "Page breaks"},
                                                            {d.cbGrid, "Grid Lines"},
                                                            {d.OpenExcelCB, "Open Excel after export"}};
  for (const auto& [button, text] : texts) EXPECT_EQ(button->text(), text);
  EXPECT_EQ(d.GroupQuality->title(), "Export settings");
  EXPECT_EQ(d.cbGrid->geometry(), QRect(12, 101, 121, 17));
  EXPECT_EQ(d.OpenExcelCB->geometry(), QRect(12, 263, 257, 17));
  EXPECT_TRUE(d.OkB->isDefault());
}

// One box covers EmptyLines and SuppressPageHeadersFooters. Load ticks it when empty lines are off
// or when headers are suppressed, and Store writes both settings from it. The third case starts
// with both true, which ticks the box, and so ends with EmptyLines false and
// SuppressPageHeadersFooters true.
TEST(XlsExportDialog, ContinuousStandsForTwoSettings) {
  struct Case {
    bool emptyLines, suppress, ticked;
  };
  for (const Case c : {Case{true, false, false}, Case{false, false, true}, Case{true, true, true}}) {
    TrpXLSExport f;
    f.EmptyLines = c.emptyLines;
    f.SuppressPageHeadersFooters = c.suppress;
    TrpXLSExportDialog d;
    d.Load(f);
    EXPECT_EQ(d.ContinuousCB->isChecked(), c.ticked);
    // Store asks for a file name through this runner. Answering with a path keeps a real save
    // dialog from blocking the test and makes Store return 1.
    SetSaveDialogRunner(
        [](QWidget*, const TrpSaveDialogRequest&) { return std::optional<QString>("/tmp/a.xlsx"); });
    EXPECT_EQ(d.Store(f), 1);
    // The runner outlives the dialog and the test, so it is cleared before anything else can pick
    // it up.
    SetSaveDialogRunner({});
    EXPECT_EQ(f.EmptyLines, !c.ticked);
    EXPECT_EQ(f.SuppressPageHeadersFooters, c.ticked);
  }
}

TEST(XlsExportDialog, EveryBoxReachesItsSetting) {
  // Pointers to members let one loop check every pair. ContinuousCB is left out because it maps to
  // two settings and has a test of its own.
  const std::pair<QCheckBox * TrpXLSExportDialog::*, bool TrpXLSExport::*> boxes[] = {
      {&TrpXLSExportDialog::MergeCB, &TrpXLSExport::MergeCells},
      {&TrpXLSExportDialog::WCB, &TrpXLSExport::Wysiwyg},
      {&TrpXLSExportDialog::PicturesCB, &TrpXLSExport::ExportPictures},
      {&TrpXLSExportDialog::AsTextCB, &TrpXLSExport::AsText},
      {&TrpXLSExportDialog::BackgrCB, &TrpXLSExport::Background},
      {&TrpXLSExportDialog::FastExpCB, &TrpXLSExport::FastExport},
      {&TrpXLSExportDialog::PageBreaksCB, &TrpXLSExport::PageBreaks},
      {&TrpXLSExportDialog::cbGrid, &TrpXLSExport::GridLines},
      {&TrpXLSExportDialog::OpenExcelCB, &TrpXLSExport::OpenExcelAfterExport}};
  SetSaveDialogRunner(
      [](QWidget*, const TrpSaveDialogRequest&) { return std::optional<QString>("/tmp/a.xlsx"); });
  for (const auto& [box, setting] : boxes) {
    // Both starting values are needed: a box that Load never touched would still agree with one of
    // them.
    for (bool on : {true, false}) {
      TrpXLSExport f;
      f.*setting = on;
      TrpXLSExportDialog d;
      d.Load(f);
      EXPECT_EQ((d.*box)->isChecked(), on) << (d.*box)->text().toStdString();
      (d.*box)->setChecked(!on);
      d.Store(f);
      EXPECT_EQ(f.*setting, !on) << (d.*box)->text().toStdString();
    }
  }
  SetSaveDialogRunner({});
  // Settings without a box keep their values.
  TrpXLSExport f;
  // These three are true by default, so false shows whether Store resets a setting that the window
  // doesn't display.
  f.ExportStyles = false;
  f.ExportEMF = false;
  f.TruncateLongTexts = false;
  TrpXLSExportDialog d;
  d.Load(f);
  SetSaveDialogRunner(
      [](QWidget*, const TrpSaveDialogRequest&) { return std::optional<QString>("/tmp/a.xlsx"); });
  d.Store(f);
  SetSaveDialogRunner({});
  EXPECT_FALSE(f.ExportStyles || f.ExportEMF || f.TruncateLongTexts);
}

// ShowOptionsDialog runs the window modally; the test presses its buttons once it is up.
void WhenShown(std::function<void(TrpXLSExportDialog&)> act) {
  // A zero timer fires only when an event loop runs, which here is the loop of the modal window.
  // WhenShown must therefore be called before ShowOptionsDialog, and act is captured by copy
  // because WhenShown has returned by the time it runs.
  QTimer::singleShot(0, [act] {
    auto* d = qobject_cast<TrpXLSExportDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    act(*d);
  });
}

TEST(XlsExportDialog, CancelKeepsSettingsAndTheSaveDialogProposesXlsx) {
  TrpReport report;
  TrpXLSExport f;
  f.Report = &report;
  f.PageNumbers = "2-3";
  WhenShown([](TrpXLSExportDialog& d) {
    EXPECT_EQ(d.focusWidget(), d.OkB);
    // The range "2-3" set on the filter has to select the page number choice when the window
    // loads.
    EXPECT_TRUE(d.GroupPageRange->PageNumbersRB->isChecked());
    d.MergeCB->setChecked(false);
    d.CancelB->click();
  });
  // The result 2 stands for cancelled. The unticked merge box must not have reached the filter,
  // because this step ends before anything is stored.
  EXPECT_EQ(f.ShowOptionsDialog(), 2);
  EXPECT_TRUE(f.MergeCells);
  EXPECT_EQ(f.PageNumbers, "2-3");

  TrpSaveDialogRequest asked;
  // Returns an empty optional, which means the user cancelled, and keeps the request for the
  // checks below. The lambda refers to a local variable, so the runner has to be cleared before
  // the test ends.
  SetSaveDialogRunner([&](QWidget*, const TrpSaveDialogRequest& r) {
    asked = r;
    return std::optional<QString>();
  });
  WhenShown([](TrpXLSExportDialog& d) {
    d.MergeCB->setChecked(false);
    d.GroupPageRange->AllRB->setChecked(true);
    d.OkB->click();
  });
  EXPECT_EQ(f.ShowOptionsDialog(), 2);  // the save dialog was cancelled
  SetSaveDialogRunner({});
  EXPECT_FALSE(f.MergeCells);  // the choices of the window are kept
  // Choosing all pages is stored as an empty range, which replaces the "2-3" set at the start.
  EXPECT_EQ(f.PageNumbers, "");
  // Neither the report nor the filter was given a file name, so only the extension is left to
  // propose.
  EXPECT_EQ(asked.proposedName, ".xlsx");
  EXPECT_EQ(asked.nameFilter, "Excel file (*.xlsx)");
  EXPECT_EQ(asked.defaultSuffix, "xlsx");
}

// A letter is no page key and leaves the choice on all pages, while typing a digit moves the
// choice to page numbers without a click on the radio button.
TEST(XlsExportDialog, PageFieldTakesOnlyPageKeys) {
  TrpXLSExportDialog d;
  QTest::keyClicks(d.GroupPageRange->PageNumbersE, "a");
  EXPECT_TRUE(d.GroupPageRange->AllRB->isChecked());
  QTest::keyClicks(d.GroupPageRange->PageNumbersE, "1");
  EXPECT_TRUE(d.GroupPageRange->PageNumbersRB->isChecked());
}

}  // namespace
}  // namespace talaba
