// Whole RTF documents written by `talaba export rtf`, read by word processors we did not write:
// LibreOffice (to text and to PDF) and unrtf.

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/external_tools.h"

namespace talaba {
namespace {

using namespace talaba::test;

// The exit code is checked with EXPECT, so a failed export is recorded but the path is still
// returned; the caller's own assertions then stop the test.
QString Export(const QTemporaryDir& dir, const QStringList& source, const QString& name) {
  const QString output = dir.filePath(name);
  const ToolResult r = RunTalaba(QStringList{"export", "rtf"} + source + QStringList{"--output", output});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  return output;
}

QString ReadText(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return QString::fromUtf8(f.readAll());
}

// The names of the students in table order, as the database holds them.
QStringList NamesOf(const QString& db) {
  const ToolResult r = RunTool("sqlite3", {db, "select \"Familiya/Ism\" from Talaba order by ID"});
  // The output ends with a line break, and skipping empty parts drops the empty piece after it.
  return r.out.split('\n', Qt::SkipEmptyParts);
}

// Gives -1 when pdfinfo reports no page count, for instance because the PDF is missing. That can't
// be mistaken for a real number of pages.
int PdfPages(const QString& pdf) {
  const ToolResult info = RunTool("pdfinfo", {pdf});
  const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(info.out);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

TEST(RtfReaders, StudentReportReadsBackPageForPageWithEveryName) {
  QTemporaryDir dir;
  const QString db = dir.filePath("students.db");
  SeedStudents(db, 100);
  const QString rtf = Export(dir, {"--db", db}, "students.rtf");

  QString log;
  const QString text = ConvertWithOffice(rtf, "txt:Text (encoded):UTF8", "txt", &log);
  ASSERT_FALSE(text.isEmpty()) << log.toStdString();
  const QString content = ReadText(text);
  // The search starts at the column caption, so text above the table can't match a name.
  qsizetype at = content.indexOf("Familiya/Ism");
  ASSERT_GE(at, 0);
  for (const QString& name : NamesOf(db)) {
    // Each search begins at the previous hit and must land beyond it. A missing name gives -1 and
    // fails the same check, so one comparison covers both presence and order.
    const qsizetype next = content.indexOf(name, at);
    ASSERT_GT(next, at) << name.toStdString() << " missing or out of order";
    at = next;
  }

  // 100 students make three report pages; exact row heights keep them three in the reader.
  const QString pdf = ConvertWithOffice(rtf, "pdf", "pdf", &log);
  ASSERT_FALSE(pdf.isEmpty()) << log.toStdString();
  EXPECT_EQ(PdfPages(pdf), 3);

  // Only the exit code counts here: unrtf has to get through the whole document, while the wording
  // is checked through LibreOffice.
  const ToolResult unrtf = RunTool("unrtf", {"--text", rtf});
  EXPECT_EQ(unrtf.exitCode, 0) << unrtf.err.toStdString();
}

TEST(RtfReaders, CharactersOutsideLatin1ComeBackUnchanged) {
  QTemporaryDir dir;
  const QString db = dir.filePath("scripts.db");
  SeedStudents(db, 1);
  const QStringList names = {QString::fromUtf8("Oʻrinboyeva Gʻulchehra"), QString::fromUtf8("Иванов Пётр"),
                             QString::fromUtf8("محمد علي"), QString::fromUtf8("ﬁligran ﬀ"),
                             QString::fromUtf8("Matematik 𝐀𝐁 belgi")};
  for (const QString& n : names) {
    // None of these names contains an ASCII apostrophe, so they can stand between the SQL quotes
    // as they are.
    const ToolResult r = RunTool(
        "sqlite3", {db, QString("insert into Talaba(\"Familiya/Ism\", Kurs, Fakultet) values('%1', 2, 'Tarix')").arg(n)});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  }
  const QString rtf = Export(dir, {"--db", db}, "scripts.rtf");
  QString log;
  const QString text = ConvertWithOffice(rtf, "txt:Text (encoded):UTF8", "txt", &log);
  ASSERT_FALSE(text.isEmpty()) << log.toStdString();
  const QString content = ReadText(text);
  for (const QString& n : names) EXPECT_TRUE(content.contains(n)) << n.toStdString();
}

// The words are looked for in the RTF itself first, then the converted PDF shows that a picture
// was really decoded by the reader.
TEST(RtfReaders, ShowcaseKeepsItsFramesPicturesAndMergedCells) {
  QTemporaryDir dir;
  const QString rtf =
      Export(dir, {"--template", SourceDir() + "/templates/showcase.xml"}, "showcase.rtf");
  QFile f(rtf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.contains("\\pngblip"));
  EXPECT_TRUE(bytes.contains("\\clbrdrt"));
  EXPECT_TRUE(bytes.contains("\\clvmgf"));

  QString log;
  const QString pdf = ConvertWithOffice(rtf, "pdf", "pdf", &log);
  ASSERT_FALSE(pdf.isEmpty()) << log.toStdString();
  const ToolResult images = RunTool("pdfimages", {"-list", pdf});
  // The listing of pdfimages opens with two heading lines, so a third line break means at least
  // one picture.
  EXPECT_GT(images.out.count('\n'), 2) << "no pictures in the converted document";
}

}  // namespace
}  // namespace talaba
