// Line breaking and measuring, checked against HarfBuzz advances of the same font files,
// computed here on a HarfBuzz font of our own; the shared TrpDrawText; the shaping cache; the
// glyphs the PDF writer records.

#include "text/layout.h"

#include <gtest/gtest.h>
#include <hb.h>

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "text/draw_text.h"
#include "text/font_face.h"
#include "text/font_fallback.h"
#include "text/font_lookup.h"
#include "text/shaping.h"

using namespace talaba;

namespace {

// Width in pixels of a text shaped by HarfBuzz directly from the font file that fontconfig
// gives for the face, at an em of em pixels, without kerning, plus spacing after every glyph.
// Every word and every space is shaped on its own with the properties HarfBuzz guesses for it
// (no joining or shaping crosses a space), so mixed Latin and Arabic lines measure right.
double HbWidth(const QString& face, TFontStyles style, const QString& text, double em, bool /*rtl*/,
               double spacing = 0) {
  const FontFileRef& ref = LookupFontFile(face, style & fsBold, style & fsItalic);
  hb_blob_t* blob = hb_blob_create_from_file(ref.path.toUtf8().constData());
  hb_face_t* hface = hb_face_create(blob, static_cast<unsigned>(ref.faceIndex));
  hb_font_t* font = hb_font_create(hface);
  const unsigned upem = hb_face_get_upem(hface);
  hb_font_set_scale(font, static_cast<int>(upem), static_cast<int>(upem));
  hb_feature_t noKern;
  hb_feature_from_string("-kern", -1, &noKern);
  double w = 0;
  int start = 0;
  while (start < text.size()) {
    int end = start + 1;
    const bool space = text.at(start) == u' ';
    while (!space && end < text.size() && text.at(end) != u' ') ++end;
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_utf16(buf, reinterpret_cast<const uint16_t*>(text.utf16()), static_cast<int>(text.size()),
                        static_cast<unsigned>(start), end - start);
    hb_buffer_guess_segment_properties(buf);
    hb_shape(font, buf, &noKern, 1);
    unsigned n = 0;
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    for (unsigned i = 0; i < n; ++i) w += pos[i].x_advance * em / upem + spacing;
    hb_buffer_destroy(buf);
    start = end;
  }
  hb_font_destroy(font);
  hb_face_destroy(hface);
  hb_blob_destroy(blob);
  return w;
}

TFont Font(const char* name, int pixels, TFontStyles style = 0) {
  TFont f;
  f.Name = QString::fromUtf8(name);
  f.SetHeight(-pixels);
  f.Style = style;
  return f;
}

QString FirstWord(const QString& line) { return line.section(u' ', 0, 0); }

}  // namespace

TEST(Layout, WrappedLinesFitAndAreGreedy) {
  struct Case {
    const char* face;
    int pixels;
    const char* text;
    double room;
    bool rtl;
    double spacing;
    int minLines;
  };
  const Case cases[] = {
      {"Arial", 13, "The quick brown fox jumps over the lazy dog", 100, false, 0, 3},
      {"Arial", 13, "Oʻzbekiston Respublikasi Oliy taʼlim vazirligi gʻolib talabalar roʻyxati", 150, false, 0,
       3},
      {"Times New Roman", 16, "Съешь же ещё этих мягких французских булок, да выпей чаю", 160, false, 0, 3},
      {"Courier New", 13, "ID Familiya Ism Kurs Fakultet Sana", 80, false, 0, 3},
      {"Noto Sans Arabic", 18, "السلام عليكم ورحمة الله وبركاته يا طلاب الجامعة", 150, true, 0, 2},
      {"DejaVu Sans", 13, "Talaba اسم الطالب 2024 kurs فاكولتة", 120, true, 0, 2},
      {"Arial", 13, "one two three four five six seven", 90, false, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LayoutOptions o;
    o.font = Font(c.face, c.pixels);
    o.width = c.room;
    o.rtl = c.rtl;
    o.charSpacing = c.spacing;
    const QString text = QString::fromUtf8(c.text);
    const TextLayout layout = LayoutText({text}, o);
    ASSERT_GE(static_cast<int>(layout.lines.size()), c.minLines);
    QStringList joined;
    double widest = 0;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
      const LayoutLine& line = layout.lines[i];
      SCOPED_TRACE(line.text.toStdString());
      joined << line.text;
      const double w = HbWidth(c.face, 0, line.text, c.pixels, c.rtl, c.spacing);
      EXPECT_NEAR(line.width, w, 1e-6);
      EXPECT_LE(w, c.room);
      widest = std::max(widest, w);
      if (i + 1 < layout.lines.size()) {
        // The next line's first word would not have fitted on this one.
        const QString longer = line.text + u' ' + FirstWord(layout.lines[i + 1].text);
        EXPECT_GT(HbWidth(c.face, 0, longer, c.pixels, c.rtl, c.spacing), c.room);
      }
    }
    EXPECT_EQ(joined.join(u' '), text);
    EXPECT_NEAR(layout.Width(), widest, 1e-6);
    EXPECT_EQ(layout.em, c.pixels);
  }
}

