// Whole documents checked by programs we did not write: a student list over several pages in
// every file form (compressed or not, fonts not embedded, whole or subset, encrypted), and an
// empty table. qpdf checks the structure, pdfinfo the pages, pdffonts the fonts, pdftotext
// finds every name in order, mutool draws every page without a complaint.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "pdf_test_util.h"

namespace talaba {
namespace {

using namespace pdftest;

// Mixes Latin names, many with the letter ʻ (U+02BB), and Cyrillic ones. StudentPages and
// ExpectedName both index it with a literal 15, so a change in length must be made there too.
const char* const kNames[] = {
    "Abdullayev Jasur",  "Oʻrinboyeva Gʻuncha", "Gʻofurov Oʻtkir",  "Иванов Сергей", "Ўринбоев Ғайрат",
    "Karimova Shahnoza", "Toʻxtayev Bekzod",    "Qodirov Sardor",   "Петрова Анна",  "Yoʻldosheva Nilufar",
    "Xoʻjayev Gʻayrat",  "Raximov Doniyor",     "Sobirova Dilnoza", "Шарипов Ўткир", "Nazarov Ulugʻbek",
};
const char* const kRtlName = "אברהם כהן";

// A student list as the report lays it out: a title, a column header, framed rows, a footer
// with the page number; rows per page as given.
std::unique_ptr<TrpPageList> StudentPages(int rows, int perPage) {
  auto pages = std::make_unique<TrpPageList>();
  // Rounds up, and gives at least one page: 70 rows at 30 per page make 99 / 30 = 3 pages, while 0
  // rows make 29 / 30 = 0, raised to 1. perPage must be above zero.
  const int count = std::max(1, (rows + perPage - 1) / perPage);
  // Runs on across the pages, so numbering and names continue where the page before stopped.
  int row = 0;
  for (int p = 0; p < count; ++p) {
    auto page = std::make_unique<TrpReportPage>();
    auto* title = page->Add(std::make_unique<TrpReportTitle>());
    AddMemo(*title, 0, 0, 718, 30, QString::fromUtf8("Talabalar roʻyxati"), "Arial", 16)->Font.Style = fsBold;
    auto* header = page->Add(std::make_unique<TrpColumnHeader>());
    header->Top = 40;
    const char* captions[] = {"№", "Familiya/Ism", "Kurs", "Fakultet"};
    // Each left is the sum of the widths before it, and the widths add up to 718, the width of the
    // title. Change both arrays together.
    const double lefts[] = {0, 40, 400, 460}, widths[] = {40, 360, 60, 258};
    for (int c = 0; c < 4; ++c) {
      TrpMemoView* m = AddMemo(*header, lefts[c], 0, widths[c], 22, QString::fromUtf8(captions[c]));
      m->Frame.Typ = ftAll;
      m->Color = RGBColor(220, 220, 220);
      m->Font.Style = fsBold;
    }
    auto* data = page->Add(std::make_unique<TrpMasterData>());
    // Directly under the header: 40 + 22.
    data->Top = 62;
    // Stops at a full page or at the last row; with 70 rows the third page gets only 10.
    for (int r = 0; r < perPage && row < rows; ++r, ++row) {
      // Rows 6, 13, 20 and so on get the Hebrew name. The row number added to each name makes
      // repeats of the 15 names differ.
      const QString name = row % 7 == 6 ? QString::fromUtf8(kRtlName) + QString::number(row)
                                        : QString::fromUtf8(kNames[row % 15]) + QString::number(row);
      const QString cells[] = {QString::number(row + 1), name, QString::number(row % 4 + 1),
                               QString::fromUtf8("Fizika-matematika")};
      for (int c = 0; c < 4; ++c) {
        TrpMemoView* m = AddMemo(*data, lefts[c], r * 20, widths[c], 20, cells[c]);
        m->Frame.Typ = ftAll;
        if (c == 1 && row % 7 == 6) m->RTLReading = true;
      }
    }
    auto* footer = page->Add(std::make_unique<TrpPageFooter>());
    // A fixed place, not one that follows the rows: with 20 per row from 62, a page has room for
    // 46 rows before they reach the footer.
    footer->Top = 1000;
    AddMemo(*footer, 600, 0, 118, 20, QStringLiteral("Page %1").arg(p + 1))->HAlign = TrpHAlign::haRight;
    pages->Append(std::move(page));
  }
  return pages;
}

// Must choose names by the same rule as StudentPages. For Hebrew rows the number is left out, so
// the check does not depend on which side of the right-to-left name the digits are extracted.
QString ExpectedName(int row) {
  return row % 7 == 6 ? QString::fromUtf8(kRtlName)
                      : QString::fromUtf8(kNames[row % 15]) + QString::number(row);
}

// Exports one page list once per case, each time with a new filter, so no setting carries over
// from one case to the next.
TEST(PdfReaders, StudentListInEveryFileForm) {
  QTemporaryDir dir;
  const int rows = 70;
  auto pages = StudentPages(rows, 30);
  ASSERT_EQ(pages->PageCount(), 3);
  const struct {
    const char* label;
    bool compressed, embedded, subset;
    const char* user;
    const char* owner;
  } cases[] = {
      {"defaults", true, false, true, "", ""},
      {"plain streams, whole fonts", false, true, false, "", ""},
      {"subset fonts", true, true, true, "", ""},
      {"encrypted", true, false, true, "talaba", ""},
      {"owner only, plain", false, false, false, "", "dekan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Turns the label into a file name without spaces or commas, such as
    // plain_streams_whole_fonts.pdf, so labels must stay distinct.
    const QString file = dir.filePath(QString("%1.pdf").arg(c.label).replace(' ', '_').replace(',', ""));
    TrpPDFExport filter;
    filter.Compressed = c.compressed;
    filter.EmbeddedFonts = c.embedded;
    filter.SubsetFonts = c.subset;
    filter.UserPassword = QString::fromUtf8(c.user);
    filter.OwnerPassword = QString::fromUtf8(c.owner);
    ExportPages(filter, *pages, file);
    // qpdf and the poppler tools take the password in different forms. With only an owner password
    // the file opens without one, so both lists stay empty.
    const QStringList pw = *c.user ? QStringList{"--password=" + QString::fromUtf8(c.user)} : QStringList{};
    const QStringList upw = *c.user ? QStringList{"-upw", QString::fromUtf8(c.user)} : QStringList{};

    const ToolResult check = RunTool("qpdf", QStringList{"--check"} + pw + QStringList{file});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    EXPECT_FALSE(check.err.contains("WARNING") || check.out.contains("WARNING")) << check.err.toStdString();

    const QString info = RunTool("pdfinfo", upw + QStringList{file}).out;
    EXPECT_TRUE(info.contains(QRegularExpression("Pages: +3\\n"))) << info.toStdString();
    // These are 794 by 1123 pixels at 96 dpi, times 0.75 points per pixel.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size: +595.5 x 842.25 pts \\(A4\\)")))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QString::fromUtf8("Title:"))) << info.toStdString();

    // Arial is Liberation Sans here: embedded whatever the setting, as a subset when asked.
    const QString fonts = RunTool("pdffonts", upw + QStringList{file}).out;
    // After the encoding come the emb and sub columns; only sub follows the case.
    EXPECT_TRUE(fonts.contains(QRegularExpression(
        QString("Arial,Bold +CID TrueType +Identity-H +yes +%1").arg(c.subset ? "yes" : "no"))))
        << fonts.toStdString();
    // The word boundary accepts the name with or without a subset tag before it, and the space
    // after it keeps Arial,Bold from matching.
    EXPECT_TRUE(fonts.contains(QRegularExpression("\\bArial +CID TrueType"))) << fonts.toStdString();

    const QString text = RunTool("pdftotext", upw + QStringList{file, "-"}).out;
    // Each search starts at the last match, so a name that appears only earlier in the text fails:
    // this is what checks the order. After a miss the position stays, and later rows are still
    // checked.
    qsizetype at = 0;
    for (int row = 0; row < rows; ++row) {
      const qsizetype found = text.indexOf(ExpectedName(row), at);
      EXPECT_GE(found, 0) << "row " << row << ": " << ExpectedName(row).toStdString();
      if (found >= 0) at = found;
    }
    EXPECT_TRUE(text.contains(QString::fromUtf8("Talabalar roʻyxati")));
    EXPECT_TRUE(text.contains("Page 3"));

    // mutool is given no password here, so a file with a user password is not drawn and its result
    // stays empty.
    const QString drawn = c.user[0] ? QString() : MutoolComplaints(file, dir.filePath("page%d.png"));
    EXPECT_EQ(drawn.toStdString(), "");
  }
}

// No rows must still give one page with title, column header and footer, not a document without
// pages.
TEST(PdfReaders, EmptyTable) {
  QTemporaryDir dir;
  const QString file = dir.filePath("empty.pdf");
  auto pages = StudentPages(0, 30);
  TrpPDFExport filter;
  ExportPages(filter, *pages, file);
  const ToolResult check = RunTool("qpdf", {"--check", file});
  EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
  EXPECT_TRUE(RunTool("pdfinfo", {file}).out.contains(QRegularExpression("Pages: +1\\n")));
  const QString text = RunTool("pdftotext", {file, "-"}).out;
  EXPECT_TRUE(text.contains("Familiya/Ism")) << text.toStdString();
  EXPECT_EQ(MutoolComplaints(file, dir.filePath("p.png")).toStdString(), "");
}

}  // namespace
}  // namespace talaba
