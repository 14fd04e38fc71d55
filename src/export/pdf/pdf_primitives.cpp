/*
 * Formats values as PDF text: numbers with two decimals, colours, dash patterns, and escaped or
 * hexadecimal strings. AppendPdfNumber carries most of the others; it tries integer arithmetic
 * first and falls back to rounding a long decimal text when the value is too large or too near a
 * rounding boundary. Numbers go through std::to_chars, so the decimal separator is a point
 * whatever the locale.
 */
#include "export/pdf/pdf_primitives.h"

#include <charconv>
#include <cmath>

namespace talaba {

namespace {

// The exact rule below, by integer arithmetic where the value is not within a hair of a
// rounding boundary (almost every coordinate): the hundredths k with |value| * 100 in
// [k - 0.5, k + 0.5), the sides measured exactly with fused multiply-add. False: use the rule.
bool AppendPdfNumberFast(std::string& out, double value) {
  const double w = std::fabs(value);
  // Written as a negation so that NaN fails too. Below the limit, k stays under 2^53 and converts
  // to double exactly.
  if (!(w < 1e12)) return false;
  const long long k = static_cast<long long>(std::floor(w * 100.0 + 0.5));
  // For 12.347, k is 1235 and the distances are about 0.2 and -0.8, so 12.35 is written. For
  // 0.125, k is 13 but below is 0, and the slow path decides.
  const double below = std::fma(w, 100.0, -(static_cast<double>(k) - 0.5));
  const double above = std::fma(w, 100.0, -(static_cast<double>(k) + 0.5));
  if (!(below > 1e-6) || !(above < -1e-6)) return false;
  // A value that rounds to zero gets no sign: -0.004 becomes 0.00.
  if (value < 0 && k != 0) out.push_back('-');
  char buf[24];
  const auto end = std::to_chars(buf, buf + sizeof buf, k / 100).ptr;
  out.append(buf, end);
  out.push_back('.');
  out.push_back(static_cast<char>('0' + k % 100 / 10));
  out.push_back(static_cast<char>('0' + k % 10));
  return true;
}

}  // namespace

void AppendPdfNumber(std::string& out, double value) {
  // NaN and infinity have no form in PDF.
  if (!std::isfinite(value)) value = 0;
  if (AppendPdfNumberFast(out, value)) return;
  // Print with seventeen decimals, exact enough to see the decimal value, then round that text to
  // two decimals with halves going away from zero.
  char buf[64];
  const bool negative = value < 0;
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, 17);
  // The buffer leaves room for 46 digits before the point; longer numbers are written as zero.
  if (res.ec != std::errc()) {
    out.append("0.00");
    return;
  }
  std::string_view digits(buf, res.ptr - buf);
  const size_t point = digits.find('.');
  std::string whole(digits.substr(0, point));
  int frac = (digits[point + 1] - '0') * 10 + (digits[point + 2] - '0');
  // The third decimal decides, and seventeen were printed, so it exists. A text starting 9.995
  // takes frac from 99 to 100: frac becomes 0, the 9 turns into 0 and a 1 goes in front, giving
  // 10.00.
  if (digits[point + 3] >= '5') {
    if (++frac == 100) {
      frac = 0;
      int i = static_cast<int>(whole.size()) - 1;
      for (; i >= 0 && whole[i] == '9'; --i) whole[i] = '0';
      if (i < 0)
        whole.insert(whole.begin(), '1');
      else
        ++whole[i];
    }
  }
  if (negative && (frac != 0 || whole.find_first_not_of('0') != std::string::npos)) out.push_back('-');
  out.append(whole);
  out.push_back('.');
  out.push_back(static_cast<char>('0' + frac / 10));
  out.push_back(static_cast<char>('0' + frac % 10));
}

std::string FormatPdfNumber(double value) {
  std::string s;
  AppendPdfNumber(s, value);
  return s;
}

QByteArray EscapeLiteral(const QByteArray& bytes) {
  QByteArray out;
  out.reserve(bytes.size() + bytes.size() / 8 + 4);
  for (char c : bytes) {
    switch (c) {
      case '\n':
        out.append("\\n");
        break;
      // A reader takes a bare carriage return in a literal string for a line feed, which would
      // corrupt binary content.
      case '\r':
        out.append("\\r");
        break;
      case '(':
        out.append("\\(");
        break;
      case ')':
        out.append("\\)");
        break;
      case '\\':
        out.append("\\\\");
        break;
      default:
        out.append(c);
    }
  }
  return out;
}

