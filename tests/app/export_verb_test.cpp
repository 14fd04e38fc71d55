// talaba export and talaba print as a user runs them: the built executable over a seeded SQLite
// database or a prepared report file, read back with poppler; usage errors and failures with
// their exit status.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/cli_report.h"
#include "support/external_tools.h"

namespace talaba {
namespace {

using test::RunTalaba;
using test::RunTool;

int PdfPages(const QString& pdf) {
  const QRegularExpressionMatch m =
      QRegularExpression("Pages:\\s+(\\d+)").match(RunTool("pdfinfo", {pdf}).out);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

class ExportVerb : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    db = dir.filePath("talaba.db");
    test::SeedStudents(db, 100);  // three pages: 44, 46 and 10 students
  }
  QTemporaryDir dir;
  QString db;
};

TEST_F(ExportVerb, WritesThePagesOfTheRangeWithTheSettingsGiven) {
  const QString pdf = dir.filePath("out.pdf");
  const auto r = RunTalaba({"export", "pdf", "--db", db, "--output", pdf, "--pages", "2-", "--set",
                            "Title=Talabalar", "--set", "Compressed=False"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(PdfPages(pdf), 2);
  EXPECT_TRUE(RunTool("pdfinfo", {pdf}).out.contains("Talabalar"));
  const QString text = RunTool("pdftotext", {pdf, "-"}).out;
  EXPECT_FALSE(text.contains("Familiya/Ism"));  // the column header is on page 1 only
  EXPECT_TRUE(text.contains("100"));            // the last student's ID on page 3
}

TEST_F(ExportVerb, ExportsAPreparedReportFile) {
  const QString tpr = dir.filePath("students.tpr");
  {
    TVerbReport source;
    source.Prepare(db, QString());
    source.Report.SavePreparedReport(tpr);
  }
  const QString pdf = dir.filePath("prepared.pdf");
  const auto r = RunTalaba({"export", "PDF", "--prepared", tpr, "--output", pdf});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(PdfPages(pdf), 3);
  EXPECT_TRUE(RunTool("pdftotext", {pdf, "-"}).out.contains("Xisobot"));
}

TEST_F(ExportVerb, UsageErrorsAndFailures) {
  const QString out = dir.filePath("x.pdf");
  struct Case {
    QStringList args;
    int exitCode;
    const char* message;  // part of stderr
  } cases[] = {
      {{"export"}, 2, "export needs one FORMAT"},
      {{"export", "odt", "--db", db, "--output", out}, 2, "unknown export format 'odt'"},
      {{"export", "pdf", "--db", db}, 2, "--output"},
      {{"export", "pdf", "--db", db, "--prepared", "a.tpr", "--output", out}, 2, "exclude each other"},
      {{"export", "pdf", "--db", db, "--output", out, "--set", "Quality"}, 2, "Name=Value"},
      {{"export", "pdf", "--db", db, "--output", out, "--set", "NoSuch=1"}, 2, "NoSuch"},
      {{"export", "pdf", "--db", db, "--output", out, "--pages", "1,,3"}, 1,
       "error: '' is not a valid integer value"},
      {{"export", "pdf", "--prepared", dir.filePath("missing.tpr"), "--output", out}, 1, "missing.tpr"},
      {{"export", "pdf", "--db", db, "--output", dir.filePath("no/such/folder/x.pdf")}, 1, "error: "},
      {{"print", "--db", db, "--printer", "NoSuchPrinter-Talaba"}, 1, "error: "},
  };
  for (const Case& c : cases) {
    const auto r = RunTalaba(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.message)) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(out));
}

}  // namespace
}  // namespace talaba