TEST(Layout, BreakingRules) {
  const TFont arial = Font("Arial", 13);
  auto lines = [&](const QStringList& text, double room, auto&& adjust) {
    LayoutOptions o;
    o.font = arial;
    o.width = room;
    adjust(o);
    QStringList out;
    for (const LayoutLine& l : LayoutText(text, o).lines) out << l.text;
    return out;
  };
  auto none = [](LayoutOptions&) {};
  const QString word = "Supercalifragilisticexpialidocious";

  // A long word overflows alone, or is cut where it stops fitting with word break.
  EXPECT_EQ(lines({"a " + word + " b"}, 60, none), QStringList({"a", word, "b"}));
  const QStringList cut = lines({word}, 60, [](LayoutOptions& o) { o.wordBreak = true; });
  ASSERT_GT(cut.size(), 2);
  EXPECT_EQ(cut.join(QString()), word);
  for (int i = 0; i < cut.size(); ++i) {
    EXPECT_LE(HbWidth("Arial", 0, cut[i], 13, false), 60);
    if (i + 1 < cut.size()) {
      EXPECT_GT(HbWidth("Arial", 0, cut[i] + cut[i + 1].at(0), 13, false), 60);
    }
  }
  // A room narrower than one letter still takes one letter per line.
  EXPECT_EQ(lines({"abc"}, 2, [](LayoutOptions& o) { o.wordBreak = true; }), QStringList({"a", "b", "c"}));

  // After a hyphen inside a word.
  const double hyphen = HbWidth("Arial", 0, "Ilmiy-", 13, false);
  EXPECT_EQ(lines({"Ilmiy-tadqiqot ishlari"}, hyphen + 1, none),
            QStringList({"Ilmiy-", "tadqiqot", "ishlari"}));
  EXPECT_EQ(lines({"a - b"}, 1, none), QStringList({"a", "-", "b"}));

  // Without word wrap only paragraphs make lines; CR LF, LF and CR inside a line do too, and
  // empty lines stay.
  EXPECT_EQ(lines({"one two three", "", "x\r\ny\nz\rw"}, 10, [](LayoutOptions& o) { o.wordWrap = false; }),
            QStringList({"one two three", "", "x", "y", "z", "w"}));
  // No room at all means no wrapping.
  EXPECT_EQ(lines({"one two three"}, 0, none), QStringList({"one two three"}));
  // Spaces at a break belong to neither line; leading spaces of a paragraph stay.
  const double one = HbWidth("Arial", 0, "  one", 13, false);
  EXPECT_EQ(lines({"  one    two"}, one + 1, none), QStringList({"  one", "two"}));

  // The paragraph gap takes room from the first line of every paragraph, unless the text
  // continues a paragraph.
  const double both = HbWidth("Arial", 0, "aaa bbb", 13, false);
  auto gap = [](LayoutOptions& o) { o.paragraphGap = 10; };
  EXPECT_EQ(lines({"aaa bbb"}, both + 1, none), QStringList({"aaa bbb"}));
  EXPECT_EQ(lines({"aaa bbb", "aaa bbb ccc"}, both + 1, gap), QStringList({"aaa", "bbb", "aaa", "bbb ccc"}));
  EXPECT_EQ(lines({"aaa bbb"}, both + 1,
                  [](LayoutOptions& o) {
                    o.paragraphGap = 10;
                    o.firstParaBreak = true;
                  }),
            QStringList({"aaa bbb"}));
  LayoutOptions o;
  o.font = arial;
  o.width = both + 1;
  o.paragraphGap = 10;
  const TextLayout indented = LayoutText({"aaa bbb"}, o);
  EXPECT_EQ(indented.lines[0].indent, 10);
  EXPECT_EQ(indented.lines[1].indent, 0);
  EXPECT_NEAR(indented.Width(), 10 + HbWidth("Arial", 0, "aaa", 13, false), 1e-6);

  // Ideographs break between any two of them.
  LayoutOptions cjk;
  cjk.font = Font("WenQuanYi Micro Hei", 13);
  cjk.width = 13 * 3 + 1;
  QStringList han;
  for (const LayoutLine& l : LayoutText({"文泉驿微米黑字体"}, cjk).lines) han << l.text;
  EXPECT_EQ(han, QStringList({"文泉驿", "微米黑", "字体"}));
}

