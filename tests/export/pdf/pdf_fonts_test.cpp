// Fonts as readers see them: which report fonts share a PDF font, their names, embedding whole
// or as a subset, collection and CFF faces, and the ToUnicode map that copy and search use.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "pdf_test_util.h"

namespace talaba {
namespace {

using namespace pdftest;

class PdfFonts : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString file = dir.filePath("fonts.pdf");
  TrpPageList pages;
  TrpPDFExport filter;

  std::unique_ptr<TrpReportPage> page = NewPage();

  TrpMemoView* Add(const QString& text, const QString& face, int size = 10, TFontStyles style = 0) {
    TrpMemoView* memo = AddMemo(BandOf(*page), 10, 10 + 30 * count_++, 500, 24, text, face, size);
    memo->Font.Style = style;
    return memo;
  }
  QByteArray Export() {
    pages.Clear();
    pages.Append(std::unique_ptr<TrpReportPage>(static_cast<TrpReportPage*>(page->CloneTree().release())));
    ExportPages(filter, pages, file);
    return ReadFile(file);
  }
  QString Fonts() { return RunTool("pdffonts", {file}).out; }
  QString Text() { return RunTool("pdftotext", {"-layout", file, "-"}).out; }
  int count_ = 0;
};

TEST_F(PdfFonts, WhichFontsAreShared) {
  Add("ten", "Arial", 10);
  Add("fourteen", "Arial", 14);
  Add("bold", "Arial", 10, fsBold);
  Add("underlined", "Arial", 10, fsUnderline);
  Add("serif", "Times New Roman", 12, fsBold | fsItalic);
  Add("italic", "Arial", 10, fsItalic);
  filter.Compressed = false;
  const QByteArray pdf = Export();
  EXPECT_TRUE(pdf.contains("/F0 10 Tf\r\n"));
  EXPECT_TRUE(pdf.contains("/F0 14 Tf\r\n"));  // size is not part of the key
  EXPECT_TRUE(pdf.contains("/F1 10 Tf\r\n"));
  EXPECT_TRUE(pdf.contains("/F2 10 Tf\r\n"));
  EXPECT_TRUE(pdf.contains("/F3 12 Tf\r\n"));
  EXPECT_TRUE(pdf.contains("/F4 10 Tf\r\n"));
  EXPECT_FALSE(pdf.contains("/F5 "));
  EXPECT_TRUE(pdf.contains("/Font << /F0 "));
  // Underline never appears in a name, so two fonts are called Arial; subsets carry a tag.
  EXPECT_EQ(pdf.count("/FontFamily /Arial\r\n"), 2);
  EXPECT_TRUE(pdf.contains("/FontFamily /Arial,Bold\r\n"));
  EXPECT_TRUE(pdf.contains("/FontFamily /Times#20New#20Roman,BoldItalic\r\n"));
  EXPECT_TRUE(pdf.contains("/CMapName /Times#20New#20Roman+BoldItalic def\r\n"));
  EXPECT_TRUE(QString::fromLatin1(pdf).contains(QRegularExpression("/BaseFont /[A-Z]{6}\\+Arial,Bold\r\n")));
  EXPECT_TRUE(pdf.contains("/StemV 166\r\n"));
  EXPECT_TRUE(pdf.contains("/StemV 88\r\n"));
  EXPECT_TRUE(pdf.contains("/ItalicAngle -12\r\n")) << "degrees, not tenths";
  EXPECT_TRUE(pdf.contains("/Ordering (UCS)\r\n/Ordering (Identity)\r\n"));
  const QString text = Text();
  for (const char* word : {"ten", "fourteen", "bold", "underlined", "serif"})
    EXPECT_TRUE(text.contains(word)) << word << text.toStdString();
}

TEST_F(PdfFonts, EmbeddingWholeSubsetOrNot) {
  // DejaVu Sans is installed under its own name; Arial is Liberation Sans here, so it is
  // embedded whatever the settings say.
  Add("DejaVu Sans words", "DejaVu Sans");
  Add("Arial words", "Arial");
  const struct {
    bool embedded, subset;
    const char* dejavu;  // pdffonts emb and sub columns
    const char* arial;
  } cases[] = {
      {false, true, "no +no", "yes +yes"},
      {false, false, "no +no", "yes +no"},
      {true, false, "yes +no", "yes +no"},
      {true, true, "yes +yes", "yes +yes"},
  };
  qint64 whole = 0, subset = 0;
  for (const auto& c : cases) {
    filter.EmbeddedFonts = c.embedded;
    filter.SubsetFonts = c.subset;
    Export();
    const QString fonts = Fonts();
    EXPECT_TRUE(
        fonts.contains(QRegularExpression(QString("DejaVu.*CID TrueType +Identity-H +%1").arg(c.dejavu))))
        << fonts.toStdString();
    EXPECT_TRUE(
        fonts.contains(QRegularExpression(QString("Arial.*CID TrueType +Identity-H +%1").arg(c.arial))))
        << fonts.toStdString();
    const ToolResult check = RunTool("qpdf", {"--check", file});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    // A font that is not embedded can only be drawn from a reader's own copy of the face, and
    // mutool says so; nothing else.
    EXPECT_EQ(MutoolComplaints(file, dir.filePath("p%d.png")).toStdString(),
              c.embedded ? "" : "warning: non-embedded font using identity encoding: DejaVu Sans")
        << c.embedded << c.subset;
    EXPECT_TRUE(Text().contains("DejaVu Sans words"));
    if (c.embedded) (c.subset ? subset : whole) = QFileInfo(file).size();
  }
  EXPECT_LT(subset * 5, whole);
}

TEST_F(PdfFonts, CollectionAndCffFaces) {
  const struct {
    const char* face;
    const char* text;
    const char* type;
    const char* program;
  } cases[] = {
      {"WenQuanYi Micro Hei", "Talaba 学生", "CID TrueType", "/FontFile2 "},
      {"Nimbus Sans", "Nimbus talaba", "CID Type 0C \\(OT\\)", "/FontFile3 "},
  };
  for (bool subset : {false, true}) {
    for (const auto& c : cases) {
      page = NewPage();
      count_ = 0;
      Add(QString::fromUtf8(c.text), c.face);
      filter.EmbeddedFonts = true;
      filter.SubsetFonts = subset;
      filter.Compressed = false;
      const QByteArray pdf = Export();
      EXPECT_FALSE(pdf.contains("ttcf")) << c.face;  // never a whole collection
      EXPECT_TRUE(pdf.contains(c.program)) << c.face;
      const QString fonts = Fonts();
      EXPECT_TRUE(fonts.contains(QRegularExpression(QString("%1 +Identity-H +yes").arg(c.type))))
          << fonts.toStdString();
      EXPECT_EQ(MutoolComplaints(file, dir.filePath("p%d.png")).toStdString(), "") << c.face << subset;
      EXPECT_TRUE(Text().contains(QString::fromUtf8(c.text))) << c.face << Text().toStdString();
      const ToolResult check = RunTool("qpdf", {"--check", file});
      EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    }
  }
}

TEST_F(PdfFonts, ToUnicodeGivesEveryGlyphItsCharacters) {
  // "fi" and "ffi" shape into ligatures in DejaVu Sans; the Hebrew line is reordered; every
  // glyph must still copy as its own letters.
  Add("office finance", "DejaVu Sans");
  TrpMemoView* rtl = Add(QString::fromUtf8("שלום עולם"), "DejaVu Sans");
  rtl->RTLReading = true;
  Add(QString::fromUtf8("Oʻrinboyev Gʻani — Ўринбоев Ғани"), "Arial");
  filter.Compressed = false;
  const QByteArray pdf = Export();
  EXPECT_TRUE(pdf.contains("> <00660069>\r\n") || pdf.contains("> <006600660069>\r\n"))
      << "no ligature mapped";
  const QString text = Text();
  EXPECT_TRUE(text.contains("office finance")) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("Oʻrinboyev Gʻani — Ўринбоев Ғани"))) << text.toStdString();
  const ToolResult raw = RunTool("pdftotext", {"-raw", file, "-"});
  EXPECT_TRUE(raw.out.contains(QString::fromUtf8("שלום")) && raw.out.contains(QString::fromUtf8("עולם")))
      << raw.out.toStdString();
  const ToolResult py =
      PyPdf("import sys,pypdf\nprint(pypdf.PdfReader(sys.argv[1]).pages[0].extract_text())", file);
  EXPECT_TRUE(py.out.contains("office finance")) << py.out.toStdString();
}

