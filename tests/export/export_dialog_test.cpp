// The shared pieces of the export options dialogs: the page field's key filter, the page range
// group's load and store, the proposed file name, the save dialog and BeginExport's file rule.

#include "export/export_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "export/filter.h"
#include "report/report.h"

// Google Test finds PrintTo by argument-dependent lookup. QString lives in the global namespace,
// so the function has to stand outside talaba.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace talaba {
namespace {

// The least a filter needs to be created: an empty WriteObject, plus the extension and file type
// that the name and dialog tests expect to see again.
class SampleFilter : public TrpCustomExportFilter {
 public:
  SampleFilter() {
    DefaultExtension = ".pdf";
    FileTypeFilter = "Adobe PDF file (*.pdf)|*.pdf";
  }
  void WriteObject(TrpComponent&) override {}
};

TEST(PageRangeGroup, FieldTakesOnlyPageRangeKeysAndTypingChecksPages) {
  QDialog dialog;
  // Declared after its parent dialog, so it is destroyed first and detaches itself. In the other
  // order the dialog would delete an object that lives on the stack.
  TrpPageRangeGroup group(&dialog);
  EXPECT_TRUE(group.AllRB->isChecked());
  EXPECT_EQ(group.title(), "Page range");
  EXPECT_EQ(group.DescrL->text(),
            "Enter page numbers and/or page ranges, separated by commas. For example, 1,3,5-12");
  EXPECT_EQ(group.PageNumbersE->geometry(), QRect(92, 58, 165, 21));

  QTest::keyClicks(group.PageNumbersE, "x");  // a refused key changes nothing, not even the choice
  EXPECT_TRUE(group.AllRB->isChecked());
  EXPECT_EQ(group.PageNumbersE->text(), "");
  // The letters, spaces and semicolon are dropped, which leaves "1,3-57". The first accepted key
  // also moves the choice to the page numbers button.
  QTest::keyClicks(group.PageNumbersE, "1a, 3-5;b7 ");
  EXPECT_EQ(group.PageNumbersE->text(), "1,3-57");
  EXPECT_TRUE(group.PageNumbersRB->isChecked());
  // Editing keys must pass the filter: Backspace removes the 7, Left steps before the 5, and the
  // second Backspace removes the hyphen, giving "1,35".
  QTest::keyClick(group.PageNumbersE, Qt::Key_Backspace);
  QTest::keyClick(group.PageNumbersE, Qt::Key_Left);
  QTest::keyClick(group.PageNumbersE, Qt::Key_Backspace);
  EXPECT_EQ(group.PageNumbersE->text(), "1,35");
  // QChar::isDigit is true for this character, so a filter built on that test alone would let it
  // in.
  QKeyEvent arabicThree(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("٣"));
  QApplication::sendEvent(group.PageNumbersE, &arabicThree);  // a digit of another script is no page number
  EXPECT_EQ(group.PageNumbersE->text(), "1,35");
}

TEST(PageRangeGroup, LoadsAndStoresTheFiltersRange) {
  SampleFilter filter;
  filter.PageNumbers = "2-4";
  QDialog dialog;
  TrpPageRangeGroup group(&dialog);
  group.Load(filter);
  EXPECT_TRUE(group.PageNumbersRB->isChecked());
  EXPECT_EQ(group.PageNumbersE->text(), "2-4");

  // Store has to clear the filter's PageNumbers here, although the field still shows "2-4".
  group.CurPageRB->setChecked(true);
  group.Store(filter);
  EXPECT_TRUE(filter.CurrentPageOnly);
  EXPECT_EQ(filter.PageNumbers, "");

  group.AllRB->setChecked(true);
  group.Store(filter);
  EXPECT_FALSE(filter.CurrentPageOnly);
  EXPECT_EQ(filter.PageNumbers, "");

  // The field kept "2-4" through both choices, so the 9 is appended to it. Typing also switches
  // from "All" back to the page numbers, otherwise Store would leave the range empty.
  QTest::keyClicks(group.PageNumbersE, "9");
  group.Store(filter);
  EXPECT_EQ(filter.PageNumbers, "2-49");

  SampleFilter empty;  // an empty range leaves "All"
  TrpPageRangeGroup fresh(&dialog);
  fresh.Load(empty);
  EXPECT_TRUE(fresh.AllRB->isChecked());
}

TEST(ExportFile, ProposedNameAndBeginExportRule) {
  TrpReport report;
  SampleFilter filter;
  filter.Report = &report;
  struct Proposal {
    const char* fileName;
    const char* reportFile;
    const char* proposed;
  } proposals[] = {
      {"", "", ".pdf"},
      {"", "/home/ali/reports/students.trp", "students.pdf"},
      {"", "C:\\Reports\\talaba.fr3", "talaba.pdf"},
      {"", "reports.v2/noext", "noext.pdf"},
      {"", "a.b.c", "a.b.pdf"},
      {"/tmp/last.pdf", "students.trp", "/tmp/last.pdf"},
  };
  for (const Proposal& p : proposals) {
    filter.FileName = p.fileName;
    report.FileName = p.reportFile;
    EXPECT_EQ(filter.ProposedFileName(), p.proposed) << p.reportFile;
  }

  // An empty name is refused even with a default path. A relative name is joined to the path with
  // exactly one slash, and an absolute name ignores the path.
  struct Resolve {
    const char* fileName;
    const char* defaultPath;
    bool result;
    const char* resolved;
  } resolves[] = {
      {"", "/tmp", false, ""},
      {"out.pdf", "", true, "out.pdf"},
      {"out.pdf", "/srv/out", true, "/srv/out/out.pdf"},
      {"out.pdf", "/srv/out/", true, "/srv/out/out.pdf"},
      {"/abs/out.pdf", "/srv/out", true, "/abs/out.pdf"},
  };
  for (const Resolve& r : resolves) {
    // ResolveFileName writes its result back into FileName, so each case has to set the name
    // again.
    filter.FileName = r.fileName;
    filter.DefaultPath = r.defaultPath;
    EXPECT_EQ(filter.ResolveFileName(), r.result) << r.fileName;
    EXPECT_EQ(filter.FileName, r.resolved) << r.fileName;
  }
  // The description already shows the mask, so the mask is not added twice. In the next case
  // semicolons turn into spaces and the pairs are joined by ";;".
  EXPECT_EQ(QtNameFilter("Adobe PDF file (*.pdf)|*.pdf"), "Adobe PDF file (*.pdf)");
  EXPECT_EQ(QtNameFilter("Pictures|*.png;*.jpg|All|*"), "Pictures (*.png *.jpg);;All (*)");
}

TEST(ExportFile, SaveDialogSetsTheFileNameOrCancels) {
  SampleFilter filter;
  filter.FileName = "first.pdf";
  filter.DefaultPath = "/srv/out";
  filter.OverwritePrompt = true;
  // Left empty, it stands for a cancelled dialog. The runner captures it by reference, so setting
  // it later changes the next answer.
  std::optional<QString> answer;
  TrpSaveDialogRequest seen;
  // The comma operator stores the request in seen before the answer is returned.
  SetSaveDialogRunner([&](QWidget*, const TrpSaveDialogRequest& r) { return seen = r, answer; });
  // Result 2 means cancelled and leaves FileName alone; result 1 means accepted and replaces it.
  EXPECT_EQ(RunExportSaveDialog(filter, nullptr), 2);
  EXPECT_EQ(filter.FileName, "first.pdf");
  EXPECT_EQ(seen.proposedName, "first.pdf");
  EXPECT_EQ(seen.startFolder, "/srv/out");
  EXPECT_EQ(seen.nameFilter, "Adobe PDF file (*.pdf)");
  EXPECT_EQ(seen.defaultSuffix, "pdf");
  EXPECT_TRUE(seen.overwritePrompt);
  answer = "/srv/out/second.pdf";
  EXPECT_EQ(RunExportSaveDialog(filter, nullptr), 1);
  EXPECT_EQ(filter.FileName, "/srv/out/second.pdf");
  // The runner refers to local variables and must be gone before they are. The next test also
  // needs the real dialog.
  SetSaveDialogRunner(nullptr);
}

// The real file dialog: starts in DefaultPath with the proposed name and gives back the choice.
TEST(ExportFile, FileDialogStartsInTheDefaultPath) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  SampleFilter filter;
  filter.DefaultPath = dir.path();
  QString shownFolder, shownName;
  // RunExportSaveDialog blocks until the dialog closes, so the steps are queued first and run
  // inside the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shownFolder = dialog->directory().absolutePath();
    shownName = QFileInfo(dialog->selectedFiles().value(0)).fileName();
    dialog->selectFile(dir.filePath("chosen"));
    // accept is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  EXPECT_EQ(RunExportSaveDialog(filter, nullptr), 1);
  EXPECT_EQ(shownFolder, QDir(dir.path()).absolutePath());
  // Neither the filter nor a report has a name here, so the proposal is the bare extension.
  EXPECT_EQ(shownName, ".pdf");
  EXPECT_EQ(filter.FileName, dir.filePath("chosen.pdf"));  // the default extension is added
}

}  // namespace
}  // namespace talaba
