// The document's structure byte by byte where it is fixed: the one-page and the empty document,
// the media box, the cross-reference table, frames, the outline numbering and the links.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "export/pdf/pdf_page.h"
#include "export/pdf/pdf_primitives.h"
#include "pdf_test_util.h"

namespace talaba {
namespace {

using namespace pdftest;

// Replaces the export's own date and ID with fixed marks of the same length, so the rest and
// every offset can be compared exactly.
QByteArray Normalise(QByteArray pdf, const std::string& id) {
  static const QRegularExpression date(QStringLiteral("D:\\d{14}"));
  // Latin-1 maps each byte to one character and back, so even compressed streams survive the round
  // trip with their length unchanged.
  QString text = QString::fromLatin1(pdf);
  text.replace(date, QStringLiteral("D:00000000000000"));
  // The ID stands twice in the trailer and both places are replaced. The search is case-sensitive,
  // so the ID must be written exactly as DocumentId gives it.
  text.replace(QString::fromStdString(id), QString(32, QLatin1Char('x')));
  return text.toLatin1();
}

// Object texts joined, with the cross-reference table and trailer computed from their lengths.
QByteArray Expected(const QList<QByteArray>& objects, const QList<int>& numbers, int root, int info) {
  QByteArray out = "%PDF-1.5\r\n";
  // Indexed by object number, with slot 0 left for the free entry that heads the table. The
  // numbers must therefore run from 1 without gaps, though they may come in any order.
  std::vector<long long> offsets(numbers.size() + 1);
  for (int i = 0; i < objects.size(); ++i) {
    // The offset is taken before the text is added, so it points at the object's header. In the
    // one-page document object 2 comes first, at 10, right after the header line; its 53 bytes put
    // object 3 at 63.
    offsets[numbers[i]] = out.size();
    out += objects[i];
  }
  const long long xref = out.size();
  // Every entry takes exactly 20 bytes, line end included, as the PDF format demands; readers find
  // an entry by multiplying its number.
  out += "xref\r\n0 " + QByteArray::number(int(offsets.size())) + "\r\n0000000000 65535 f\r\n";
  for (size_t n = 1; n < offsets.size(); ++n)
    out += QByteArray::number(offsets[n]).rightJustified(10, '0') + " 00000 n\r\n";
  out += "trailer\r\n<<\r\n/Size " + QByteArray::number(int(offsets.size())) + "\r\n/Root " +
         QByteArray::number(root) + " 0 R\r\n/Info " + QByteArray::number(info) + " 0 R\r\n/ID [<" +
         QByteArray(32, 'x') + "><" + QByteArray(32, 'x') + ">]\r\n>>\r\nstartxref\r\n" +
         QByteArray::number(xref) + "\r\n%%EOF\r\n";
  return out;
}

// The object header is left to the caller, because this dictionary is object 4 in the one-page
// document and object 2 in the empty one. The dates are the marks that Normalise puts in.
const QByteArray kInfo =
    "<<\r\n/Title <FEFF>\r\n/Author <FEFF00540061006C006100620061>\r\n"
    "/Subject <FEFF00540061006C00610062006100200050004400460020006500780070006F00720074>\r\n"
    "/Keywords <FEFF>\r\n/Creator <FEFF>\r\n/Producer <FEFF>\r\n/CreationDate (D:00000000000000)\r\n/ModDate "
    "(D:00000000000000)\r\n>>\r\n"
    "endobj\r\n";
// The pages tree is object 1 with or without pages, so this text serves both documents.
// /PrintScaling /None is what the filter writes while its PrintScaling is off.
const QByteArray kCatalog =
    "<<\r\n/Type /Catalog\r\n/Pages 1 0 R\r\n/PageMode /UseNone\r\n/ViewerPreferences <<\r\n/PrintScaling "
    "/None\r\n"
    ">>\r\n>>\r\nendobj\r\n";

// Gives each test its own directory, report and filter. The order of the members matters: file is
// built from dir, and r is declared before filter, which keeps a pointer to the report, so r is
// destroyed after it.
class PdfDocument : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString file = dir.filePath("out.pdf");
  TestReport r;
  TrpPDFExport filter;
  // kInfo expects a /Creator with nothing after its byte order mark, whatever the filter starts
  // with.
  void SetUp() override { filter.Creator.clear(); }
  // The numbers in only are page indexes from 0, so {1, 2} exports the second and third pages; an
  // empty list exports them all.
  QByteArray Export(const std::vector<int>& only = {}) {
    filter.Report = &r.report;
    ExportPages(filter, *r.pages, file, only);
    return ReadFile(file);
  }
};

TEST_F(PdfDocument, OneEmptyPageObjectByObject) {
  r.pages->Append(std::make_unique<TrpReportPage>());
  filter.Compressed = false;
  const QByteArray pdf = Normalise(Export(), filter.DocumentId());
  // Listed in file order, not by number: the pages tree has number 1 but follows the pages, when
  // its /Kids and /Count are known. Each page takes two numbers, its content stream first and then
  // the page itself.
  const QByteArray expected = Expected(
      {"2 0 obj\r\n<< /Length 0 >>\r\nstream\r\nendstream\r\nendobj\r\n",
       "3 0 obj\r\n<<\r\n/Type /Page\r\n/Parent 1 0 R\r\n/MediaBox [0 0 595.50 842.25 ]\r\n/Resources <<\r\n"
       "/Font << >>\r\n/ProcSet [/PDF /Text /ImageC ]\r\n>>\r\n/Contents 2 0 R\r\n>>\r\nendobj\r\n",
       "1 0 obj\r\n<<\r\n/Type /Pages\r\n/Kids [3 0 R ]\r\n/Count 1\r\n>>\r\nendobj\r\n",
       "4 0 obj\r\n" + kInfo, "5 0 obj\r\n" + kCatalog},
      {2, 3, 1, 4, 5}, 5, 4);
  EXPECT_EQ(pdf.toStdString(), expected.toStdString());
  EXPECT_EQ(filter.DocumentId().size(), 32u);
  EXPECT_EQ(QString::fromStdString(filter.DocumentId()).toLower().toStdString(), filter.DocumentId());
}

// Without pages the three remaining objects are written in number order, and qpdf must still
// accept the file.
TEST_F(PdfDocument, NoPages) {
  const QByteArray pdf = Normalise(Export(), filter.DocumentId());
  const QByteArray expected =
      Expected({"1 0 obj\r\n<<\r\n/Type /Pages\r\n/Kids []\r\n/Count 0\r\n>>\r\nendobj\r\n",
                "2 0 obj\r\n" + kInfo, "3 0 obj\r\n" + kCatalog},
               {1, 2, 3}, 3, 2);
  EXPECT_EQ(pdf.toStdString(), expected.toStdString());
  EXPECT_EQ(RunTool("qpdf", {"--check", file}).exitCode, 0);
}

TEST_F(PdfDocument, MediaBoxAndViewerPreferences) {
  auto landscape = std::make_unique<TrpReportPage>();
  landscape->PaperWidth = 297;
  landscape->PaperHeight = 210;
  // The size has to be worked out again after the paper is changed. A pixel is 0.75 point, so 1123
  // by 794 pixels give a media box of 842.25 by 595.50.
  landscape->UpdateSize();
  r.pages->Append(std::make_unique<TrpReportPage>());
  r.pages->Append(std::move(landscape));
  filter.Title = QStringLiteral("T");
  filter.PrintScaling = true;
  filter.HideToolbar = filter.HideMenubar = filter.HideWindowUI = filter.FitWindow = filter.CenterWindow =
      true;
  const QByteArray pdf = Export();
  EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595.50 842.25 ]\r\n"));
  EXPECT_TRUE(pdf.contains("/MediaBox [0 0 842.25 595.50 ]\r\n"));
  // The title set above brings in /DisplayDocTitle, which kCatalog lacks, and PrintScaling being
  // on drops the /PrintScaling /None entry.
  EXPECT_TRUE(pdf.contains(
      "/ViewerPreferences <<\r\n/DisplayDocTitle true\r\n/HideToolbar true\r\n/HideMenubar true\r\n"
      "/HideWindowUI true\r\n/FitWindow true\r\n/CenterWindow true\r\n>>\r\n"));
  EXPECT_TRUE(pdf.contains("/Title <FEFF0054>\r\n"));
  const ToolResult info = RunTool("pdfinfo", {file});
  EXPECT_TRUE(info.out.contains(QRegularExpression("Pages: +2\\n"))) << info.out.toStdString();
}

