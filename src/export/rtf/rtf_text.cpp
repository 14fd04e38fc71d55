/*
 * Turns report text, numbers and binary data into the plain ASCII characters of an RTF file. Text
 * has to go through EscapeText before it is encoded, because the encoding step passes backslashes
 * and braces through unchanged and adds control words of its own. The Append functions write at
 * the end of the caller's array, which saves a temporary for each piece.
 */
#include "export/rtf/rtf_text.h"

#include <charconv>
#include <cmath>

namespace talaba {

QString StripTrailingLineBreak(const QString& text) {
  // Only one line end goes: "a\r\n\r\n" becomes "a\r\n", and a text that is just CR LF becomes
  // empty.
  if (text.size() > 1 && text.endsWith(QStringLiteral("\r\n"))) return text.left(text.size() - 2);
  return text;
}

QString EscapeText(const QString& text) {
  // Most cell texts hold none of the reserved characters: they stay as they are (shared).
  bool plain = true;
  for (QChar c : text)
    if (c == u'\\' || c == u'{' || c == u'}' || c == u'\r') {
      plain = false;
      break;
    }
  if (plain) return text;
  QString out;
  out.reserve(text.size() + 16);
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c == u'\\') {
      out += QStringLiteral("\\\\");
    } else if (c == u'{') {
      out += QStringLiteral("\\{");
    } else if (c == u'}') {
      out += QStringLiteral("\\}");
    } else if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n' && i + 2 < n) {
      // The LF is not skipped here; the next turn copies it. The CR also ends the control word, so
      // a following letter cannot run into "\line".
      out += QStringLiteral("\\line\r");
    } else {
      out += c;
    }
  }
  return out;
}

void AppendEncodedChar(QByteArray& out, char16_t c) {
  if (c < 128) {
    out += static_cast<char>(c);
    return;
  }
  // The code as an unsigned number: the readers we check (LibreOffice, unrtf) take codes above
  // 32767 as they stand, as well as in their signed form.
  out += "\\u";
  out += QByteArray::number(int(c));
  out += "\\'3f";
}

void AppendEncoded(QByteArray& out, const QString& text) {
  for (QChar c : text) AppendEncodedChar(out, c.unicode());
}

QByteArray EncodeText(const QString& text) {
  QByteArray out;
  out.reserve(text.size() + 16);
  AppendEncoded(out, text);
  return out;
}

long long RoundHalfEvenInt(double value) { return static_cast<long long>(std::nearbyint(value)); }

QByteArray RoundedText(double value) { return QByteArray::number(RoundHalfEvenInt(value)); }

void AppendNumber(QByteArray& out, long long value) {
  // Large enough for any 64-bit value, which takes at most 19 digits and a sign, so to_chars
  // cannot run out of room.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end - digits);
}

void AppendRounded(QByteArray& out, double value) { AppendNumber(out, RoundHalfEvenInt(value)); }

void AppendHexLines(QByteArray& out, const QByteArray& data) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const qsizetype n = data.size();
  // Two digits a byte plus CR LF for each line: 100 bytes need 200 + 4 characters, on two lines.
  out.reserve(out.size() + n * 2 + (n / 64 + 1) * 2);
  for (qsizetype i = 0; i < n; i += 64) {
    const qsizetype end = std::min(n, i + 64);
    for (qsizetype j = i; j < end; ++j) {
      const auto b = static_cast<unsigned char>(data[j]);
      out += kDigits[b >> 4];
      out += kDigits[b & 15];
    }
    out += "\r\n";
  }
}

}  // namespace talaba
