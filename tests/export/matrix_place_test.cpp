// Placing views into the export matrix: kinds, boxes, styles, pages.

#include <gtest/gtest.h>

#include <QPainter>
#include <functional>

#include "export/matrix.h"
#include "export/matrix_fixture.h"
#include "text/font_data.h"

namespace talaba {
namespace {

using namespace matrix_test;

// Checks what PlaceObject makes of a view before any grid exists: how many cell objects, with
// which box, style, text or picture. Tables pair a view builder with the expected outcome, and a
// fresh matrix per case keeps indices and style numbers starting at 0. Other tests follow state
// that lasts between calls, namely the shared styles, the offset of stacked pages and the current
// header and footer bands. Only the last test calls BuildGrid, because duplicate edges first
// become visible as grid columns.
struct Made {
  QString name;
  Box box;
  TrpFrameTypes sides;
  TColor fill;
};

struct PlaceCase {
  const char* what;
  // A function instead of a finished view lets the table hold builders for different view types;
  // their unique_ptr results convert to the base type when called.
  std::function<std::unique_ptr<TrpView>()> view;
  std::vector<Made> made;
};

std::unique_ptr<TrpView> Shadowed() {
  // The shadow is taken out of the view's own box: 100 by 30 leaves 96 by 26 for the text. The
  // right strip starts at 10 + 96 = 106 and 20 + 4 = 24, the bottom strip at 10 + 4 = 14 and 20 +
  // 26 = 46.
  auto memo = Text({10, 20, 100, 30});
  memo->Frame.DropShadow = true;
  memo->Frame.ShadowWidth = 4;
  memo->Frame.ShadowColor = clGray;
  return memo;
}

TEST(MatrixPlace, EachKindBecomesItsCellObjects) {
  const PlaceCase cases[] = {
      {"horizontal line",
       [] {
         return Line({0, 100, 200, 0});
       },
       {{"Line1", {0, 100, 200, 1}, ftTop, clNone}}},
      {"the same line drawn leftwards",
       [] {
         // A negative width is turned round: the left edge becomes 200 - 200 = 0 and the width
         // 200. The missing height becomes 1, so the line still has a row to stand in.
         return Line({200, 100, -200, 0});
       },
       {{"Line1", {0, 100, 200, 1}, ftTop, clNone}}},
      {"vertical line drawn upwards",
       [] {
         return Line({50, 90, 0, -80});
       },
       {{"Line1", {50, 10, 1, 80}, ftLeft, clNone}}},
      {"transparent rectangle: four lines, top left bottom right",
       [] {
         // The bottom line starts at 20 + 50 = 70 and the right one at 10 + 100 = 110, so both lie
         // just outside the rectangle's box. The order is part of the expectation, since results
         // are compared by index.
         return Rectangle({10, 20, 100, 50}, clNone);
       },
       {{"Line", {10, 20, 100, 1}, ftTop, clNone},
        {"Line", {10, 20, 1, 50}, ftLeft, clNone},
        {"Line", {10, 70, 100, 1}, ftTop, clNone},
        {"Line", {110, 20, 1, 50}, ftLeft, clNone}}},
      {"filled rectangle: one framed cell",
       [] {
         return Rectangle({10, 20, 100, 50}, clYellow);
       },
       {{"Rect", {10, 20, 100, 50}, ftAll, clYellow}}},
      {"text with a shadow of 4: the text and two strips",
       Shadowed,
       {{"Memo", {10, 20, 96, 26}, 0, clNone},
        {"Shadow", {106, 24, 4, 26}, 0, clGray},
        {"Shadow", {14, 46, 96, 4}, 0, clGray}}},
      {"negative left is clamped to the page edge",
       [] {
         // Clamping moves the box without trimming it: the width stays 30, so the right edge goes
         // from 25 to 30.
         return Text({-5, 20, 30, 10});
       },
       {{"Memo", {0, 20, 30, 10}, 0, clNone}}},
      {"page background is dropped",
       [] {
         auto v = std::make_unique<TrpPictureView>();
         v->Name = "_pagebackground";
         SetBox(*v, {38, 38, 718, 1047});
         return std::unique_ptr<TrpView>(std::move(v));
       },
       {}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    TrpIEMatrix m;
    auto view = c.view();
    m.PlaceObject(*view);
    ASSERT_EQ(m.CellObjectCount(), int(c.made.size()));
    for (int i = 0; i < m.CellObjectCount(); ++i) {
      const TrpIEMObject& o = *m.ObjectAt(i);
      EXPECT_EQ(o.SourceName, c.made[i].name) << i;
      EXPECT_EQ(BoxOf(o), c.made[i].box) << i;
      EXPECT_EQ(o.CellStyle->FrameSides, c.made[i].sides) << i;
      EXPECT_EQ(o.CellStyle->FillColor, c.made[i].fill) << i;
      // Lines, fills and shadow strips count as text cells too; the flag is false only for objects
      // carried by a picture.
      EXPECT_TRUE(o.HasText) << i;
      EXPECT_EQ(o.CellStyle, &m.CellStyleAt(o.StyleNo)) << i;
    }
  }
}

TEST(MatrixPlace, ViewIsLeftAsItWas) {
  TrpIEMatrix m;
  // The cell of a shadowed text is smaller than its view, so this checks that the reduced size is
  // not written back to the view.
  auto memo = Text({10, 20, 100.7, 30.3});
  memo->Frame.DropShadow = true;
  m.PlaceObject(*memo);

  // A picture with a frame whose sides have their own widths is drawn without them.
  TrpCheckBoxView box;
  SetBox(box, {0, 0, 20, 20});
  box.Frame.Typ = ftAll;
  box.Frame.SetWidth(2);
  box.Frame.TopLine.Width = 3;
  const TrpFrame frame = box.Frame;
  m.PlaceObject(box);

  EXPECT_EQ(memo->Width, 100.7);
  EXPECT_EQ(memo->Height, 30.3);
  EXPECT_TRUE(memo->Frame.DropShadow);
  EXPECT_EQ(box.Frame, frame);
}

TEST(MatrixPlace, PageBackgroundKeptIsAPlainCellInItsOwnLook) {
  TrpIEMatrix m;
  m.KeepPageBackground = true;
  TrpPictureView back;
  back.Name = "_pagebackground";
  back.Color = clYellow;
  SetBox(back, {38, 38, 718, 1047});
  m.PlaceObject(back);
  ASSERT_EQ(m.CellObjectCount(), 1);
  EXPECT_TRUE(m.ObjectAt(0)->HasText);
  // Although the view is a picture, neither picture slot is filled; what the cell keeps of its
  // look is the fill colour.
  EXPECT_TRUE(m.ObjectAt(0)->PictureBitmap.isNull());
  EXPECT_TRUE(m.ObjectAt(0)->PictureMetafile.Empty());
  EXPECT_EQ(m.ObjectAt(0)->CellStyle->FillColor, clYellow);

  // Not printable and not exporting non-printable objects: the background stays too.
  TrpIEMatrix n;
  n.IncludeNonPrintable = false;
  back.Printable = false;
  n.PlaceObject(back);
  EXPECT_EQ(n.CellObjectCount(), 1);
}

TEST(MatrixPlace, PicturesAreDrawnAtTheOriginOfTheirOwnBitmap) {
  TrpPictureView red;
  red.Color = clRed;
  SetBox(red, {40.4, 60.6, 20.5, 10});
  red.Frame.Typ = ftAll;

  TrpIEMatrix bitmaps;
  bitmaps.PlaceObject(red);
  const TrpIEMObject& b = *bitmaps.ObjectAt(0);
  EXPECT_FALSE(b.HasText);
  EXPECT_EQ(b.PictureBitmap.format(), QImage::Format_RGB888);
  EXPECT_EQ(b.PictureBitmap.size(), QSize(21, 11));  // 20.5 rounds to even, plus one each way
  // The view sits at 40.4, 60.6 on the page, so drawing at page coordinates would miss this 21 by
  // 11 bitmap and leave the pixel without red.
  EXPECT_EQ(b.PictureBitmap.pixelColor(5, 5), QColor(255, 0, 0));
  EXPECT_TRUE(b.PictureMetafile.Empty());
  EXPECT_EQ(b.CellStyle->FrameSides, ftAll);

  TrpIEMatrix metafiles;
  metafiles.MetafilePictures = true;
  metafiles.PlaceObject(red);
  const TrpIEMObject& v = *metafiles.ObjectAt(0);
  EXPECT_TRUE(v.PictureBitmap.isNull());
  EXPECT_EQ(v.PictureMetafile.Width(), 20);
  EXPECT_EQ(v.PictureMetafile.Height(), 10);
  // The metafile measures 20 by 10, without the extra pixel the bitmap gets. Replaying it on white
  // shows that the red was really recorded, and the painter has to end before the pixel is read.
  QImage replay(20, 10, QImage::Format_RGB888);
  replay.fill(Qt::white);
  QPainter painter(&replay);
  v.PictureMetafile.Picture().Draw(painter, QRectF(0, 0, 20, 10));
  painter.end();
  EXPECT_EQ(replay.pixelColor(10, 5), QColor(255, 0, 0));
}

TEST(MatrixPlace, WhatBecomesAPicture) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<TrpView>()> view;
    bool rasterRotated;
    bool picture;
  };
  // The first two cases differ only in the option, which decides whether rotated text turns into a
  // picture. A hatched brush forces a picture while a clear brush does not, and a line needs one
  // as soon as both its width and its height are nonzero.
  const Case cases[] = {
      {"rotated text, rotated text rastered",
       [] {
         auto t = Text({0, 0, 50, 20});
         t->Rotation = 90;
         return std::unique_ptr<TrpView>(std::move(t));
       },
       true, true},
      {"rotated text kept as text",
       [] {
         auto t = Text({0, 0, 50, 20});
         t->Rotation = 90;
         return std::unique_ptr<TrpView>(std::move(t));
       },
       false, false},
      {"hatched text",
       [] {
         auto t = Text({0, 0, 50, 20});
         t->BrushStyle = TBrushStyle::bsCross;
         return std::unique_ptr<TrpView>(std::move(t));
       },
       false, true},
      {"clear brush text",
       [] {
         auto t = Text({0, 0, 50, 20});
         t->BrushStyle = TBrushStyle::bsClear;
         return std::unique_ptr<TrpView>(std::move(t));
       },
       false, false},
      {"sloping line",
       [] {
         return Line({0, 0, 50, 20});
       },
       false, true},
      {"ellipse",
       [] {
         auto s = Rectangle({0, 0, 50, 20}, clRed);
         s->Shape = TrpShapeKind::skEllipse;
         return std::unique_ptr<TrpView>(std::move(s));
       },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrpIEMatrix m;
    m.RasterRotatedText = c.rasterRotated;
    auto view = c.view();
    view->Frame.Typ = ftAll;
    m.PlaceObject(*view);
    ASSERT_EQ(m.CellObjectCount(), 1);
    EXPECT_EQ(!m.ObjectAt(0)->HasText, c.picture);
    EXPECT_EQ(!m.ObjectAt(0)->PictureBitmap.isNull(), c.picture);
  }
  // A sloping line's picture carries the line; its cell has no frame sides.
  TrpIEMatrix m;
  auto line = Line({0, 0, 50, 20});
  line->Frame.Typ = ftAll;
  m.PlaceObject(*line);
  EXPECT_EQ(m.ObjectAt(0)->CellStyle->FrameSides, 0);
}

TEST(MatrixPlace, InterningComparesTheListedFieldsOnly) {
  struct Case {
    const char* what;
    // Applied to the second text only and before it is placed, because the style is looked up
    // during PlaceObject. The two texts otherwise differ just in their top, which is not part of a
    // style.
    std::function<void(TrpMemoView&)> change;
    bool shared;
  };
  const Case cases[] = {
      {"thousand separator", [](TrpMemoView& v) { v.DisplayFormat.ThousandSeparator = " "; }, true},
      {"name, tag and link", [](TrpMemoView& v) { v.Name = "Other", v.TagStr = "t", v.URL = "#a"; }, true},
      {"font height of the same size", [](TrpMemoView& v) { v.Font.Height = -14; }, true},
      {"decimal separator", [](TrpMemoView& v) { v.DisplayFormat.DecimalSeparator = ","; }, false},
      {"format text", [](TrpMemoView& v) { v.DisplayFormat.FormatStr = "%2.2f"; }, false},
      {"face name case", [](TrpMemoView& v) { v.Font.Name = "arial"; }, false},
      {"font style", [](TrpMemoView& v) { v.Font.Style = fsBold; }, false},
      {"frame width", [](TrpMemoView& v) { v.Frame.Width = 2; }, false},
      {"gap x", [](TrpMemoView& v) { v.GapX = 3; }, false},
      {"line spacing", [](TrpMemoView& v) { v.LineSpacing = 0; }, false},
      {"word wrap", [](TrpMemoView& v) { v.WordWrap = false; }, false},
      {"character set", [](TrpMemoView& v) { v.Font.Charset = 204; }, false},
      {"clear brush", [](TrpMemoView& v) { v.BrushStyle = TBrushStyle::bsClear; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrpIEMatrix m;
    auto a = Text({0, 0, 50, 10});
    auto b = Text({0, 20, 50, 10});
    c.change(*b);
    m.PlaceObject(*a);
    m.PlaceObject(*b);
    EXPECT_EQ(m.ObjectAt(0)->StyleNo == m.ObjectAt(1)->StyleNo, c.shared);
    EXPECT_EQ(m.CellStyleCount(), c.shared ? 1 : 2);
  }
}

TEST(MatrixPlace, TextStyleTakesHighlightDotMatrixAndTheResolvedCharacterSet) {
  TrpIEMatrix m;
  m.DotMatrixFonts = true;
  auto plain = Text({0, 0, 50, 10});
  auto lit = Text({0, 20, 50, 10});
  lit->Highlight.Active = true;
  lit->Highlight.Font.Color = clRed;
  lit->Highlight.Color = clYellow;
  auto cyrillic = Text({0, 40, 50, 10});
  cyrillic->Font.Charset = 204;
  for (TrpView* v : {static_cast<TrpView*>(plain.get()), static_cast<TrpView*>(lit.get()),
                     static_cast<TrpView*>(cyrillic.get())})
    m.PlaceObject(*v);
  const TrpIEMStyle& p = *m.ObjectAt(0)->CellStyle;
  const TrpIEMStyle& h = *m.ObjectAt(1)->CellStyle;
  EXPECT_EQ(p.FontSpec.Size, 9);
  EXPECT_EQ(p.FontCharset, FontCharset("Arial"));
  // The default character set is replaced by the actual one of the face, while an explicit value
  // such as 204 is kept as it is.
  EXPECT_NE(p.FontCharset, int(DEFAULT_CHARSET));
  EXPECT_EQ(h.FontSpec.Color, clRed);
  EXPECT_EQ(h.FillColor, clYellow);
  EXPECT_EQ(m.ObjectAt(2)->CellStyle->FontCharset, 204);
}

TEST(MatrixPlace, TaggedTextIsKeptOrLaidOutWithoutTags) {
  auto tagged = Text({0, 0, 200, 20}, "<b>bold</b> text");
  tagged->AllowHTMLTags = true;

  TrpIEMatrix keep;
  keep.PlaceObject(*tagged);
  EXPECT_TRUE(keep.ObjectAt(0)->TaggedText);
  EXPECT_EQ(keep.ObjectAt(0)->CellText, QStringList{"<b>bold</b> text"});

  TrpIEMatrix strip;
  strip.StripTags = true;
  strip.PlaceObject(*tagged);
  EXPECT_FALSE(strip.ObjectAt(0)->TaggedText);
  EXPECT_EQ(strip.ObjectAt(0)->CellText, tagged->WrappedText(true).split("\r\n"));
  // The expected lines above come from WrappedText itself, so this separate check is what shows
  // that the tags are really gone.
  EXPECT_FALSE(strip.ObjectAt(0)->CellText.join("").contains('<'));
}

TEST(MatrixPlace, PagesStackAndRecordTheirMargins) {
  TrpIEMatrix m;
  auto first = Text({38, 400, 100, 100});
  m.PlaceObject(*first);
  m.MarkPageEnd(TPrinterOrientation::poPortrait, true, 794, 1123, 10, 11, 20, 12, 0);
  auto second = Text({38, 40, 100, 20});
  m.PlaceObject(*second);
  m.MarkPageEnd(TPrinterOrientation::poLandscape, true, 1123, 794, 10, 11, 20, 12, 1);

  // The next page starts where the content of the previous one ended, not at the paper height: 400
  // + 100 = 500, so the second text lands at 500 + 40 = 540 and its page ends at 560.
  EXPECT_EQ(m.ObjectAt(1)->BoxTop, 540);
  ASSERT_EQ(m.MatrixPageCount(), 2);
  EXPECT_EQ(m.PageBottomAt(0), 500);
  EXPECT_EQ(m.PageBottomAt(1), 560);
  EXPECT_EQ(m.PageLeftMarginAt(0), 10);
  EXPECT_EQ(m.PageRightMarginAt(0), 20);
  // Both pages were given 10 for the left margin and 20 for the right, with the flag set to true;
  // the second page returns them swapped. Top and bottom stay in place.
  EXPECT_EQ(m.PageLeftMarginAt(1), 20);
  EXPECT_EQ(m.PageRightMarginAt(1), 10);
  EXPECT_EQ(m.PageTopMarginAt(1), 11);
  EXPECT_EQ(m.PageBottomMarginAt(1), 12);
  EXPECT_EQ(m.PageWidthAt(1), 1123);
  EXPECT_EQ(m.PageOrientationAt(1), TPrinterOrientation::poLandscape);

  // Outside the records.
  for (int i : {-1, 2}) {
    EXPECT_EQ(m.PageBottomAt(i), 0);
    EXPECT_EQ(m.PageLeftMarginAt(i), 0);
    EXPECT_EQ(m.PageHeightAt(i), 0);
    EXPECT_EQ(m.PageOrientationAt(i), TPrinterOrientation::poPortrait);
  }
  EXPECT_EQ(m.ObjectAt(m.CellObjectCount()), nullptr);
  EXPECT_EQ(m.ObjectAt(-1), nullptr);
}

TEST(MatrixPlace, PageHeaderAndFooterMarksFollowTheBandsAndTheirStandIns) {
  TrpReportPage page;
  auto* header = page.Add(std::make_unique<TrpPageHeader>());
  auto* data = page.Add(std::make_unique<TrpMasterData>());
  auto* footer = page.Add(std::make_unique<TrpPageFooter>());
  auto* title = header->Add(Text({0, 0, 100, 20}));
  title->Frame.DropShadow = true;
  auto* row = data->Add(Text({0, 0, 100, 20}));
  auto* box = footer->Add(Rectangle({0, 0, 100, 20}, clNone));

  TrpIEMatrix m;
  // The bands are named before any view is placed, because an object gets its header or footer
  // mark at the moment of placing.
  m.UsePageHeaderBand(header);
  m.UsePageFooterBand(footer);
  m.PlaceObject(*title);
  m.PlaceObject(*row);
  m.PlaceObject(*box);
  // The title makes three objects with its two shadow strips, the data row one, and the
  // transparent rectangle four lines. That puts the header at 0 to 2, the row at 3 and the footer
  // at 4 to 7.
  ASSERT_EQ(m.CellObjectCount(), 3 + 1 + 4);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(m.ObjectAt(i)->InPageHeader) << "title and its shadow " << i;
  EXPECT_FALSE(m.ObjectAt(3)->InPageHeader);
  EXPECT_FALSE(m.ObjectAt(3)->InPageFooter);
  for (int i = 4; i < 8; ++i) EXPECT_TRUE(m.ObjectAt(i)->InPageFooter) << "side " << i;

  // The next page knows no bands until the writer names them again.
  m.MarkPageEnd(TPrinterOrientation::poPortrait, false, 794, 1123, 10, 10, 10, 10, 0);
  m.PlaceObject(*title);
  EXPECT_FALSE(m.ObjectAt(m.CellObjectCount() - 1)->InPageHeader);
}

TEST(MatrixPlace, DuplicateEdgesAreCaughtAmongTheNewestHundred) {
  // With no merging, a duplicate that slipped past the check shows as a column of width 0.
  auto columnsAfter = [](int between) {
    TrpIEMatrix m;
    m.WithProgress = false;
    auto a = Text({0, 0, 5, 10});
    m.PlaceObject(*a);
    // Each filler adds two new column edges and reuses the row edges.
    for (int i = 0; i < between; ++i) {
      // Fillers start 10 apart and are 5 wide, so their edges never coincide: 49 of them add 98
      // column edges, and with 0 and 5 that makes exactly 100.
      auto filler = Text({1000.0 + 10 * i, 0, 5, 10});
      m.PlaceObject(*filler);
    }
    m.PlaceObject(*a);
    m.BuildGrid();
    // Taking off two edges per filler leaves those of the repeated object: 2 when its edges were
    // recognised, 4 when 0 and 5 were stored a second time.
    return m.GridWidth() - 2 * between;
  };
  EXPECT_EQ(columnsAfter(49), 2);  // edges 0 and 5 are among the newest 100: no duplicate
  EXPECT_EQ(columnsAfter(50), 4);  // the newest 100 are all fillers: 0 and 5 come again
}

}  // namespace
}  // namespace talaba