TEST_F(PdfFonts, CharactersTheFaceLacksAreWrittenInAFallbackFont) {
  // The Arial stand-in has no Arabic: the Arabic word goes to a font of its own inside the same
  // text object, and the next line starts in Arial again.
  Add(QString::fromUtf8("Ali محمد"), "Arial");
  Add("Latin after", "Arial");
  filter.Compressed = false;
  const QByteArray pdf = Export();
  EXPECT_TRUE(QString::fromLatin1(pdf).contains(
      QRegularExpression("/F0 10 Tf\r\n.*BT\r\n[^\r]* Td\r\n<[0-9A-F]+> Tj\r\n/F1 10 Tf\r\n<[0-9A-F]+> Tj\r\n"
                         "/F0 10 Tf\r\nET\r\n",
                         QRegularExpression::DotMatchesEverythingOption)))
      << pdf.left(3000).toStdString();
  const QStringList fonts = Fonts().split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
  ASSERT_EQ(fonts.size(), 2) << Fonts().toStdString();
  EXPECT_TRUE(fonts[0].startsWith("Arial") || fonts[0].contains("+Arial ")) << fonts[0].toStdString();
  EXPECT_FALSE(fonts[1].contains("Arial")) << fonts[1].toStdString();
  // The report never named the fallback face, so it is embedded even without EmbeddedFonts, and a
  // reader draws it without complaint.
  EXPECT_TRUE(fonts[1].contains(QRegularExpression("Identity-H +yes +yes"))) << fonts[1].toStdString();
  EXPECT_EQ(MutoolComplaints(file, dir.filePath("f%d.png")).toStdString(), "");
  const ToolResult raw = RunTool("pdftotext", {"-raw", file, "-"});
  EXPECT_TRUE(raw.out.contains("Ali")) << raw.out.toStdString();
  EXPECT_TRUE(raw.out.contains(QString::fromUtf8("محمد"))) << raw.out.toStdString();
  EXPECT_TRUE(raw.out.contains("Latin after")) << raw.out.toStdString();
}

TEST_F(PdfFonts, LatinLinesKeepOneFontAndTheirBytes) {
  Add("Latin only", "Arial");
  filter.Compressed = false;
  const QByteArray pdf = Export();
  // One font switch for the object, one glyph string for the line, nothing else in between.
  EXPECT_EQ(pdf.count(" Tf\r\n"), 1);
  EXPECT_TRUE(QString::fromLatin1(pdf).contains(QRegularExpression("Td\r\n<[0-9A-F]{40}> Tj\r\nET\r\n")));
  EXPECT_EQ(Fonts().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 3) << Fonts().toStdString();
}

}  // namespace
}  // namespace talaba
