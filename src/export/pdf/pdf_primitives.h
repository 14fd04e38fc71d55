#pragma once
// The small writing primitives every part of the PDF writer shares: numbers, colours, dash
// patterns, literal strings and hexadecimal text strings. Each gives bytes ready to be appended
// to a content stream or an object.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/color.h"
#include "report/objects.h"

namespace talaba {

// Fixed-point text with exactly two decimals: 595.5 gives "595.50", 0 gives "0.00". Halves
// round away from zero on the decimal value; a value that rounds to zero is "0.00", and a value
// that is not a finite number is written as 0 so that a stream never holds a broken operand.
std::string FormatPdfNumber(double value);
// Appends the same text to out without a temporary (the hot path of content streams).
void AppendPdfNumber(std::string& out, double value);

// Byte 10 -> "\n", 13 -> "\r", "(" -> "\(", ")" -> "\)", "\" -> "\\"; everything else as it is.
QByteArray EscapeLiteral(const QByteArray& bytes);

// Red, green and blue of a colour as three numbers: "0 0 0" for black, "1 1 1" for white, else
// each component / 255 with two decimals ("1.00 0.00 0.00" for pure red).
std::string PdfColorText(TColor color);

// The dash operator for a frame style and a width in pixels ("[] 0 d" for solid lines).
std::string DashPatternText(TrpFrameStyle style, double width);

// The colour text of the page colour rectangle: each component "0", "1", or "0." followed by
// two digits of component * 100 / 256.
std::string PageColorText(TColor color);

// Each UTF-16 code unit of the text as four uppercase hexadecimal digits.
std::string HexUtf16(const QString& text);
void AppendHex4(std::string& out, std::uint16_t value);

// The text as the plain (unencrypted) PDF text string "<FEFF...>".
std::string PlainTextString(const QString& text);

// The bytes of the text as UTF-16BE with the byte order mark.
QByteArray Utf16BeWithBom(const QString& text);

// "x y w h re" and a line end, then the painting operator and a line end.
void AppendRectangle(std::string& out, double x, double y, double w, double h, std::string_view paint);

inline void AppendLine(std::string& out, std::string_view text) {
  out.append(text);
  out.append("\r\n", 2);
}

}  // namespace talaba
