// Formatting tags: parsing and the expansion into items that the RTF writer reads.

#include <gtest/gtest.h>

#include "text/html_tags.h"

using namespace talaba;

namespace {

// The look of each visible character as one letter: B bold, I italic, U underline, S strike,
// b subscript, p superscript, N no-wrap, '.' plain; several letters for one character are
// written in brackets.
std::string Looks(const TaggedText& t) {
  std::string out;
  for (const TrpHTMLStyle& s : t.styles) {
    std::string one;
    if (s.Style & fsBold) one += 'B';
    if (s.Style & fsItalic) one += 'I';
    if (s.Style & fsUnderline) one += 'U';
    if (s.Style & fsStrikeOut) one += 'S';
    if (s.SubType == TrpHTMLSubType::hsSubscript) one += 'b';
    if (s.SubType == TrpHTMLSubType::hsSuperscript) one += 'p';
    if (s.NoWrap) one += 'N';
    out += one.empty() ? "." : one.size() == 1 ? one : "[" + one + "]";
  }
  return out;
}

}  // namespace

TEST(Tags, ParseTable) {
  struct Case {
    const char* source;
    const char* text;
    const char* looks;
  };
  const Case cases[] = {
      {"plain", "plain", "....."},
      {"a<b>b</b>c", "abc", ".B."},
      {"<B>x</B><I>y</i><u>z</U><S>w</s>", "xyzw", "BIUS"},
      {"<strike>x</strike>y", "xy", "S."},
      {"H<sub>2</sub>O x<sup>2</sup>", "H2O x2", ".b...p"},
      {"<b><i>x</i>y</b>z", "xyz", "[BI]B."},
      {"<b><b>x</b>y</b>z", "xyz", "BB."},                           // nesting counts
      {"<b>open to the end", "open to the end", "BBBBBBBBBBBBBBB"},  // unclosed
      {"x</b>y", "xy", ".."},                                        // closing with nothing open
      {"<sup>a<sub>b</sub>c</sup>", "abc", "pbp"},
      {"<nowrap>a b</nowrap> c", "a b c", "NNN.."},
      {"a <q>b</q> <br> c", "a <q>b</q> <br> c", "................."},  // unknown tags are text
      {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2", "..............."},
      {"a<b", "a<b", "..."},               // no ">"
      {"<b x>y</b>", "<b x>y", "......"},  // a known name with junk is text
      {"<b>line one\nline two</b>", "line one\nline two", "BBBBBBBBBBBBBBBBB"},  // across lines
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const TaggedText t = ParseTags(QString::fromUtf8(c.source), TrpHTMLStyle{});
    EXPECT_EQ(t.text.toStdString(), c.text);
    EXPECT_EQ(Looks(t), c.looks);
    ASSERT_EQ(t.sourceIndex.size(), static_cast<size_t>(t.text.size()));
    for (int k = 0; k < t.text.size(); ++k)
      EXPECT_EQ(QString::fromUtf8(c.source).at(t.sourceIndex[static_cast<size_t>(k)]), t.text.at(k));
  }
}

TEST(Tags, FontColours) {
  struct Case {
    const char* source;
    TColor inner;  // colour of "x"
    TColor after;  // colour of "y"
  };
  const TColor base = RGBColor(1, 2, 3);
  const Case cases[] = {
      {"<font color=\"#FF0000\">x</font>y", clRed, base},
      {"<FONT COLOR='#0000ff'>x</FONT>y", clBlue, base},
      {"<font color=clNavy>x</font>y", clNavy, base},
      {"<font color=green>x</font>y", RGBColor(0, 128, 0), base},
      {"<font color=255>x</font>y", clRed, base},
      {"<font color=\"#FF0000\"><font color=#0000FF></font>x</font>y", clRed, base},  // inner one closed
      {"<font color=\"#FF0000\">x<font color=#0000FF>y", clRed, clBlue},              // unclosed
      {"<font color=nonsense>x</font>y", base, base},
      {"<font face=Arial>x</font>y", base, base},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TrpHTMLStyle start;
    start.Color = base;
    const TaggedText t = ParseTags(QString::fromUtf8(c.source), start);
    ASSERT_EQ(t.text.toStdString(), "xy");
    EXPECT_EQ(t.styles[0].Color, c.inner);
    EXPECT_EQ(t.styles[1].Color, c.after);
  }
  EXPECT_EQ(StripTags("<b>Talaba</b> <font color=red>ro'yxati</font>"), QString("Talaba ro'yxati"));
}

TEST(Tags, ExpansionGivesOneItemPerCharacterInLines) {
  TrpHTMLTagsList list;
  list.SetDefaults(clGreen, 12, fsItalic);
  QString s = QString::fromUtf8("a<b>b\\line\r\nc</b><sub>d</sub>");
  list.Expand(s);
  EXPECT_EQ(s, QString("ab\\line\r\ncd"));
  ASSERT_EQ(list.Count(), 2);
  // Line one: a, b, \line, CR, LF; line two: c, d. Positions count from 1 in the tagged text.
  ASSERT_EQ(list.Items(0).size(), 9u);
  ASSERT_EQ(list.Items(1).size(), 2u);
  const TrpHTMLTag& a = list.Items(0)[0];
  EXPECT_EQ(a.Position, 1);
  EXPECT_EQ(a.Style, fsItalic);
  EXPECT_EQ(a.Color, clGreen);
  EXPECT_EQ(a.Size, 12);
  const TrpHTMLTag& b = list.Items(0)[1];
  EXPECT_EQ(b.Position, 5);
  EXPECT_EQ(b.Style, fsItalic | fsBold);
  EXPECT_EQ(list.Items(0)[8].Position, 12);  // the LF
  const TrpHTMLTag& c = list.Items(1)[0];
  EXPECT_EQ(c.Position, 13);
  EXPECT_EQ(c.Style, fsItalic | fsBold);
  const TrpHTMLTag& d = list.Items(1)[1];
  EXPECT_EQ(d.Position, 23);
  EXPECT_EQ(d.Style, fsItalic);
  EXPECT_EQ(d.SubType, TrpHTMLSubType::hsSubscript);

  QString empty;
  list.Expand(empty);
  ASSERT_EQ(list.Count(), 1);
  ASSERT_EQ(list.Items(0).size(), 1u);
  EXPECT_EQ(list.Items(0)[0].Position, 1);

  list.AllowTags = false;
  QString literal = "<b>x</b>";
  list.Expand(literal);
  EXPECT_EQ(literal, QString("<b>x</b>"));
  EXPECT_EQ(list.Items(0).size(), 8u);
  EXPECT_EQ(list.Items(0)[3].Style, fsItalic);
}
