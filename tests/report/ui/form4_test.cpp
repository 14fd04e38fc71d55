// The report window: the settings it stores on its three filters, and "Xisobot" filling its
// preview from the data source through the report's timer.

#include "report/ui/form4.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "core/published.h"
#include "export/excel/xls_export.h"
#include "export/pdf/pdf_export.h"
#include "export/rtf/rtf_export.h"
#include "report/ui/preview.h"
#include "support/external_tools.h"

namespace talaba {
namespace {

// The students as the main window's data set hands them to the report.
class Students : public TrpDataSource {
 public:
  // Holds `count` rows, numbered by row_ from 0 to count_ - 1; row_ == count_ means past the end.
  // With a count of 0, Eof is true from the start.
  explicit Students(int count) : count_(count) {}
  QStringList FieldNames() const override { return {"ID", "Familiya/Ism", "Kurs", "Fakultet", "Sana"}; }
  void First() override { row_ = 0; }
  // The clamp keeps row_ from passing count_, so extra calls at the end leave Eof true.
  void Next() override { row_ = std::min(row_ + 1, count_); }
  bool Eof() const override { return row_ >= count_; }
  QVariant FieldValue(const QString& field) const override {
    // Values count from 1 while row_ counts from 0, so the last of 100 rows (row_ 99) has ID 100.
    if (field == "ID") return row_ + 1;
    // Cycles through 1 to 4: row_ 3 gives 4 and row_ 4 gives 1 again.
    if (field == "Kurs") return 1 + row_ % 4;
    // Other fields get their own name plus the row number, which makes a row easy to search for:
    // row_ 99 gives "Familiya/Ism 100", the text the tests below use as proof that the last row
    // arrived.
    return QStringLiteral("%1 %2").arg(field).arg(row_ + 1);
  }
  int RecordCount() const override { return count_; }

 private:
  int count_;
  int row_ = 0;
};

TEST(Form4, StoresTheFilterSettingsOfTheReportWindow) {
  // No rows are needed, since this test never runs the report.
  Students students(0);
  TForm4 form(&students);
  EXPECT_EQ(form.size(), QSize(979, 563));
  EXPECT_EQ(form.Preview()->objectName(), "rpPreview1");
  EXPECT_TRUE(form.Report().HasPreview);
  struct Setting {
    // A plain QObject pointer lets three different filter classes share one table; GetPublished
    // then reads each property by name, as text.
    QObject* filter;
    const char* name;
    const char* value;
  } settings[] = {
      {&form.PDFExport(), "Author", "Talaba"},
      {&form.PDFExport(), "Subject", "Talaba PDF export"},
      {&form.PDFExport(), "Quality", "95"},
      {&form.PDFExport(), "ProtectionFlags", "ePrint,eModify,eCopy,eAnnot"},
      {&form.PDFExport(), "ShowDialog", "True"},
      {&form.RTFExport(), "PictureType", "gpPNG"},
      {&form.RTFExport(), "Creator", "Talaba"},
      {&form.RTFExport(), "HeaderFooterMode", "hfText"},
      {&form.XLSExport(), "EmptyLines", "True"},
      {&form.XLSExport(), "FastExport", "True"},
      {&form.XLSExport(), "Background", "True"},
  };
  for (const Setting& s : settings)
    EXPECT_EQ(GetPublished(*s.filter, s.name), s.value) << s.filter->objectName().toStdString() << "." << s.name;
}

TEST(Form4, ShowReportFillsThePreviewOnTheTimer) {
  Students students(100);
  TForm4 form(&students);
  form.show();
  form.ShowReport();
  EXPECT_EQ(form.Preview()->PageCount(), 0);  // nothing yet: the timer prepares
  // qWaitFor runs the event loop, which the report's timer needs in order to fire; 5000 ms is the
  // upper limit, not a fixed delay.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.Preview()->PageCount() == 3; }, 5000));
  EXPECT_TRUE(form.Preview()->Find("Familiya/Ism 100"));
  // Pages count from 0, so 2 is the last of the three.
  EXPECT_EQ(form.Preview()->FoundPage(), 2);
  form.ShowReport();  // a new run empties what was shown at once
  EXPECT_EQ(form.Preview()->PageCount(), 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.Preview()->PageCount() == 3; }, 5000));
}

// "Pdf", "Word" and "Excell" export the pages the last "Xisobot" prepared, with the window's
// filters; before any "Xisobot" they export a document without pages.
TEST(Form4, ExportsRunOverThePagesTheReportPrepared) {
  QTemporaryDir dir;
  Students students(100);
  TForm4 form(&students);
  struct Export {
    TrpCustomExportFilter* filter;
    QString file;
  } exports[] = {{&form.PDFExport(), dir.filePath("s.pdf")},
                 {&form.RTFExport(), dir.filePath("s.rtf")},
                 {&form.XLSExport(), dir.filePath("s.xlsx")}};
  // The window stores ShowDialog as True on the PDF filter, and a dialog would wait for a user, so
  // dialogs and progress are switched off and the target files are set directly.
  for (const Export& e : exports) {
    e.filter->ShowDialog = false;
    e.filter->ShowProgress = false;
    e.filter->FileName = e.file;
  }
  // Runs before any ShowReport, so there are no prepared pages yet; the export must still succeed
  // and leave a PDF that qpdf can open.
  ASSERT_TRUE(form.ExportPages(form.PDFExport()));
  const test::ToolResult empty = test::RunTool("qpdf", {"--show-npages", exports[0].file});
  EXPECT_EQ(empty.out.trimmed(), "0") << empty.err.toStdString();

  form.ShowReport();
  // An assertion rather than an expectation, because every check below relies on the three pages
  // being ready.
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.Preview()->PageCount() == 3; }, 5000));
  // The PDF goes to the same path as the empty one above, so the page count of 3 read next also
  // shows that the file was replaced.
  for (const Export& e : exports) ASSERT_TRUE(form.ExportPages(*e.filter)) << e.file.toStdString();
  const test::ToolResult info = test::RunTool("pdfinfo", {exports[0].file});
  EXPECT_TRUE(info.out.contains(QRegularExpression("Pages:\\s+3\\b"))) << info.out.toStdString();
  EXPECT_TRUE(test::RunTool("pdftotext", {exports[0].file, "-"}).out.contains("Familiya/Ism 100"));
  QFile rtf(exports[1].file);
  ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
  EXPECT_EQ(rtf.readAll().count("\\pard\\sect\r\n"), 2);  // three pages, two section breaks
  // Unlike the RTF section breaks, which only separate pages, the sheet has one row break for each
  // page, hence 3. The cell must equal the last row's text exactly, not merely contain it.
  const test::ToolResult sheet = test::RunPython(
      "import sys, openpyxl\n"
      "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
      "print(len(ws.row_breaks.brk), any(c.value == 'Familiya/Ism 100' for r in ws.iter_rows() for c in r))",
      {exports[2].file});
  EXPECT_EQ(sheet.out.trimmed(), "3 True") << sheet.err.toStdString();
}

}  // namespace
}  // namespace talaba