TEST(Layout, TagsChangeFacesAndStayOutOfTheWidth) {
  LayoutOptions o;
  o.font = Font("Arial", 13);
  o.allowTags = true;
  o.width = 1000;
  const TextLayout layout = LayoutText({"<b>Talaba</b> ro'yxati <i>2024</i> H<sub>2</sub>O"}, o);
  ASSERT_EQ(layout.lines.size(), 1u);
  const LayoutLine& line = layout.lines[0];
  EXPECT_EQ(line.text, QString("Talaba ro'yxati 2024 H2O"));
  EXPECT_EQ(line.source, QString("<b>Talaba</b> ro'yxati <i>2024</i> H<sub>2</sub>O"));
  const double expected =
      HbWidth("Arial", fsBold, "Talaba", 13, false) + HbWidth("Arial", 0, " ro'yxati ", 13, false) +
      HbWidth("Arial", fsItalic, "2024", 13, false) + HbWidth("Arial", 0, " H", 13, false) +
      HbWidth("Arial", 0, "2", 13 * 2.0 / 3.0, false) + HbWidth("Arial", 0, "O", 13, false);
  EXPECT_NEAR(line.width, expected, 1e-6);
  ASSERT_EQ(line.spans.size(), 6u);
  EXPECT_TRUE(LookupFontFile("Arial", true, false).path == line.spans[0].face->path());
  EXPECT_GT(line.spans[4].baseline, 0);  // subscript drops

  // Tags are text when not allowed; <nowrap> keeps its spaces from breaking.
  o.allowTags = false;
  EXPECT_EQ(LayoutText({"<b>x</b>"}, o).lines[0].text, QString("<b>x</b>"));
  o.allowTags = true;
  o.width = 20;
  QStringList broken;
  for (const LayoutLine& l : LayoutText({"<nowrap>aaa bbb</nowrap> ccc"}, o).lines) broken << l.text;
  EXPECT_EQ(broken, QStringList({"aaa bbb", "ccc"}));
  // A tag spanning a break: the look carries over, the sources keep the tags.
  o.width = HbWidth("Arial", fsBold, "one two", 13, false) + 1;
  const TextLayout split = LayoutText({"<b>one two three</b>"}, o);
  ASSERT_EQ(split.lines.size(), 2u);
  EXPECT_EQ(split.lines[1].text, QString("three"));
  EXPECT_EQ(split.lines[1].spans[0].style.Style, fsBold);
  EXPECT_EQ(split.JoinedSource(), QString("<b>one two\r\nthree</b>"));
  EXPECT_EQ(split.JoinedText(), QString("one two\r\nthree"));
}