TEST_F(PdfDocument, CrossReferenceOffsetsPointAtHeaders) {
  // Pages with text, an image, a link and a font: the reserved numbers (pages tree, fonts,
  // annotations) are fixed when written, every other object is written where it is numbered.
  for (int p = 0; p < 3; ++p) {
    auto page = NewPage();
    TrpMemoView* memo = AddMemo(BandOf(*page), 10, 10, 200, 20, QStringLiteral("Page %1").arg(p + 1));
    memo->URL = QStringLiteral("@1");
    auto picture = std::make_unique<TrpPictureView>();
    picture->Left = 10, picture->Top = 40, picture->Width = 30, picture->Height = 20;
    BandOf(*page).Add(std::move(picture));
    r.pages->Append(std::move(page));
  }
  // Both rounds use the same filter and pages, so nothing numbered in the first export may carry
  // over into the second.
  for (bool compressed : {true, false}) {
    filter.Compressed = compressed;
    const QByteArray pdf = Export();
    // CheckXref answers with a description of the first problem, and with an empty string when
    // there is none.
    EXPECT_EQ(CheckXref(pdf), QString()) << compressed;
    const ToolResult check = RunTool("qpdf", {"--check", file});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    EXPECT_FALSE(check.err.contains("WARNING")) << check.err.toStdString();
  }
}

