// The real reports through the real export loop: the student template over a SQLite table and
// the showcase template, written as PDF and read back by qpdf, poppler-utils, mupdf and pypdf;
// and the showcase page rendered from the PDF against the same page painted by the painter.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include "export/export_loop.h"
#include "pdf_test_util.h"
#include "report/engine.h"
#include "report/paint.h"
#include "report/sqlite_source.h"
#include "report/template_reader.h"

namespace talaba {
namespace {

using namespace pdftest;

// Fills a TrpReport through Prepare, writes it with ExportPages and a TrpPDFExport, then judges
// the file by the exit codes and output of outside programs. Templates are looked up under
// TALABA_SOURCE_DIR, so that variable has to point at the source tree. A data source handed to
// Prepare stays owned by the test and has to live through the run. The last test also paints the
// prepared page straight into an image and compares the two pictures.
QString Template(const char* name) {
  return qEnvironmentVariable("TALABA_SOURCE_DIR") + QStringLiteral("/templates/") + QLatin1String(name);
}

// Prepares a template into the report, as "Xisobot" does.
void Prepare(TrpReport& report, const QString& file, QHash<QString, TrpDataSource*> sources = {}) {
  std::shared_ptr<const TrpTemplate> tpl = LoadTemplate(file);
  report.Name = tpl->Settings.Name;
  report.OutlineVisible = tpl->Settings.PreviewOptions.OutlineVisible;
  auto pages = std::make_unique<TrpCompactPages>();
  // The engine fills the pages through a reference first; only then does ownership move to the
  // report, which leaves this pointer null.
  TrpEngine(tpl, std::move(sources)).Run(*pages);
  report.SetPreparedPages(std::move(pages));
}

// Index 2 is the right-to-left name. The text search below singles it out with i % 6 == 2, so the
// order and the count of six are tied to that test.
const char* const kStudents[] = {"Oʻrinboyeva Gʻuncha", "Иванов Сергей Петрович", "אברהם כהן",
                                 "Toʻxtayev Bekzod",    "Ўринбоев Ғайрат",        "Abdullayev Jasur"};

TEST(PdfReports, StudentReportOverSeveralPages) {
  testing::StudentDb db;
  // The row number makes each name unique although the six repeat: row 7 takes index 1 and ends in
  // 7.
  for (int i = 0; i < 100; ++i) db.Add(1, QString::fromUtf8(kStudents[i % 6]) + QStringLiteral(" %1").arg(i));
  testing::SqlSource source(db.Db());
  TrpReport report;
  Prepare(report, Template("students.xml"), {{QStringLiteral("rpDBDataset1"), &source}});
  ASSERT_GE(report.PreparedPages().PageCount(), 3);
  QTemporaryDir dir;
  for (bool compressed : {true, false}) {
    const QString file = dir.filePath(compressed ? "students.pdf" : "students_plain.pdf");
    TrpPDFExport filter;
    filter.ShowDialog = false;
    filter.Compressed = compressed;
    filter.FileName = file;
    ASSERT_TRUE(ExportPages(report, filter));
    const ToolResult check = RunTool("qpdf", {"--check", file});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    EXPECT_FALSE(check.err.contains("WARNING")) << check.err.toStdString();
    const QString info = RunTool("pdfinfo", {file}).out;
    // The newline in the pattern ends the number, so an expected 3 does not match a count of 30.
    EXPECT_TRUE(
        info.contains(QRegularExpression(QString("Pages: +%1\\n").arg(report.PreparedPages().PageCount()))))
        << info.toStdString();
    // This is 794 by 1123 pixels at 96 per inch, in points: 794 * 0.75 = 595.5 and 1123 * 0.75 =
    // 842.25.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size: +595.5 x 842.25 pts"))) << info.toStdString();
    const QString text = RunTool("pdftotext", {file, "-"}).out;
    // The search resumes after the previous hit, so the names have to come out in row order. A
    // miss leaves the position alone, and later names can still be found.
    qsizetype at = 0;
    for (int i = 0; i < 100; ++i) {
      // Right-to-left names come out in the reader's own order; their number finds them.
      const QString name = i % 6 == 2 ? QStringLiteral("%1").arg(i)
                                      : QString::fromUtf8(kStudents[i % 6]) + QStringLiteral(" %1").arg(i);
      const qsizetype found = text.indexOf(name, at);
      EXPECT_GE(found, 0) << i << " " << name.toStdString();
      if (found >= 0) at = found + 1;
    }
    // Those rows were matched by number alone, so the letters need a check of their own.
    EXPECT_TRUE(text.contains(QString::fromUtf8("אברהם"))) << "the Hebrew names are found";
    EXPECT_EQ(MutoolComplaints(file, dir.filePath("s%d.png")).toStdString(), "");
  }
}

TEST(PdfReports, EmptyStudentTable) {
  testing::StudentDb db;
  testing::SqlSource source(db.Db());
  TrpReport report;
  Prepare(report, Template("students.xml"), {{QStringLiteral("rpDBDataset1"), &source}});
  QTemporaryDir dir;
  TrpPDFExport filter;
  filter.ShowDialog = false;
  filter.FileName = dir.filePath("empty.pdf");
  ASSERT_TRUE(ExportPages(report, filter));
  EXPECT_EQ(RunTool("qpdf", {"--check", filter.FileName}).exitCode, 0);
  // A table without rows still has to give one page, and the newline keeps 10 or 12 from passing
  // for 1.
  EXPECT_TRUE(RunTool("pdfinfo", {filter.FileName}).out.contains(QRegularExpression("Pages: +1\\n")));
  EXPECT_EQ(MutoolComplaints(filter.FileName, dir.filePath("e.png")).toStdString(), "");
}

TEST(PdfReports, ShowcaseWithOutlineAndLinks) {
  TrpReport report;
  Prepare(report, Template("showcase.xml"));
  QTemporaryDir dir;
  const QString file = dir.filePath("showcase.pdf");
  const struct {
    bool embedded, subset;
    const char* password;
  } cases[] = {{false, true, ""}, {true, false, ""}, {true, true, "talaba"}};
  for (const auto& c : cases) {
    TrpPDFExport filter;
    filter.ShowDialog = false;
    filter.FileName = file;
    filter.Outline = true;
    filter.EmbeddedFonts = c.embedded;
    filter.SubsetFonts = c.subset;
    filter.UserPassword = QString::fromUtf8(c.password);
    ASSERT_TRUE(ExportPages(report, filter));
    const QStringList pw = *c.password ? QStringList{"--password=talaba"} : QStringList{};
    const ToolResult check = RunTool("qpdf", QStringList{"--check"} + pw + QStringList{file});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    EXPECT_FALSE(check.err.contains("WARNING")) << check.err.toStdString();
    // mutool is run without a password, so it gets just the two unencrypted cases.
    if (!*c.password) {
      // The Arabic line's face is its own family, so it is embedded only on request; a reader then
      // says that it has to trust its own copy of the face for the glyph numbers.
      EXPECT_EQ(MutoolComplaints(file, dir.filePath("sc%d.png")).toStdString(),
                c.embedded ? "" : "warning: non-embedded font using identity encoding: DejaVu Sans");
    }
    // The script prints the outline with two spaces per level and page indexes counted from 0,
    // then one line for each annotation. Decryption comes first because titles and links cannot be
    // read before it.
    const ToolResult py = PyPdf(R"(
import sys, pypdf
r = pypdf.PdfReader(sys.argv[1])
if r.is_encrypted: r.decrypt('talaba')
def walk(items, depth):
    for it in items:
        if isinstance(it, list): walk(it, depth + 1)
        else: print('  ' * depth + it.title, r.get_destination_page_number(it))
walk(r.outline, 0)
for page in r.pages:
    for a in page.get('/Annots', []) or []:
        a = a.get_object()
        print('link', a.get('/A', {}).get('/URI', '') if '/A' in a else ('dest' if '/Dest' in a else 'none'))
print(len(r.pages))
)",
                                file);
    ASSERT_EQ(py.exitCode, 0) << py.err.toStdString();
    EXPECT_TRUE(py.out.contains("Showcase 0")) << py.out.toStdString();
    EXPECT_TRUE(py.out.contains("  Frame sides 0")) << py.out.toStdString();
    // Parentheses delimit strings in PDF, so this address also tests that they are written in a
    // form readers understand.
    EXPECT_TRUE(py.out.contains("link https://www.example.org/talaba?report=(showcase)"))
        << py.out.toStdString();
    EXPECT_GE(py.out.count("link dest"), 3) << py.out.toStdString();
  }
}

TEST(PdfReports, ShowcasePageLandsWhereThePainterPaintsIt) {
  TrpReport report;
  Prepare(report, Template("showcase.xml"));
  QTemporaryDir dir;
  const QString file = dir.filePath("showcase.pdf");
  TrpPDFExport filter;
  filter.ShowDialog = false;
  filter.FileName = file;
  filter.PageNumbers = QStringLiteral("1");
  ASSERT_TRUE(ExportPages(report, filter));
  // At 96 dots per inch a rendered pixel matches a page unit: 595.5 / 72 * 96 = 794. With
  // -singlefile the output is pdf.png, with no page number in its name.
  ASSERT_EQ(RunTool("pdftoppm", {"-r", "96", "-png", "-singlefile", file, dir.filePath("pdf")}).exitCode, 0);
  const QImage fromPdf(dir.filePath("pdf.png"));

  std::unique_ptr<TrpReportPage> page = report.PreparedPages().PageAt(0);
  // Margins are in millimetres, and one is 96 / 25.4 = 3.77953 pixels, so a margin of 10 would
  // become 37.8.
  page->Left = page->LeftMargin * 3.77953;
  page->Top = page->TopMargin * 3.77953;
  QImage painted(static_cast<int>(page->Width), static_cast<int>(page->Height), QImage::Format_RGB32);
  painted.fill(Qt::white);
  {
    QPainter painter(&painted);
    for (const auto& band : page->Objects())
      for (const auto& object : band->Objects()) {
        auto* view = dynamic_cast<TrpView*>(object.get());
        if (!view) continue;
        if (auto* memo = dynamic_cast<TrpCustomMemoView*>(view)) {
          // The export loop resolves the total pages before the writer sees a text.
          for (QString& line : memo->Memo)
            line.replace("[TOTALPAGES#]", QString::number(report.PreparedPages().PageCount()));
        }
        DrawOnCanvas(*view, painter, 1, 1, 0, 0);
      }
  }
  // Mismatch compares just the area both images share, so a difference in size has to be caught
  // here.
  ASSERT_EQ(fromPdf.size(), painted.size());
  if (!qEnvironmentVariableIsEmpty("TALABA_TEST_OUTPUT")) {
    fromPdf.save(qEnvironmentVariable("TALABA_TEST_OUTPUT") + "/showcase_pdf.png");
    painted.save(qEnvironmentVariable("TALABA_TEST_OUTPUT") + "/showcase_painted.png");
  }
  // The second value is a control: moving one picture by a whole 4-pixel block must make the match
  // clearly worse, or the measure could not detect misplaced output. A first value of 0.05 passes
  // only if the second exceeds 0.10. Two blank pages fail, since without ink the result is 1.
  const double same = Mismatch(fromPdf, painted, 0), shifted = Mismatch(fromPdf, painted, 4);
  std::printf("showcase mismatch %.4f, shifted by 4 pixels %.4f\n", same, shifted);
  EXPECT_LT(same, 0.06);
  EXPECT_GT(shifted, 2 * same);
}

}  // namespace
}  // namespace talaba