TEST(Layout, SharedDrawTextFollowsTheWriterCalls) {
  TrpLayoutLock layout;
  layout->UseFont(Font("Arial", 13));
  layout->UseTextOptions(true, false, false, false, true, true, 0);
  layout->UseSpacing(0, 0, 2);
  layout->UseBox(TrpDrawText::TextRect(10, 10, 110, 200), TrpDrawText::TextRect(10, 10, 110, 200), 1, 1, 1);
  layout->UseLines({"The quick brown fox jumps over the lazy dog"});
  EXPECT_EQ(layout->LayoutLineHeight(), 15);  // em 13 + line spacing 2
  const QString broken = layout->LayoutLines();
  EXPECT_EQ(broken, QString("The quick brown\r\nfox jumps over\r\nthe lazy dog"));
  double widest = 0;
  for (const QString& l : broken.split("\r\n")) widest = std::max(widest, HbWidth("Arial", 0, l, 13, false));
  EXPECT_NEAR(layout->LayoutTextWidth(), widest, 1e-6);

  // Each line measured on its own, as the PDF writer measures it.
  layout->UseLines({"fox jumps over"});
  EXPECT_NEAR(layout->LayoutTextWidth(), HbWidth("Arial", 0, "fox jumps over", 13, false), 1e-6);

  // Rotated across the box, lines break at its height (190), not its width (100).
  for (int rotation : {90, 135, 270, 359}) {
    SCOPED_TRACE(rotation);
    layout->UseTextOptions(true, false, false, false, true, true, rotation);
    layout->UseLines({"The quick brown fox jumps over the lazy dog and the cat"});
    const QStringList lines = layout->LayoutLines().split("\r\n");
    EXPECT_EQ(lines.size(), 2);
    for (const QString& l : lines) EXPECT_LE(HbWidth("Arial", 0, l, 13, false), 190);
  }
  layout->UseTextOptions(true, false, false, false, true, true, 180);
  EXPECT_GE(layout->LayoutLines().split("\r\n").size(), 4);

  // Tagged lines keep their tags; spacing and paragraph gap enter the width.
  layout->UseTextOptions(true, true, false, false, true, true, 0);
  layout->UseSpacing(7, 1.5, 4);
  layout->UseLines({"<b>ab</b>c"});
  EXPECT_EQ(layout->LayoutLines(), QString("<b>ab</b>c"));
  EXPECT_NEAR(layout->LayoutTextWidth(),
              7 + HbWidth("Arial", fsBold, "ab", 13, false, 1.5) + HbWidth("Arial", 0, "c", 13, false, 1.5),
              1e-6);
  EXPECT_EQ(layout->LayoutLineHeight(), 17);
  layout->UseLines({});
  EXPECT_EQ(layout->LayoutLines(), QString());
  EXPECT_EQ(layout->LayoutTextWidth(), 0);
}

