// The showcase template prepares without a database and holds every object kind and setting
// that the exporters handle; its outline, anchors, page bands and formatted values come out
// where they belong.

#include <QLocale>
#include <QSet>
#include <gtest/gtest.h>

#include "paths.h"

#include "core/units.h"
#include "report/engine.h"
#include "report/template_reader.h"

namespace talaba {
namespace {

// Prepares showcase.xml once and keeps the result in two forms: the compact pages, which answer
// outline and anchor queries, and the unpacked object trees, which the tests walk. Each test
// builds its own instance, so nothing one test does to the pages reaches another.
struct Showcase {
  TrpCompactPages pages;
  // trees[i] is the unpacked page i, counted from 0, and owns its bands and objects. Pointers
  // handed out by Find stay valid only while this Showcase lives.
  std::vector<std::unique_ptr<TrpReportPage>> trees;
  Showcase() {
    TrpEngine engine(LoadTemplate(testing::SourceDir() + QStringLiteral("/templates/showcase.xml")),
                     {});
    engine.Run(pages);
    for (int i = 0; i < pages.PageCount(); ++i) trees.push_back(pages.PageAt(i));
  }
  template <class F>
  void ForEachView(F f) const {
    // Goes exactly two levels down, page to band to object, so the bands themselves are not passed
    // to f. The cast result is dereferenced at once, which requires whatever lies inside a band to
    // be a TrpView.
    for (const auto& page : trees)
      for (const auto& band : page->Objects())
        for (const auto& obj : band->Objects()) f(*As<TrpView>(obj.get()));
  }
  const TrpView* Find(const QString& name) const {
    const TrpView* found = nullptr;
    ForEachView([&](const TrpView& v) {
      // Names repeat when a band is printed for several rows. ForEachView cannot be stopped early,
      // so the check on found is what makes the first match in page order win over later ones.
      if (!found && v.Name == name) found = &v;
    });
    return found;
  }
  // Needs the name of a memo that is present on some prepared page; for a repeated name it gives
  // the text of the first one.
  QString Text(const QString& name) const { return As<TrpCustomMemoView>(Find(name))->Memo.join(QLatin1Char('\n')); }
};

// One pass over the prepared objects gathers the distinct values in sets and the on/off settings
// in flags, and the expectations follow at the end. The sets ignore repeats, so adding another
// object with a known style changes nothing, while removing the last one with some style fails the
// count.
TEST(Showcase, HoldsEveryKindAndSetting) {
  const Showcase s;
  ASSERT_EQ(s.pages.PageCount(), 5);
  QSet<QString> classes, frameStyles, brushes, aligns, shapes, checks, urls, formats;
  QSet<int> sides, rotations;
  bool shadow = false, perLine = false, underlines = false, charSpacing = false, paragraphGap = false, tags = false,
       highlight = false, rtl = false, cyrillic = false, arrows = false, notPrintable = false, picture = false,
       wordBreak = false;
  // Band class names are gathered separately because ForEachView passes on only what lies inside
  // the bands.
  for (const auto& page : s.trees)
    for (const auto& band : page->Objects()) classes << QString::fromLatin1(band->ClassName());
  s.ForEachView([&](const TrpView& v) {
    classes << QString::fromLatin1(v.ClassName());
    // A frame that draws nothing is left out, or its unused style and its empty side set would be
    // counted as shown.
    if (v.Frame.Drawn()) {
      frameStyles << QString::number(int(v.Frame.Style));
      sides << v.Frame.Typ;
    }
    shadow = shadow || v.Frame.DropShadow;
    perLine = perLine || !(v.Frame.LeftLine == v.Frame.RightLine);
    notPrintable = notPrintable || !v.Printable;
    EXPECT_TRUE(v.Visible) << v.Name.toStdString();
    if (!v.URL.isEmpty()) urls << v.URL.left(1);
    if (auto* m = As<TrpCustomMemoView>(&v)) {
      // A hatch counts only where the memo has a fill colour.
      if (m->Color != clNone) brushes << QString::number(int(m->BrushStyle));
      // The pair is stored, not two separate values, so the expected 12 counts combinations of
      // horizontal and vertical alignment.
      aligns << QStringLiteral("%1/%2").arg(int(m->HAlign)).arg(int(m->VAlign));
      rotations << m->Rotation;
      underlines = underlines || m->Underlines;
      charSpacing = charSpacing || m->CharSpacing > 0;
      paragraphGap = paragraphGap || m->ParagraphGap > 0;
      tags = tags || m->AllowHTMLTags;
      highlight = highlight || m->Highlight.Active;
      // U+0645 is the Arabic letter meem, so the flag needs real Arabic text as well as the
      // reading direction. U+04B3 below is a Cyrillic letter beyond the Russian alphabet, ha with
      // descender.
      rtl = rtl || (m->RTLReading && m->Text().contains(QChar(0x0645)));
      cyrillic = cyrillic || m->Text().contains(QChar(0x04B3));
      wordBreak = wordBreak || m->WordBreak;
      formats << QString::number(int(m->DisplayFormat.Kind));
    } else if (auto* l = As<TrpLineView>(&v)) {
      arrows = arrows || (l->ArrowStart && l->ArrowEnd);
    } else if (auto* sh = As<TrpShapeView>(&v)) {
      shapes << QString::number(int(sh->Shape));
    } else if (auto* p = As<TrpPictureView>(&v)) {
      picture = picture || (!p->Picture.Empty() && !p->Picture.IsMetafile());
    } else if (auto* c = As<TrpCheckBoxView>(&v)) {
      checks << (c->Checked ? QStringLiteral("c%1").arg(int(c->CheckStyle)) : QStringLiteral("u%1").arg(int(c->UncheckStyle)));
    }
  });
  for (const char* cls : {"TrpNullBand", "TrpPageHeader", "TrpPageFooter", "TrpReportTitle", "TrpHeader", "TrpMasterData",
                          "TrpFooter", "TrpReportSummary", "TrpChild", "TrpOverlay", "TrpMemoView", "TrpSysMemoView",
                          "TrpLineView", "TrpShapeView", "TrpPictureView", "TrpCheckBoxView"})
    EXPECT_TRUE(classes.contains(QLatin1String(cls))) << cls;
  EXPECT_EQ(frameStyles.size(), 8);
  EXPECT_EQ(sides.size(), 15);  // every non-empty combination (the empty one draws nothing)
  EXPECT_EQ(brushes.size(), 8);
  EXPECT_EQ(aligns.size(), 12);
  EXPECT_EQ(rotations, (QSet<int>{0, 90, 180, 270, 45}));
  EXPECT_EQ(shapes.size(), 7);
  EXPECT_EQ(checks, (QSet<QString>{QStringLiteral("c0"), QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3"),
                                   QStringLiteral("u0"), QStringLiteral("u1"), QStringLiteral("u2"), QStringLiteral("u3")}));
  EXPECT_EQ(urls, (QSet<QString>{QStringLiteral("h"), QStringLiteral("#"), QStringLiteral("@")}));
  EXPECT_EQ(formats.size(), 4);
  for (bool b : {shadow, perLine, underlines, charSpacing, paragraphGap, tags, highlight, rtl, cyrillic, arrows,
                 notPrintable, picture, wordBreak})
    EXPECT_TRUE(b);
  EXPECT_EQ(s.Find(QStringLiteral("Invisible")), nullptr);  // only visible objects are stored

  // The landscape pages: mirrored margins, a page colour, frame and background picture.
  const TrpReportPage& landscape = *s.trees[2];
  // A4 on its side at 96 dpi: 297 mm is 1122.5 px, rounded to 1123, and 210 mm is 793.7 px,
  // rounded to 794.
  EXPECT_EQ(landscape.Width, 1123);
  EXPECT_EQ(landscape.Height, 794);
  EXPECT_TRUE(landscape.MirrorMargins);
  EXPECT_NE(landscape.Color, clNone);
  EXPECT_TRUE(landscape.Frame.Drawn());
  EXPECT_FALSE(landscape.BackPicture.Empty());
}

TEST(Showcase, PageBandsComeOnEveryPageAndPageMacrosAreResolvedOrKept) {
  const Showcase s;
  for (int i = 0; i < s.pages.PageCount(); ++i) {
    SCOPED_TRACE(i);
    const TrpReportPage& page = *s.trees[i];
    const auto& bands = page.Objects();
    const auto header = std::find_if(bands.begin(), bands.end(), [](const auto& b) { return As<TrpPageHeader>(b.get()); });
    const auto footer = std::find_if(bands.begin(), bands.end(), [](const auto& b) { return As<TrpPageFooter>(b.get()); });
    // These two must stop the test, because the iterators are dereferenced right after.
    ASSERT_NE(header, bands.end());
    ASSERT_NE(footer, bands.end());
    EXPECT_EQ((*header)->Top, 0);
    EXPECT_NEAR((*footer)->Top + (*footer)->Height, page.PrintableHeight(), 1e-9);
    // Body bands lie between them.
    for (const auto& b : bands) {
      // The header and footer would fail their own limits, and overlays and null bands are not
      // held to them either.
      if (As<TrpPageHeader>(b.get()) || As<TrpPageFooter>(b.get()) || As<TrpOverlay>(b.get()) || As<TrpNullBand>(b.get()))
        continue;
      EXPECT_GE(b->Top, (*header)->Height - 1e-9);
      EXPECT_LE(b->Top + b->Height, (*footer)->Top + 1e-9) << b->Name.toStdString();
    }
    // Relies on the page number memo being the last object of the page header in the template.
    const QString pageText = As<TrpCustomMemoView>((*header)->Objects().back().get())->Text();
    // The page number is filled in while preparing, but the total is not known then, so its macro
    // stays in the stored text: the third page ends in "page 3 of [TOTALPAGES#]".
    EXPECT_TRUE(pageText.endsWith(QStringLiteral("page %1 of [TOTALPAGES#]").arg(i + 1), Qt::CaseInsensitive) ||
                pageText == QStringLiteral("Page %1 of [TOTALPAGES#]").arg(i + 1))
        << pageText.toStdString();
  }
  // Counted rows run over three landscape pages, each with its child band.
  int rows = 0;
  for (int i = 2; i < 5; ++i)
    for (const auto& b : s.trees[i]->Objects()) rows += b->Name == QLatin1String("Counted");
  EXPECT_EQ(rows, 40);
  EXPECT_EQ(s.Text(QStringLiteral("Literal")), QStringLiteral("[expressions] are kept as written here"));
  EXPECT_EQ(s.Text(QStringLiteral("Tagged2")), QStringLiteral("Tagged [TOTALPAGES#] pages"));
}

TEST(Showcase, ValuesAreFormattedAndHighlightedByTheirRow) {
  const Showcase s;
  QStringList rows;
  for (const auto& page : s.trees)
    for (const auto& band : page->Objects()) {
      // Each printed Items band becomes one string, its cells joined by "|" in object order, with
      // "!" after a highlighted cell. A single comparison then covers text, format, highlight and
      // row order.
      if (band->Name != QLatin1String("Items")) continue;
      QStringList cells;
      for (const auto& obj : band->Objects()) {
        const auto* m = As<TrpCustomMemoView>(obj.get());
        cells << m->Text() + (m->Highlight.Active ? QStringLiteral("!") : QString());
      }
      rows << cells.join(QLatin1Char('|'));
    }
  // The highlight follows the value of its own row: 145.00 and 250.50 are marked while 99.99 is
  // not. The second and third columns use different decimal signs in the same row, so the format
  // belongs to the memo and not to one common locale.
  EXPECT_EQ(rows, (QStringList{
                      QStringLiteral("Qalam|1.50|1 250,00|15.01.2024|Ha"),
                      QStringLiteral("Daftar|12.75|340,50|03.02.2024|Ha"),
                      QStringLiteral("Kitob|145.00!|12 000,00|30.11.2023|Yo'q"),
                      QStringLiteral("Sumka|250.50!|-75,25|08.03.2024|Ha"),
                      QStringLiteral("Chizg'ich|3.00|1 000 000,00|01.09.2022|Yo'q"),
                      QStringLiteral("Kompas|99.99|0,00|17.05.2024|Ha"),
                  }));
  EXPECT_EQ(s.Text(QStringLiteral("ItemsCount")), QStringLiteral("6 rows end on page 2"));
  // A check box decided by an expression: [LINE#] > 20 on the counted rows.
  int checked = 0;
  s.ForEachView([&](const TrpView& v) {
    if (v.Name == QLatin1String("CountedEven")) checked += As<TrpCheckBoxView>(&v)->Checked;
  });
  // Rows 21 to 40 satisfy the condition, which makes 20 of the 40.
  EXPECT_EQ(checked, 20);
}

TEST(Showcase, OutlineAndAnchorsPointAtTheirPageAndPosition) {
  // Not const, unlike in the other tests: moving through the outline changes the current level
  // kept in the pages.
  Showcase s;
  TrpCompactPages& p = s.pages;
  const double pageHeader = 26;
  // The title follows the page header on the first page: 10 mm margin + 26 px.
  int page = -1;
  double top = -1;
  ASSERT_TRUE(p.AnchorPage(QStringLiteral("top"), &page, &top));
  EXPECT_EQ(page, 0);
  EXPECT_NEAR(top, 10 * kPixelsPerMm + pageHeader, 1e-9);
  ASSERT_TRUE(p.AnchorPage(QStringLiteral("items"), &page, &top));
  EXPECT_EQ(page, 1);
  const TrpComponent* itemsHeader = nullptr;
  for (const auto& b : s.trees[1]->Objects())
    if (b->Name == QLatin1String("ItemsHeader")) itemsHeader = b.get();
  ASSERT_NE(itemsHeader, nullptr);
  // A band's Top is counted from the top margin and an anchor's from the paper edge, so the 10 mm
  // are added before comparing.
  EXPECT_NEAR(top, 10 * kPixelsPerMm + itemsHeader->Top, 1e-9);
  ASSERT_TRUE(p.AnchorPage(QStringLiteral("landscape"), &page, &top));
  EXPECT_EQ(page, 2);
  EXPECT_NEAR(top, 15 * kPixelsPerMm + pageHeader, 1e-9);
  EXPECT_FALSE(p.AnchorPage(QStringLiteral("nowhere"), &page, &top));

  // The outline, level by level.
  p.OutlineRoot();
  QStringList top_;
  for (int i = 0; i < p.OutlineCount(); ++i) {
    QString text;
    p.OutlineItem(i, &text, &page, &top);
    top_ << QStringLiteral("%1@%2").arg(text).arg(page);
  }
  EXPECT_EQ(top_, (QStringList{QStringLiteral("Showcase@0"), QStringLiteral("Frames@0"), QStringLiteral("Fills and hatches@0"),
                               QStringLiteral("Alignment@0"), QStringLiteral("Rotation@0"), QStringLiteral("Text@0"),
                               QStringLiteral("Lines@1"), QStringLiteral("Shapes@1"), QStringLiteral("Pictures@1"),
                               QStringLiteral("Check boxes@1"), QStringLiteral("Links@1"), QStringLiteral("Items@1"),
                               QStringLiteral("Landscape@2")}));
  // Indexes are counted from 0 within the current level, so 1 enters "Frames".
  p.OutlineDown(1);
  ASSERT_EQ(p.OutlineCount(), 2);
  QString text;
  p.OutlineItem(0, &text, &page, &top);
  EXPECT_EQ(text, QStringLiteral("Frame sides"));
  // Back to the top level first, since the next index counts there: entry 11 is "Items", whose six
  // children are the six item rows, the last being number 5.
  p.OutlineUp();
  p.OutlineDown(11);
  ASSERT_EQ(p.OutlineCount(), 6);
  p.OutlineItem(5, &text, &page, &top);
  EXPECT_EQ(text, QStringLiteral("Kompas"));
}

}  // namespace
}  // namespace talaba