TEST_F(PdfDocument, FrameOfOneSide) {
  TrpShapeView view;
  view.Left = 0, view.Top = 0, view.Width = 100, view.Height = 20;
  view.Frame.Typ = ftBottom;
  view.Frame.SetColor(clRed);
  TrpPDFPageGeometry g{595.5, 842.25, 0.5, 0.5};
  std::string out;
  // The box is 100 by 20 pixels, or 75 by 15 points. With the 0.5 offsets it runs from x 0.50 to
  // 75.50, and its bottom edge lies at 842.25 - 0.5 - 15 = 826.75.
  DrawFrameSides(out, view, TrpPDFBox::Of(view, g));
  EXPECT_EQ(out,
            "1.00 0.00 0.00 RG\r\n1.00 0.00 0.00 RG\r\n[] 0 d\r\n0.75 w\r\n0.50 826.75 m\r\n75.50 826.75 "
            "l\r\nS\r\n");
  view.Frame.Typ = 0;
  // DrawFrameSides appends to the string, so the text of the first frame has to go before the
  // empty one is checked.
  out.clear();
  DrawFrameSides(out, view, TrpPDFBox::Of(view, g));
  EXPECT_EQ(out, "");
  // A top margin of 10 mm puts an object at the paper's top 0.5 point lower.
  EXPECT_EQ(FormatPdfNumber(g.ToPageY(0)), "841.75");
}

TEST_F(PdfDocument, OutlineNumbering) {
  // Four empty pages and the information dictionary: objects 1 to 10, the outline from 11 on.
  for (int p = 0; p < 4; ++p) r.pages->Append(std::make_unique<TrpReportPage>());
  // A node holds its title, page index from 0, distance from the top in pixels, and children.
  TrpOutlineNode a{
      QStringLiteral("A"), 0, 0, {{QStringLiteral("A1"), 1, 100, {}}, {QStringLiteral("A2"), 2, 0, {}}}};
  r.pages->Outline().Children = {a, {QStringLiteral("B"), 3, 40, {}}};
  filter.Outline = true;
  filter.Compressed = false;
  const QByteArray pdf = Export();
  auto object = [&](int n) {
    // The line break in front keeps a search for object 1 from stopping at object 11; the 2 added
    // below skips it again.
    const qsizetype at = pdf.indexOf("\r\n" + QByteArray::number(n) + " 0 obj\r\n");
    return pdf.mid(at + 2, pdf.indexOf("endobj", at) - at - 2);
  };
  // Items are numbered depth first: A is 12, its children 13 and 14, and B is 15. /Count here
  // covers the two top items, not the children.
  EXPECT_EQ(object(11),
            "11 0 obj\r\n<<\r\n/Type /Outlines\r\n/Count 2\r\n/First 12 0 R\r\n/Last 15 0 R\r\n>>\r\n");
  EXPECT_EQ(object(12),
            "12 0 obj\r\n<<\r\n/Title <FEFF0041>\r\n/Parent 11 0 R\r\n/Next 15 0 R\r\n/First 13 0 R\r\n/Last "
            "14 0 R\r\n"
            "/Count 2\r\n/Dest [3 0 R /XYZ 0 842 0]\r\n>>\r\n");
  // A1 lies 100 pixels, or 75 points, below the top of the second page: 842.25 - 75 = 767.25,
  // written as the whole number 767. Page index 1 is object 5, since the page objects are 3, 5, 7
  // and 9.
  EXPECT_EQ(object(13),
            "13 0 obj\r\n<<\r\n/Title <FEFF00410031>\r\n/Parent 12 0 R\r\n/Next 14 0 R\r\n"
            "/Dest [5 0 R /XYZ 0 767 0]\r\n>>\r\n");
  EXPECT_TRUE(object(15).contains("/Prev 12 0 R\r\n"));
  EXPECT_TRUE(pdf.contains("/PageMode /UseOutlines\r\n/Outlines 11 0 R\r\n"));
  EXPECT_EQ(CheckXref(pdf), QString());

  // Only pages 2 and 3: A (on page 1) goes with its children; B's page was not written.
  const QByteArray part = Export({1, 2});
  // No item is left, so the catalogue points at no outline, yet /PageMode still follows the
  // setting.
  EXPECT_FALSE(part.contains("/Outlines "));
  EXPECT_TRUE(part.contains("/PageMode /UseOutlines\r\n/ViewerPreferences"));
  r.pages->Outline().Children.push_back({QStringLiteral("C"), 2, 0, {}});
  const QByteArray third = Export({1, 2});
  // With two pages written the information dictionary is object 6 and the outline root 7. C's
  // page, index 2, is the second one exported and so object 5. A and B are left out, so C has
  // neither /Prev nor /Next.
  EXPECT_TRUE(third.contains("/Title <FEFF0043>\r\n/Parent 7 0 R\r\n/Dest [5 0 R /XYZ 0 842 0]"))
      << third.toStdString();
}

