// Page content as written: lines and arrows, shapes, check boxes, rasterised objects with their
// per-page deduplication, the page colour, and the text operators that alignment, rotation,
// spacing and ruled lines produce.

#include <gtest/gtest.h>

#include <QPainter>
#include <QRegularExpression>

#include "pdf_test_util.h"

namespace talaba {
namespace {

using namespace pdftest;

class PdfContent : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString file = dir.filePath("content.pdf");
  TrpPDFExport filter;
  TrpPageList pages;
  void SetUp() override { filter.Compressed = false; }

  // Exports the pages and gives each page's content stream.
  QList<QByteArray> Contents() {
    ExportPages(filter, pages, file);
    const QByteArray pdf = ReadFile(file);
    QList<QByteArray> out;
    static const QRegularExpression stream("\\d+ 0 obj\r\n<< /Length (\\d+) >>\r\nstream\r\n");
    QRegularExpressionMatchIterator it = stream.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
      const QRegularExpressionMatch m = it.next();
      out << pdf.mid(m.capturedEnd(), m.captured(1).toInt());
    }
    return out;
  }
};

// A page whose objects sit at the paper's corner (no margins), for easy numbers.
std::unique_ptr<TrpReportPage> BarePage(TColor color = clNone) {
  auto page = NewPage();
  page->LeftMargin = page->TopMargin = page->RightMargin = page->BottomMargin = 0;
  page->Color = color;
  return page;
}

TEST_F(PdfContent, LinesAndArrows) {
  auto page = BarePage();
  auto line = std::make_unique<TrpLineView>();
  line->Left = 100, line->Top = 100, line->Width = 200, line->Height = 0;
  line->ArrowEnd = true;
  BandOf(*page).Add(std::move(line));
  auto down = std::make_unique<TrpLineView>();
  down->Left = 100, down->Top = 200, down->Width = 0, down->Height = 100;
  down->ArrowStart = true;
  down->ArrowSolid = true;
  down->Frame.SetStyle(TrpFrameStyle::fsDash);
  BandOf(*page).Add(std::move(down));
  pages.Append(std::move(page));
  const QByteArray c = Contents().value(0);
  // Horizontal: wings 3.75 points above and below a base 15 points before the tip.
  EXPECT_TRUE(
      c.contains("[] 0 d\r\n0 0 0 RG\r\n0.75 w\r\n75.00 767.25 m\r\n225.00 767.25 l\r\nS\r\n"
                 "[] 0 d\r\n210.00 763.50 m\r\n225.00 767.25 l\r\n210.00 771.00 l\r\nS\r\n"))
      << c.toStdString();
  // Vertical, drawn downwards, arrow at the start: the base lies 15 points below the tip.
  EXPECT_TRUE(c.contains(
      "[6.00 ] 0 d\r\n71.25 677.25 m\r\n75.00 692.25 l\r\n78.75 677.25 l\r\n1 j\r\n0 0 0 rg\r\nb\r\n"))
      << c.toStdString();
}

TEST_F(PdfContent, Shapes) {
  auto page = BarePage();
  auto add = [&](TrpShapeKind kind, int curve, TColor color) {
    auto s = std::make_unique<TrpShapeView>();
    s->Shape = kind, s->Curve = curve, s->Color = color;
    s->Left = 0, s->Top = 0, s->Width = 100, s->Height = 40;
    BandOf(*page).Add(std::move(s));
  };
  add(TrpShapeKind::skRectangle, 0, clNone);
  add(TrpShapeKind::skRoundRectangle, 1, clRed);
  add(TrpShapeKind::skDiagonal1, 0, clNone);
  pages.Append(std::move(page));
  const QByteArray c = Contents().value(0);
  EXPECT_TRUE(c.contains(
      "[] 0 d\r\n0 0 0 RG\r\n0.75 w\r\n1.00 1.00 1.00 rg\r\n0.00 812.25 \r\n75.00 30.00 re\r\nS\r\n"))
      << c.toStdString();
  // Curve 1: corners of 3.74 pixels, control points at half of it.
  EXPECT_TRUE(c.contains(
      "1.00 0.00 0.00 rg\r\n2.81 812.25 m\r\n72.20 812.25 l\r\n73.60 812.25 75.00 813.65 75.00 815.05 c\r\n"))
      << c.toStdString();
  EXPECT_TRUE(c.contains("0.00 812.25 m\r\n75.00 842.25 l\r\nS\r\n"));
}

