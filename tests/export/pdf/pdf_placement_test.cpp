// Placement: a page with every kind of object, rendered from the PDF by pdftoppm, against the
// same page painted by the view painter. Text, frames, shapes and lines in the wrong place show
// up as blocks of ink that only one of the two pictures has.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "pdf_test_util.h"
#include "report/paint.h"

namespace talaba {
namespace {

using namespace pdftest;

// Lays the objects out in rows that do not overlap: memos from 10, shapes at 160, lines at 260,
// picture and hatched memo at 360. Keep a new object clear of the others, or its ink can hide a
// misplacement.
std::unique_ptr<TrpReportPage> ShowcasePage() {
  auto page = NewPage();
  TrpComponent& band = BandOf(*page);
  band.Top = 20;
  const TrpHAlign aligns[] = {TrpHAlign::haLeft, TrpHAlign::haCenter, TrpHAlign::haRight};
  for (int i = 0; i < 3; ++i) {
    TrpMemoView* m =
        AddMemo(band, 10, 10 + 40 * i, 300, 32, QString::fromUtf8("Oʻquvchi Gʻanijon Иванов"), "Arial", 12);
    m->HAlign = aligns[i];
    m->Frame.Typ = ftAll;
    m->Frame.SetWidth(2);
    m->Color = RGBColor(255, 240, 200);
  }
  TrpMemoView* multi = AddMemo(band, 330, 10, 200, 110, QStringLiteral("First line\nSecond line\nThird"),
                               "Times New Roman", 14);
  multi->VAlign = TrpVAlign::vaCenter;
  multi->Frame.Typ = ftTop | ftBottom;
  multi->Frame.SetColor(clBlue);
  TrpMemoView* shadow = AddMemo(band, 550, 10, 150, 60, QStringLiteral("Shadow"), "Arial", 16);
  shadow->Frame.Typ = ftAll;
  shadow->Frame.DropShadow = true;
  shadow->Font.Style = fsBold | fsUnderline;
  const TrpShapeKind kinds[] = {TrpShapeKind::skRectangle, TrpShapeKind::skRoundRectangle,
                                TrpShapeKind::skEllipse,   TrpShapeKind::skTriangle,
                                TrpShapeKind::skDiamond,   TrpShapeKind::skDiagonal1,
                                TrpShapeKind::skDiagonal2};
  // The count 7 is written by hand: a kind added to kinds is not drawn until it is raised too.
  for (int i = 0; i < 7; ++i) {
    auto s = std::make_unique<TrpShapeView>();
    s->Shape = kinds[i];
    s->Left = 10 + 100 * i, s->Top = 160, s->Width = 80, s->Height = 60;
    s->Frame.SetWidth(2);
    // Odd indexes are filled and even ones are outline only, so both ways of drawing are compared.
    s->Color = i % 2 ? RGBColor(120, 200, 120) : clNone;
    band.Add(std::move(s));
  }
  for (int i = 0; i < 3; ++i) {
    auto l = std::make_unique<TrpLineView>();
    // Gives one line of each direction: 150 by 0 is horizontal, 0 by 80 vertical, 150 by 80
    // diagonal. Only the diagonal one gets a solid arrow head.
    l->Left = 10 + 200 * i, l->Top = 260, l->Width = i == 1 ? 0 : 150, l->Height = i == 0 ? 0 : 80;
    l->ArrowEnd = true;
    l->ArrowSolid = i == 2;
    l->Frame.SetWidth(2);
    band.Add(std::move(l));
  }
  auto check = std::make_unique<TrpCheckBoxView>();
  check->Left = 650, check->Top = 260, check->Width = 30, check->Height = 30;
  check->Frame.Typ = ftAll;
  band.Add(std::move(check));
  QImage logo(60, 40, QImage::Format_RGB32);
  logo.fill(QColor(30, 60, 160));
  // The temporary painter ends with this statement, so the image is finished before TPicture takes
  // it.
  QPainter(&logo).fillRect(10, 10, 40, 20, Qt::yellow);
  auto picture = std::make_unique<TrpPictureView>();
  picture->Left = 10, picture->Top = 360, picture->Width = 120, picture->Height = 80;
  picture->Picture = TPicture(logo);
  picture->Frame.Typ = ftAll;
  band.Add(std::move(picture));
  TrpMemoView* hatched = AddMemo(band, 150, 360, 200, 80, QStringLiteral("Hatched text"), "Arial", 12);
  hatched->BrushStyle = TBrushStyle::bsCross;
  hatched->Color = clWhite;
  return page;
}

// Changes the page it is given: the margins become its Left and Top. 3.77953 is 96 / 25.4, pixels
// per millimetre at 96 dpi, which must stay in step with the -r 96 given to pdftoppm.
QImage Painted(TrpReportPage& page) {
  page.Left = page.LeftMargin * 3.77953;
  page.Top = page.TopMargin * 3.77953;
  QImage image(static_cast<int>(page.Width), static_cast<int>(page.Height), QImage::Format_RGB32);
  // A new QImage holds undefined pixels, which would count as ink if they were not cleared.
  image.fill(Qt::white);
  QPainter painter(&image);
  for (const auto& band : page.Objects())
    for (const auto& object : band->Objects())
      if (auto* view = dynamic_cast<const TrpView*>(object.get())) DrawOnCanvas(*view, painter, 1, 1, 0, 0);
  painter.end();
  return image;
}

TEST(PdfPlacement, PdfPageMatchesThePaintedPage) {
  QTemporaryDir dir;
  TrpPageList pages;
  pages.Append(ShowcasePage());
  const QString file = dir.filePath("showcase.pdf");
  TrpPDFExport filter;
  ExportPages(filter, pages, file);
  // With -singlefile pdftoppm adds no page number, so the picture is named pdf.png.
  const ToolResult render =
      RunTool("pdftoppm", {"-r", "96", "-png", "-singlefile", file, dir.filePath("pdf")});
  ASSERT_EQ(render.exitCode, 0) << render.err.toStdString();
  const QImage fromPdf(dir.filePath("pdf.png"));
  std::unique_ptr<TrpReportPage> page = pages.PageAt(0);
  const QImage painted = Painted(*page);
  // Also stops the test if the PNG could not be loaded, as a null image has size 0 by 0.
  ASSERT_EQ(fromPdf.size(), painted.size());
  // Set TALABA_TEST_OUTPUT to an existing folder to keep both pictures for a look by eye.
  if (!qEnvironmentVariableIsEmpty("TALABA_TEST_OUTPUT")) {
    fromPdf.save(qEnvironmentVariable("TALABA_TEST_OUTPUT") + "/placement_pdf.png");
    painted.save(qEnvironmentVariable("TALABA_TEST_OUTPUT") + "/placement_painted.png");
  }
  const double same = Mismatch(fromPdf, painted, 0);
  const double shifted = Mismatch(fromPdf, painted, 4);
  std::printf("mismatch %.4f, shifted by 4 pixels %.4f\n", same, shifted);
  EXPECT_LT(same, 0.05);
  // The limit is relative: if same is 0.02, shifted must be above 0.06. A measure that gave nearly
  // zero for any pair would pass the check above but not this one.
  EXPECT_GT(shifted, 3 * same);  // the measure does see a misplacement of a few pixels
}

}  // namespace
}  // namespace talaba
