/*
 * Pins down, byte for byte, the text and values that the small PDF helpers return for numbers,
 * colours, dashes, strings, permissions and link addresses. The tests share no state and write no
 * file, so their order does not matter. Five of the seven loop over a table, where a new case is
 * just a new row.
 */
#include "export/pdf/pdf_primitives.h"

#include <gtest/gtest.h>

#include "export/pdf/pdf_outline.h"
#include "export/pdf/pdf_security.h"

namespace talaba {
namespace {

// Exact halves go away from zero, so 0.125 gives 0.13, but 1.005 is stored slightly below its half
// and gives 1.00. A negative that rounds to zero loses its minus.
TEST(PdfPrimitives, FormatPdfNumber) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {595.5, "595.50"}, {0, "0.00"},        {842.25, "842.25"}, {-3.5, "-3.50"},
      {0.125, "0.13"},   {0.625, "0.63"},    {-0.125, "-0.13"},  {1.005, "1.00"},
      {9.995, "9.99"},   {99.999, "100.00"}, {-0.001, "0.00"},   {1234567.891, "1234567.89"},
      {0.375, "0.38"},   {1e-12, "0.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatPdfNumber(c.value), c.text) << c.value;
}

// Only the exact values clBlack and clWhite take the short form; 0x02FFFFFF has the same low bytes
// as white but gets decimals.
TEST(PdfPrimitives, PdfColorText) {
  const struct {
    TColor color;
    const char* text;
  } cases[] = {
      {clBlack, "0 0 0"},
      {clWhite, "1 1 1"},
      {clRed, "1.00 0.00 0.00"},
      {RGBColor(128, 64, 255), "0.50 0.25 1.00"},
      {clNone, "1.00 1.00 1.00"},  // no colour is taken as its low bytes, as the platform does
      {0x02FFFFFF, "1.00 1.00 1.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(PdfColorText(c.color), c.text) << std::hex << c.color;
}

// Lengths scale with the width: dash and gap are 6 times it, a dot 2 times, so width 2 gives 12
// and 4. Styles without a pattern give an empty array, a continuous line.
TEST(PdfPrimitives, DashPatternText) {
  using S = TrpFrameStyle;
  const struct {
    S style;
    double width;
    const char* text;
  } cases[] = {
      {S::fsSolid, 1, "[] 0 d"},
      {S::fsDash, 1, "[6.00 ] 0 d"},
      {S::fsDot, 1, "[2.00 6.00 ] 0 d"},
      {S::fsDashDot, 2, "[12.00 12.00 4.00 12.00 ] 0 d"},
      {S::fsDashDotDot, 0.5, "[3.00 3.00 1.00 3.00 1.00 3.00 ] 0 d"},
      {S::fsDouble, 3, "[] 0 d"},
      {S::fsAltDot, 1, "[] 0 d"},
      {S::fsSquare, 1, "[] 0 d"},
  };
  for (const auto& c : cases) EXPECT_EQ(DashPatternText(c.style, c.width), c.text) << int(c.style);
}

TEST(PdfPrimitives, EscapeLiteralEscapesExactlyFiveBytes) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
  const QByteArray escaped = EscapeLiteral(all);
  EXPECT_EQ(escaped.size(), 256 + 5);
  EXPECT_EQ(EscapeLiteral(QByteArray("a(b)c\\d\ne\rf", 11)), QByteArray("a\\(b\\)c\\\\d\\ne\\rf"));
  // The length is needed: without it QByteArray would stop at the leading zero byte.
  EXPECT_EQ(EscapeLiteral(QByteArray("\0\x80\xff", 3)), QByteArray("\0\x80\xff", 3));
}

// Each channel is judged alone: 0 and 255 are written short, and 254 / 255 = 0.996 must give 0.99,
// not 1.00. Text is UTF-16 in hex after the mark FEFF, which even an empty string keeps.
TEST(PdfPrimitives, PageColorAndTextStrings) {
  EXPECT_EQ(PageColorText(RGBColor(128, 13, 255)), "0.50 0.05 1");
  EXPECT_EQ(PageColorText(RGBColor(0, 1, 254)), "0 0.00 0.99");
  EXPECT_EQ(PlainTextString(QString()), "<FEFF>");
  EXPECT_EQ(PlainTextString(QString::fromUtf8("Oʻ Я")), "<FEFF004F02BB0020042F>");
}

// All denied is -64; print adds 4, modify 8, copy 16 and annot 32, so print with copy gives -64 +
// 20 = -44.
TEST(PdfPrimitives, PermissionValues) {
  const struct {
    bool print, modify, copy, annot;
    int value;
  } cases[] = {
      {false, false, false, false, -64}, {true, true, true, true, -4},     {true, false, false, false, -60},
      {false, true, false, false, -56},  {false, false, true, false, -48}, {false, false, false, true, -32},
      {true, false, true, false, -44},
  };
  for (const auto& c : cases) EXPECT_EQ(PermissionValue(c.print, c.modify, c.copy, c.annot), c.value);
}

// Balanced ASCII stays a literal. Hex without a byte order mark is used for non-ASCII, a control
// character or unbalanced parentheses; "a)b(" has equal counts but closes before it opens.
TEST(PdfPrimitives, LinkAddressForms) {
  const struct {
    const char* address;
    const char* text;
  } cases[] = {
      {"a(b)c", "(a(b)c)"},           {"a)b(", "<0061002900620028>"},
      {"((a)", "<0028002800610029>"}, {"http://x.uz/a b", "(http://x.uz/a b)"},
      {"o\u02BB", "<006F02BB>"},      {"tab\there", "<00740061006200090068006500720065>"},
  };
  for (const auto& c : cases) EXPECT_EQ(AddressText(QString::fromUtf8(c.address)), c.text) << c.address;
}

}  // namespace
}  // namespace talaba