TEST_F(PdfContent, CheckBoxAsShape) {
  filter.CheckboxAsShape = true;
  auto page = BarePage();
  auto box = std::make_unique<TrpCheckBoxView>();
  box->Width = box->Height = 20;
  box->Checked = false;
  box->Frame.Typ = ftLeft | ftTop;
  BandOf(*page).Add(std::move(box));
  pages.Append(std::move(page));
  EXPECT_EQ(Contents().value(0), "S\r\n");
}

TEST_F(PdfContent, RasterisedObjectsAndTheirImages) {
  QImage logo(30, 20, QImage::Format_RGB32);
  logo.fill(Qt::darkGreen);
  auto picture = [&](double left) {
    auto p = std::make_unique<TrpPictureView>();
    p->Left = left, p->Top = 0, p->Width = 100, p->Height = 50;
    p->Picture = TPicture(logo);
    return p;
  };
  for (int n = 0; n < 2; ++n) {
    auto page = BarePage(n == 0 ? RGBColor(128, 13, 255) : clNone);
    BandOf(*page).Add(picture(0));
    BandOf(*page).Add(picture(200));  // the same pixels: one image on this page
    pages.Append(std::move(page));
  }
  const QList<QByteArray> c = Contents();
  const QByteArray pdf = ReadFile(file);
  EXPECT_EQ(pdf.count("/Subtype /Image\r\n"), 2);
  EXPECT_EQ(pdf.count("/Width 101\r\n/Height 51\r\n"), 2);
  EXPECT_TRUE(pdf.contains("/XObject << /Im0 2 0 R >>"));
  EXPECT_TRUE(pdf.contains("/XObject << /Im1 "));
  EXPECT_EQ(c.value(0).count("/Im0 Do"), 2);
  EXPECT_TRUE(c.value(0).contains("q\r\n75.00 0 0 37.50 0.00 804.75 cm\r\n/Im0 Do\r\nQ\r\n"));
  EXPECT_TRUE(
      c.value(0).startsWith("0.00 w\r\n0.50 0.05 1 RG\r\n0.50 0.05 1 rg\r\n0.00 0.00 m\r\n595.50 0.00 l\r\n"))
      << c.value(0).left(200).toStdString();
  EXPECT_EQ(c.value(1).count("/Im1 Do"), 2);
  // The page background object is drawn only when asked for.
  TrpPictureView background;
  background.Name = QStringLiteral("_pagebackground");
  background.Width = 100, background.Height = 100;
  for (bool asked : {false, true}) {
    filter.Background = asked;
    filter.FileName = file;
    ASSERT_TRUE(filter.BeginExport());
    TrpReportPage p;
    filter.BeginPage(p, 0);
    filter.WriteObject(background);
    filter.EndPage(p, 0);
    filter.EndExport();
    EXPECT_EQ(ReadFile(file).contains("/Subtype /Image"), asked);
  }
}

TEST_F(PdfContent, TextOperators) {
  auto page = BarePage();
  TrpComponent& band = BandOf(*page);
  TrpMemoView* rotated = AddMemo(band, 0, 0, 100, 40, "R");
  rotated->Rotation = 90;
  TrpMemoView* right = AddMemo(band, 0, 100, 200, 20, "Right");
  right->HAlign = TrpHAlign::haRight;
  right->CharSpacing = 2;
  TrpMemoView* ruled = AddMemo(band, 0, 200, 200, 40, "a\n\nc");
  ruled->Underlines = true;
  ruled->LineSpacing = 15 - 13;  // a 10 point Arial line is 13 pixels plus the spacing
  TrpMemoView* tagged = AddMemo(band, 0, 300, 200, 20, "<b>bold</b>");
  tagged->AllowHTMLTags = true;
  pages.Append(std::move(page));
  QByteArray c = Contents().value(0);
  EXPECT_TRUE(c.contains("0.00 1.00 -1.00 0.00 ")) << c.toStdString();
  EXPECT_TRUE(c.contains("1.50 Tc\r\n")) << c.toStdString();
  EXPECT_EQ(c.count("BT\r\n"), 4);  // R, Right, a and c: the empty line writes nothing
  // Two ruled lines in a box of 40 pixels with lines of 15, below GapY + 1.
  EXPECT_EQ(c.count("\r\n0.00 679.50 m\r\n150.00 679.50 l\r\n") + c.count("\r\n0.00 668.25 m\r\n"), 2)
      << c.toStdString();
  EXPECT_TRUE(c.contains("/Im0 Do")) << "a tagged text is rasterised";

  filter.HTMLTags = false;  // now the tags are text
  c = Contents().value(0);
  EXPECT_FALSE(c.contains("/Im0 Do"));
  EXPECT_TRUE(RunTool("pdftotext", {file, "-"}).out.contains("<b>bold</b>"));
}

}  // namespace
}  // namespace talaba
