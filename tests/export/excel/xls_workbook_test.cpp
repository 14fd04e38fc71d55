// Whole workbooks read by programs we did not write: a student list of many pages and a
// showcase of every object kind, through openpyxl and LibreOffice (CSV and PDF).

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QLocale>
#include <QProcess>

#include "export/excel/excel_wrapper.h"
#include "export/excel/xls_export.h"
#include "report_fixture.h"
#include "xlsx_reader.h"

namespace talaba {
namespace {

using testing::ConvertWithLibreOffice;
using testing::ReadWithOpenpyxl;
using testing::SmallReport;

// Shared by the builder and by the row arithmetic of the checks, which must agree on where each
// page starts.
constexpr int kRowsPerPage = 40;

// Builds the name for both the report and the expected values, so the two cannot drift apart.
QString StudentName(int i) { return QStringLiteral("Familiya%1 Ism%1").arg(i); }

// A student list as the student report lays it out: a title, a framed header row and one framed
// row per student (ID, name, course, faculty, date), 40 students to a page.
void BuildStudentList(SmallReport& r, int students) {
  // The widths add up to 620, the width of the title. That is why the title is expected to merge
  // exactly the columns A to E.
  const double widths[] = {60, 220, 50, 200, 90};
  const char* headers[] = {"ID", "Familiya/Ism", "Kurs", "Fakultet", "Sana"};
  // Each pass lays out one page, with first taking 1, 41, 81 and so on. For 300 students the last
  // page starts at 281 and holds 20 rows; for zero students no page is made.
  for (int first = 1; first <= students; first += kRowsPerPage) {
    r.AddPage();
    TrpMemoView* title = r.Text(0, 0, 620, 30, {"Talabalar ro'yxati"});
    title->Font.Style = fsBold;
    title->Font.SetSize(14);
    title->HAlign = TrpHAlign::haCenter;
    double x = 0;
    for (int c = 0; c < 5; ++c) {
      TrpMemoView* h = r.Text(x, 30, widths[c], 20, {headers[c]});
      h->Frame.Typ = ftAll;
      h->Color = clSilver;
      x += widths[c];
    }
    for (int i = first; i < first + kRowsPerPage && i <= students; ++i) {
      // The rows start under the title (30) and the header (20). Student 43 on the page that
      // starts at 41 gets 50 + 20 * 2 = 90.
      const double y = 50 + 20 * (i - first);
      const QString cells[] = {QString::number(i), StudentName(i), QString::number(1 + i % 4),
                               QStringLiteral("Fakultet %1").arg(i % 7), QStringLiteral("01.09.2024")};
      x = 0;
      for (int c = 0; c < 5; ++c) {
        TrpMemoView* m = r.Text(x, y, widths[c], 20, {cells[c]});
        m->Frame.Typ = ftAll;
        // Marks ID and course as numeric. The fast mode is expected to store such an ID as a
        // number cell, checked below as type "n".
        if (c == 0 || c == 2) m->DisplayFormat.Kind = TrpFormatKind::fkNumeric;
        x += widths[c];
      }
    }
  }
}

// Returns the page count that pdfinfo prints, or -1 when its output has no "Pages:" line, so a
// failed run cannot match an expected count.
int PdfPages(const QString& pdf) {
  for (const QString& line : test::RunTool(QStringLiteral("pdfinfo"), {pdf}).out.split(u'\n'))
    if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
  return -1;
}

class XlsWorkbook : public ::testing::Test {
 protected:
  // Fixes the default locale so that formatted values do not depend on the machine; TearDown
  // restores the system locale.
  void SetUp() override { QLocale::setDefault(QLocale::c()); }
  void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(XlsWorkbook, StudentListReadsBackInBothModes) {
  const int students = 300;  // 8 pages
  // Rounds up so that a partly filled last page counts: (300 + 39) / 40 = 8.
  const int pages = (students + kRowsPerPage - 1) / kRowsPerPage;
  for (bool fast : {true, false}) {
    SCOPED_TRACE(fast ? "fast" : "cell by cell");
    SmallReport r;
    BuildStudentList(r, students);
    TrpXLSExport f;
    f.FastExport = fast;
    r.Export(f, "students.xlsx");
    const QJsonObject wb = ReadWithOpenpyxl(f.FileName);
    const QJsonObject cells = wb["cells"].toObject();
    // Every page: title row, header row, the students, and the gap row before the next page.
    int row = 1;
    int found = 0;
    for (int p = 0; p < pages; ++p) {
      EXPECT_EQ(cells[QStringLiteral("A%1").arg(row)].toObject()["value"].toString(), "Talabalar ro'yxati");
      EXPECT_EQ(cells[QStringLiteral("B%1").arg(row + 1)].toObject()["value"].toString(), "Familiya/Ism");
      for (int i = p * kRowsPerPage + 1; i <= std::min(students, (p + 1) * kRowsPerPage); ++i) {
        // Two rows for title and header come first, then the student's place on the page. Student
        // 41 on page p = 1, where row is 44, is expected in row 46.
        const int at = row + 2 + (i - 1 - p * kRowsPerPage);
        const QJsonObject id = cells[QStringLiteral("A%1").arg(at)].toObject();
        if (fast) {
          EXPECT_EQ(id["type"].toString(), "n") << at;
          EXPECT_EQ(id["value"].toDouble(), i) << at;
        } else {
          // QJsonValue::toString gives an empty string for a number, so this passes only if the ID
          // reads back as text.
          EXPECT_EQ(id["value"].toString(), QString::number(i)) << at;
        }
        EXPECT_EQ(cells[QStringLiteral("B%1").arg(at)].toObject()["value"].toString(), StudentName(i)) << at;
        ++found;
      }
      // Moves to the title row of the next page: a full page takes 2 + 40 + 1 = 43 rows, so the
      // second page starts at row 44.
      row += 2 + std::min(kRowsPerPage, students - p * kRowsPerPage) + 1;
    }
    // Guards against the loops above passing because they visited too few rows.
    EXPECT_EQ(found, students);
    EXPECT_EQ(wb["breaks"].toArray().size(), pages);
    EXPECT_TRUE(wb["merges"].toArray().contains("A1:E1"));  // the title spans the columns
    // One merge per page, the title's; the framed cells must stay single.
    EXPECT_EQ(wb["merges"].toArray().size(), pages);
    EXPECT_EQ(cells["B2"].toObject()["fill"].toString(), "C0C0C0");
    // Row 5 holds the third student, and C is the course column. A full frame has to come back as
    // borders on all four sides.
    EXPECT_EQ(cells["C5"].toObject()["borders"].toString(), "LRTB");
    // Row 3 is the first student row, 20 pixels high. Cell by cell that gives 20 / 1.315, about
    // 15.21 points, while the fast mode gives 15.25; the small tolerance keeps the two apart.
    EXPECT_NEAR(wb["rows"].toObject()["3"].toDouble(), fast ? 15.25 : 20 / 1.315, 1e-6);

    if (!fast) continue;
    // LibreOffice reads the same workbook: the values as CSV, the page breaks as printed pages.
    const QString csv = ConvertWithLibreOffice(f.FileName, "csv");
    ASSERT_FALSE(csv.isEmpty());
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The leading line break ties the ID to the start of a row, so 1 does not match inside 11. The
    // ID stands without quotes because it is a number, while the name is quoted as text.
    for (int i = 1; i <= students; ++i)
      ASSERT_TRUE(text.contains(QStringLiteral("\n%1,\"%2\",").arg(i).arg(StudentName(i)))) << i;
    const QString pdf = ConvertWithLibreOffice(f.FileName, "pdf");
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(PdfPages(pdf), pages);
  }
}

TEST_F(XlsWorkbook, ShowcaseOfEveryObjectKind) {
  for (bool fast : {true, false}) {
    SCOPED_TRACE(fast ? "fast" : "cell by cell");
    SmallReport r;
    r.AddPage(TPrinterOrientation::poLandscape);
    TrpMemoView* t = r.Text(0, 0, 300, 40, {"Ko'rgazma", "ikkinchi qator"});
    t->Font.Name = "Times New Roman";
    t->Font.Style = fsItalic;
    t->Font.Color = clNavy;
    t->Color = clYellow;
    t->Frame.Typ = ftTop | ftBottom;
    TrpMemoView* rotated = r.Text(300, 0, 40, 120, {"90°"});
    rotated->Rotation = 90;
    r.Picture(0, 40, 120, 80);
    auto line = std::make_unique<TrpLineView>();
    // With a height of 0 the line is horizontal and is not expected among the images, unlike the
    // sloping line below.
    line->Left = 0, line->Top = 130, line->Width = 300, line->Height = 0;
    r.Add(std::move(line));
    auto slope = std::make_unique<TrpLineView>();
    slope->Left = 120, slope->Top = 40, slope->Width = 60, slope->Height = 60;
    r.Add(std::move(slope));
    // Shape is left at its default, and the check for a green cell at the end relies on that being
    // a rectangle.
    auto rect = std::make_unique<TrpShapeView>();
    rect->Left = 200, rect->Top = 140, rect->Width = 100, rect->Height = 40;
    rect->Color = clGreen;
    r.Add(std::move(rect));
    auto ellipse = std::make_unique<TrpShapeView>();
    ellipse->Shape = TrpShapeKind::skEllipse;
    ellipse->Left = 0, ellipse->Top = 140, ellipse->Width = 80, ellipse->Height = 40;
    ellipse->Color = clRed;
    r.Add(std::move(ellipse));
    auto check = std::make_unique<TrpCheckBoxView>();
    check->Left = 100, check->Top = 140, check->Width = 20, check->Height = 20;
    r.Add(std::move(check));
    TrpXLSExport f;
    f.FastExport = fast;
    r.Export(f, "showcase.xlsx");
    const QJsonObject wb = ReadWithOpenpyxl(f.FileName);
    EXPECT_EQ(wb["images"].toArray().size(), 4);  // picture, sloping line, ellipse, check box
    EXPECT_EQ(wb["orientation"].toString(), "landscape");
    const QJsonObject cells = wb["cells"].toObject();
    EXPECT_EQ(cells["A1"].toObject()["value"].toString(), "Ko'rgazma\nikkinchi qator");
    // Only italic was set, so the bold flag reads false and the italic flag true. The size of 10
    // was never set here and comes from the default font; navy reads back as 000080.
    EXPECT_EQ(cells["A1"].toObject()["font"].toArray(),
              QJsonArray({"Times New Roman", 10, false, true, QJsonValue(), "000080"}));
    EXPECT_EQ(cells["A1"].toObject()["fill"].toString(), "FFFF00");
    bool green = false;
    // Searches all cells by colour, so the test does not depend on the address at which the
    // rectangle lands.
    for (const QJsonValue& v : cells) green |= v.toObject()["fill"].toString() == "008000";
    EXPECT_TRUE(green);  // the filled rectangle is a cell
    const QString pdf = ConvertWithLibreOffice(f.FileName, "pdf");
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_GE(PdfPages(pdf), 1);
  }
}

}  // namespace
}  // namespace talaba