TEST(Layout, SharedInstanceIsExclusive) {
  TrpDrawText& shared = TrpDrawText::Shared();
  shared.AcquireLayout();
  shared.AcquireLayout();  // the same thread may take it again
  std::atomic<bool> entered{false};
  std::thread other([&] {
    TrpLayoutLock lock;
    entered = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(entered);
  shared.ReleaseLayout();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(entered);
  shared.ReleaseLayout();
  other.join();
  EXPECT_TRUE(entered);
}

TEST(Shaping, SameTextInSameFontIsShapedOnce) {
  LayoutOptions o;
  o.font = Font("Arial", 13);
  o.width = 80;
  const QStringList text = {QString("cache check %1 with several words to wrap").arg(rand())};
  LayoutText(text, o);
  const ShapeCacheStats before = ShapeCacheStatistics();
  const TextLayout again = LayoutText(text, o);
  const ShapeCacheStats after = ShapeCacheStatistics();
  EXPECT_EQ(after.misses, before.misses);
  EXPECT_GT(after.hits, before.hits);
  // The same line shaped for the PDF is the same cached shaping.
  GlyphsForPdf(o.font, again.lines[0].text, false);
  EXPECT_EQ(ShapeCacheStatistics().misses, before.misses);
  EXPECT_LE(after.size, after.capacity);
}

TEST(Shaping, PdfGlyphsInVisualOrderWithTheirCharacters) {
  struct Case {
    const char* face;
    const char* text;
    bool rtl;
  };
  const Case cases[] = {{"Arial", "Talaba roʻyxati", false},
                        {"Noto Sans Arabic", "لا إله", true},  // lam-alef ligatures
                        {"DejaVu Sans", "abc سلام 12", true},
                        {"Noto Sans Math", "𝐀𝐁 x", false}};  // beyond the basic plane
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QString text = QString::fromUtf8(c.text);
    TFont font = Font(c.face, 13);
    const std::vector<PdfGlyph> glyphs = GlyphsForPdf(font, text, c.rtl);
    ASSERT_FALSE(glyphs.empty());
    // Every character is carried by exactly one first glyph of a cluster.
    QString carried;
    for (const PdfGlyph& g : glyphs)
      if (g.firstOfCluster) carried += g.chars;
    QString sorted = carried, original = text;
    std::sort(sorted.begin(), sorted.end());
    std::sort(original.begin(), original.end());
    EXPECT_EQ(sorted, original);
    int sum = 0;
    for (const PdfGlyph& g : glyphs) {
      EXPECT_NE(g.glyph, 0) << "missing glyph";
      sum += g.advance;
    }
    // Advances in thousandths of the em, each rounded: the sum is the line's width within
    // half a unit per glyph.
    const double exact = HbWidth(c.face, 0, text, 1000, c.rtl);
    EXPECT_NEAR(sum, exact, 0.5 * glyphs.size());
  }
  // A right-to-left line comes out right to left: the last letter of the word is leftmost.
  const std::vector<PdfGlyph> kitob =
      GlyphsForPdf(Font("Noto Sans Arabic", 13), QString::fromUtf8("كتاب"), true);
  ASSERT_EQ(kitob.size(), 4u);
  EXPECT_EQ(kitob.front().chars, QString::fromUtf8("ب"));
  EXPECT_EQ(kitob.back().chars, QString::fromUtf8("ك"));
  // Mixed in a right-to-left paragraph: the number leftmost, the Latin word rightmost, each
  // left to right inside.
  const std::vector<PdfGlyph> mixed =
      GlyphsForPdf(Font("DejaVu Sans", 13), QString::fromUtf8("abc سلام 12"), true);
  ASSERT_GE(mixed.size(), 9u);
  EXPECT_EQ(mixed[0].chars + mixed[1].chars, QString("12"));
  EXPECT_EQ(mixed[mixed.size() - 3].chars + mixed[mixed.size() - 2].chars + mixed.back().chars,
            QString("abc"));
  // Read left to right, the Latin word comes first; the number after Arabic letters joins their
  // right-to-left run and stands to their left, so the first Arabic letter ends the line.
  const std::vector<PdfGlyph> ltr =
      GlyphsForPdf(Font("DejaVu Sans", 13), QString::fromUtf8("abc سلام 12"), false);
  EXPECT_EQ(ltr.front().chars, QString("a"));
  EXPECT_EQ(ltr.back().chars, QString::fromUtf8("س"));
  const std::vector<PdfGlyph> lamAlef =
      GlyphsForPdf(Font("Noto Sans Arabic", 13), QString::fromUtf8("لا"), true);
  ASSERT_EQ(lamAlef.size(), 1u);
  EXPECT_EQ(lamAlef[0].chars, QString::fromUtf8("لا"));
  EXPECT_TRUE(GlyphsForPdf(Font("Arial", 13), QString(), false).empty());
}

TEST(Fallback, CharactersTheFaceLacksGoToAFaceThatHasThem) {
  struct Case {
    const char* text;
    TFontStyles style;
    bool rtl;
  };
  // The Arial stand-in has no Arabic; the space after the Latin word stays with it, and a
  // combining mark stays with the letter it follows.
  const Case cases[] = {{"Ali محمد", 0, false},
                        {"Ali محمد", fsBold, false},
                        {"محمّد و Ali", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QString text = QString::fromUtf8(c.text);
    const bool bold = c.style & fsBold;
    const FontFace& arial = FaceFor("Arial", bold, false);
    ASSERT_FALSE(arial.HasGlyph(U'م')) << "the test needs a face without Arabic";
    std::vector<FaceSpan> spans;
    AppendFallbackSpans(text, 0, static_cast<int>(text.size()), arial, bold, false, spans);
    ASSERT_GE(spans.size(), 2u);
    int covered = 0;
    for (const FaceSpan& s : spans) {
      EXPECT_EQ(s.start, covered);
      covered += s.length;
      const QString piece = text.mid(s.start, s.length);
      const bool arabic = piece.contains(QRegularExpression("[\\x{0600}-\\x{06FF}]"));
      if (arabic) {
        EXPECT_NE(s.face, &arial) << piece.toStdString();
        EXPECT_FALSE(FallbackFamily(*s.face).isEmpty());
        EXPECT_EQ(&FaceFor(FallbackFamily(*s.face), bold, false), s.face) << "found again by its name";
      } else {
        EXPECT_EQ(s.face, &arial) << piece.toStdString();
      }
    }
    EXPECT_EQ(covered, text.size());

    // The layout measures with the same faces: its width is the sum of the HarfBuzz advances of
    // each piece in its own face's file.
    LayoutOptions o;
    o.font = Font("Arial", 16, c.style);
    o.rtl = c.rtl;
    const TextLayout layout = LayoutText({text}, o);
    ASSERT_EQ(layout.lines.size(), 1u);
    double expected = 0;
    for (const FaceSpan& s : spans) {
      const QString family = s.face == &arial ? QStringLiteral("Arial") : FallbackFamily(*s.face);
      expected += HbWidth(family, c.style, text.mid(s.start, s.length), layout.em, c.rtl);
    }
    EXPECT_NEAR(layout.lines[0].width, expected, 1e-6);
    ASSERT_EQ(layout.lines[0].spans.size(), spans.size());
    for (size_t k = 0; k < spans.size(); ++k) EXPECT_EQ(layout.lines[0].spans[k].face, spans[k].face);

    // The PDF's glyphs: none is .notdef, and each names the face it belongs to.
    const std::vector<PdfGlyph> glyphs = GlyphsForPdf(o.font, text, c.rtl);
    bool fallbackSeen = false;
    for (const PdfGlyph& g : glyphs) {
      EXPECT_NE(g.glyph, 0) << g.chars.toStdString();
      ASSERT_NE(g.face, nullptr);
      fallbackSeen |= g.face != &arial;
    }
    EXPECT_TRUE(fallbackSeen);
  }
}

TEST(Fallback, LinesTheFaceCoversKeepOneSpan) {
  const FontFace& arial = FaceFor("Arial", false, false);
  const QString text = QString::fromUtf8("Oʻrinboyev Gʻani — Ўринбоев\tҒани");
  std::vector<FaceSpan> spans;
  AppendFallbackSpans(text, 0, static_cast<int>(text.size()), arial, false, false, spans);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].face, &arial);
  EXPECT_EQ(spans[0].length, text.size());
  for (const PdfGlyph& g : GlyphsForPdf(Font("Arial", 13), text, false)) EXPECT_EQ(g.face, &arial);
}