std::string PdfColorText(TColor color) {
  if (color == 0) return "0 0 0";
  if (color == 0xFFFFFF) return "1 1 1";
  const TColor rgb = ColorToRGB(color);
  std::string s;
  AppendPdfNumber(s, RedOf(rgb) / 255.0);
  s.push_back(' ');
  AppendPdfNumber(s, GreenOf(rgb) / 255.0);
  s.push_back(' ');
  AppendPdfNumber(s, BlueOf(rgb) / 255.0);
  return s;
}

// Lengths follow the line width: width 1 with fsDashDot gives "[6.00 6.00 2.00 6.00 ] 0 d", dash
// and gap in turn. A single entry serves as both dash and gap.
std::string DashPatternText(TrpFrameStyle style, double width) {
  const std::string a = FormatPdfNumber(width * 6) + " ";
  const std::string b = FormatPdfNumber(width * 2) + " ";
  switch (style) {
    case TrpFrameStyle::fsDash:
      return "[" + a + "] 0 d";
    case TrpFrameStyle::fsDot:
      return "[" + b + a + "] 0 d";
    case TrpFrameStyle::fsDashDot:
      return "[" + a + a + b + a + "] 0 d";
    case TrpFrameStyle::fsDashDotDot:
      return "[" + a + a + b + a + b + a + "] 0 d";
    default:
      // The empty array means a solid line and cancels a dash set earlier in the content.
      return "[] 0 d";
  }
}

std::string PageColorText(TColor color) {
  const TColor rgb = ColorToRGB(color);
  std::string s;
  for (int component : {RedOf(rgb), GreenOf(rgb), BlueOf(rgb)}) {
    if (!s.empty()) s.push_back(' ');
    if (component == 0) {
      s.push_back('0');
    } else if (component == 255) {
      s.push_back('1');
    } else {
      // Divides by 256 and cuts off, unlike PdfColorText: 254 gives 0.99 here but 1.00 there. The
      // result stays below 100, so two digits suffice.
      const int hundredths = component * 100 / 256;
      s.append("0.");
      s.push_back(static_cast<char>('0' + hundredths / 10));
      s.push_back(static_cast<char>('0' + hundredths % 10));
    }
  }
  return s;
}

void AppendHex4(std::string& out, std::uint16_t value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out.push_back(kHex[(value >> 12) & 15]);
  out.push_back(kHex[(value >> 8) & 15]);
  out.push_back(kHex[(value >> 4) & 15]);
  out.push_back(kHex[value & 15]);
}

// Works on UTF-16 units, so a character outside the basic plane yields eight digits, its
// surrogates in order.
std::string HexUtf16(const QString& text) {
  std::string s;
  s.reserve(text.size() * 4);
  for (QChar c : text) AppendHex4(s, c.unicode());
  return s;
}

// The leading FEFF marks the string as big-endian UTF-16: "A" becomes <FEFF0041>.
std::string PlainTextString(const QString& text) { return "<FEFF" + HexUtf16(text) + ">"; }

QByteArray Utf16BeWithBom(const QString& text) {
  QByteArray bytes;
  bytes.reserve(2 + text.size() * 2);
  bytes.append(char(0xFE)).append(char(0xFF));
  for (QChar c : text) {
    bytes.append(static_cast<char>(c.unicode() >> 8));
    bytes.append(static_cast<char>(c.unicode() & 0xFF));
  }
  return bytes;
}

// For a positive h, (x, y) is the lower left corner. The paint operator is passed without a line
// end.
void AppendRectangle(std::string& out, double x, double y, double w, double h, std::string_view paint) {
  AppendPdfNumber(out, x);
  out.push_back(' ');
  AppendPdfNumber(out, y);
  out.push_back(' ');
  AppendPdfNumber(out, w);
  out.push_back(' ');
  AppendPdfNumber(out, h);
  out += " re\r\n";
  out += paint;
  out += "\r\n";
}

}  // namespace talaba
