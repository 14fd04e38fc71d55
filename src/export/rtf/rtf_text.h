#pragma once
// Text pieces of an RTF document: escaping of the characters RTF reserves and the encoding of
// Unicode text into the 8-bit characters of the file.

#include <QByteArray>
#include <QString>

namespace talaba {

// A text longer than one character that ends with CR LF loses that one line end.
QString StripTrailingLineBreak(const QString& text);

// "\" "{" "}" escaped; a CR followed by LF becomes "\line" + CR + LF, except at the very end of the
// text, where the CR LF stays as it is.
QString EscapeText(const QString& text);

// ASCII as it is; every other character as "\u" + its code (0..65535) + "\'3f" (a question mark
// for readers without Unicode). Characters outside the basic plane are written as their two
// UTF-16 halves, each escaped, which is how RTF readers expect them.
QByteArray EncodeText(const QString& text);
void AppendEncoded(QByteArray& out, const QString& text);
void AppendEncodedChar(QByteArray& out, char16_t c);

// Nearest integer, halves to even, as decimal text with "-" when negative.
QByteArray RoundedText(double value);
long long RoundHalfEvenInt(double value);
// The same texts appended in place, without a temporary array (the writer's hot paths).
void AppendNumber(QByteArray& out, long long value);
void AppendRounded(QByteArray& out, double value);

// Bytes as upper-case hexadecimal, 64 bytes (128 digits) to a line, each line ended by CR LF.
void AppendHexLines(QByteArray& out, const QByteArray& data);

}  // namespace talaba
