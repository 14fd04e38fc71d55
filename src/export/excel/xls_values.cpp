/*
 * Turns cell text into what a spreadsheet cell can hold, through independent functions that share
 * no state. Only the number reader reports failure, by throwing Error.
 */
#include "export/excel/xls_values.h"

#include "core/error.h"

namespace talaba {

QString CleanCellText(const QString& text) {
  QString out = text;
  // Carriage returns go first, since one after the last line feed would hide it from the loop:
  // "a\n\r" becomes "a\n", then "a".
  out.remove(u'\r');
  while (out.endsWith(u'\n')) out.chop(1);
  return out;
}

QString CutCellText(const QString& text, int limit) {
  if (text.size() <= limit) return text;  // fewer units than the limit: fewer characters too
  // Walks UTF-16 units while counting characters. With limit 2, "a", a surrogate pair and "b" move
  // units to 1, then 3, so the pair stays whole.
  qsizetype units = 0;
  for (int chars = 0; chars < limit && units < text.size(); ++chars)
    units += (text[units].isHighSurrogate() && units + 1 < text.size() && text[units + 1].isLowSurrogate())
                 ? 2
                 : 1;
  return text.left(units);
}

QString SpreadsheetNumberFormat(const QString& formatStr, const QString& d, const QString& t) {
  if (formatStr.isEmpty()) return QString();
  int n = 0;
  const qsizetype dot = formatStr.indexOf(u'.');
  if (dot >= 0) {
    bool ok = false;
    // Takes the text between the dot and the conversion character: for "%2.2f", mid(3, 1) gives
    // "2".
    n = formatStr.mid(dot + 1, formatStr.size() - 1 - (dot + 1)).toInt(&ok);
    if (!ok || n < 0) n = 0;
  }
  const QChar kind = formatStr.back();
  if (kind == u'd') return QStringLiteral("#") + (n > 0 ? d + QString(n, u'#') : QString());
  if (kind == u'f') return QStringLiteral("0") + (n > 0 ? d + QString(n, u'0') : QString());
  if (kind == u'n' || kind == u'm') {
    const QString grouped =
        t.isEmpty() ? QStringLiteral("# # #0") : QStringLiteral("#") + t + QStringLiteral("# #0");
    return grouped + (n > 0 ? d + QString(n, u'0') : QString());
  }
  return QString();
}

double ReadCellNumber(const QString& text) {
  QString s;
  s.reserve(text.size());
  bool separatorSeen = false;
  // "12,5 kg" becomes "12.5", while a lone "-" passes this filter and raises Error below.
  for (QChar ch : text) {
    if ((ch.isDigit() && ch.unicode() < 128) || ch == u'-') {
      s.append(ch);
    } else if (ch == u',' || ch == u'.') {
      if (!separatorSeen) s.append(u'.');
      separatorSeen = true;
    }
  }
  if (s.isEmpty()) return 0;
  bool ok = false;
  const double value = s.toDouble(&ok);  // the C locale: "." is the decimal separator
  if (!ok) throw Error(QStringLiteral("'%1' is not a valid floating point value").arg(s));
  return value;
}

}  // namespace talaba