TEST_F(PdfDocument, LinkAnnotations) {
  auto page = NewPage();
  const char* urls[] = {"#Total", "@2", "@99", "#Missing", "https://example.uz/a(b)c"};
  for (int i = 0; i < 5; ++i) {
    auto shape = std::make_unique<TrpShapeView>();
    shape->Left = 10, shape->Top = 10 + 30 * i, shape->Width = 100, shape->Height = 20;
    shape->URL = QString::fromUtf8(urls[i]);
    BandOf(*page).Add(std::move(shape));
  }
  r.pages->Clear();
  r.pages->Append(std::move(page));
  r.pages->Append(NewPage());
  r.pages->Append(NewPage());
  // An anchor counts pages from 0, so this 2 is the third page, while the 2 in the "@2" link
  // counts from 1 and means the second.
  r.pages->AddAnchor({QStringLiteral("Total"), 2, 300});
  filter.Compressed = false;
  const QByteArray pdf = Export();
  // Four links (the unknown anchor gives none), reserved while page 1 was drawn.
  EXPECT_TRUE(pdf.contains("/Annots [\r\n2 0 R\r\n3 0 R\r\n4 0 R\r\n5 0 R\r\n]\r\n")) << pdf.toStdString();
  // 300 pixels are 225 points, and 842.25 - 225 gives 617 as a whole number. The four annotations
  // took numbers 2 to 5, which moves the page objects to 7, 9 and 11.
  EXPECT_TRUE(
      pdf.contains("/Border [16 16 0]\r\n/Dest [11 0 R /XYZ null 617 null]\r\n"));  // third page, 300 px
  EXPECT_TRUE(pdf.contains("/Border [16 16 0]\r\n/Dest [9 0 R /XYZ null 842 null]\r\n"));  // @2
  // A page number beyond the report still gives an annotation, only without a destination.
  EXPECT_TRUE(pdf.contains("/Border [16 16 0]\r\n>>\r\n"));                                // @99
  // Balanced parentheses need no escaping in a PDF literal string, so the address stands as it was
  // given.
  EXPECT_TRUE(pdf.contains("/URI (https://example.uz/a(b)c)\r\n/Type /Action\r\n/S /URI\r\n"));
  // The first shape, 100 by 20 pixels, becomes 75 by 15 points: 36.35 + 75 = 111.35 and 790.90 +
  // 15 = 805.90.
  EXPECT_TRUE(pdf.contains("/Rect [36.35 790.90 111.35 805.90]\r\n"));
  EXPECT_EQ(CheckXref(pdf), QString());
  const ToolResult check = RunTool("qpdf", {"--check", file});
  EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();

  TrpShapeView bad;
  bad.Width = bad.Height = 10;
  bad.URL = QStringLiteral("@x");
  filter.FileName = file;
  // The export is driven step by step here, so that it can be carried on after WriteObject throws.
  ASSERT_TRUE(filter.BeginExport());
  TrpReportPage p;
  filter.BeginPage(p, 0);
  EXPECT_THROW(filter.WriteObject(bad), Error);
  // The page and the export are still closed in order after the error, and the file must come out
  // whole.
  filter.EndPage(p, 0);
  filter.EndExport();
  EXPECT_EQ(RunTool("qpdf", {"--check", file}).exitCode, 0);
}

}  // namespace
}  // namespace talaba
