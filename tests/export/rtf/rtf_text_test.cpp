#include "export/rtf/rtf_text.h"

#include <gtest/gtest.h>

#include "export/rtf/rtf_tables.h"

namespace talaba {
namespace {

struct EscapeCase {
  const char* name;
  QString in;
  QByteArray out;  // escaped, then encoded
};

TEST(RtfText, EscapesAndEncodes) {
  const EscapeCase cases[] = {
      {"braces and backslash", "a{b}c\\d", "a\\{b\\}c\\\\d"},
      {"two lines", "x\r\ny", "x\\line\r\ny"},
      {"line end at the very end stays bare", "x\r\n", "x\r\n"},
      {"lone CR and LF copied", "a\rb\nc", "a\rb\nc"},
      {"Latin-1", QString(QChar(233)), "\\u233\\'3f"},
      {"Uzbek turned comma", QString::fromUtf8("oʻgʻ"), "o\\u699\\'3fg\\u699\\'3f"},
      {"Cyrillic", QString::fromUtf8("Ж"), "\\u1046\\'3f"},
      {"above 32767", QString(QChar(0xFB01)), "\\u64257\\'3f"},
      {"outside the basic plane: both halves", QString::fromUcs4(U"\U0001D400"), "\\u55349\\'3f\\u56320\\'3f"},
  };
  for (const EscapeCase& c : cases) EXPECT_EQ(EncodeText(EscapeText(c.in)), c.out) << c.name;
}

// Only one CR LF pair goes, so text ending in an intended blank line keeps it.
TEST(RtfText, StripsOneTrailingLineBreak) {
  EXPECT_EQ(StripTrailingLineBreak("x\r\n\r\n"), "x\r\n");
  EXPECT_EQ(StripTrailingLineBreak("x\r\n"), "x");
  EXPECT_EQ(StripTrailingLineBreak("\r\n"), "");
  EXPECT_EQ(StripTrailingLineBreak("\n"), "\n");  // a single character stays
  EXPECT_EQ(StripTrailingLineBreak("x"), "x");
}

TEST(RtfText, RoundsHalvesToEven) {
  EXPECT_EQ(RoundedText(2.5), "2");
  EXPECT_EQ(RoundedText(3.5), "4");
  EXPECT_EQ(RoundedText(-2.5), "-2");
  EXPECT_EQ(RoundedText(794 * 15.02), "11926");
  EXPECT_EQ(RoundedText(1123 * 15.02), "16867");
  EXPECT_EQ(RoundedText(10 * 56.48), "565");
}

TEST(RtfText, HexLinesHold64BytesEach) {
  QByteArray data(130, '\xAB');
  QByteArray out;
  AppendHexLines(out, data);
  const QList<QByteArray> lines = out.split('\n');
  ASSERT_EQ(lines.size(), 4);  // three lines and the empty piece after the last LF
  EXPECT_EQ(lines[0].size(), 129);  // 128 digits + CR
  EXPECT_EQ(lines[2], "ABAB\r");
  // A full last line must not be followed by an empty one.
  QByteArray exact;
  AppendHexLines(exact, QByteArray(64, '\x01'));
  EXPECT_EQ(exact.count('\n'), 1);
}

TEST(RtfTables, FontsIgnoreCaseAndKeepTheirFirstCharset) {
  RtfFontTable fonts;
  EXPECT_EQ(fonts.FontIndex("Arial", 0), 0);
  EXPECT_EQ(fonts.FontIndex("Times New Roman", 204), 1);
  // The second request finds the first entry despite the capitals, and its charset 204 is ignored
  // in favour of the stored 0.
  EXPECT_EQ(fonts.FontIndex("ARIAL", 204), 0);
  QByteArray out;
  fonts.Write(out);
  EXPECT_EQ(out, "{\\fonttbl{\\f0\\fcharset0 Arial}{\\f1\\fcharset204 Times New Roman}}\r\n");
}

TEST(RtfTables, ColoursShareEqualDefinitionsAndLinesStayBelow255) {
  RtfColorTable colors;
  EXPECT_EQ(colors.ColorIndex(clWhite), 1);
  EXPECT_EQ(colors.ColorIndex(clBlack), 2);
  EXPECT_EQ(colors.ColorIndex(clNone), 1);  // no colour resolves to white
  EXPECT_EQ(colors.ColorIndex(clBlack), 2);
  // These definitions take 23 or 24 characters each, over 900 together, which forces the table
  // onto several lines.
  for (int i = 0; i < 40; ++i) colors.ColorIndex(RGBColor(i, 100, 200));
  QByteArray out;
  colors.Write(out);
  EXPECT_TRUE(out.startsWith("{\\colortbl;\\red255\\green255\\blue255;\\red0\\green0\\blue0;"));
  EXPECT_TRUE(out.endsWith("}\r\n"));
  for (const QByteArray& line : out.split('\n'))
    EXPECT_LT(line.size(), 256) << line.constData();  // 254 characters at most, plus the CR
  EXPECT_GT(out.count('\n'), 1);
}

}  // namespace
}  // namespace talaba
