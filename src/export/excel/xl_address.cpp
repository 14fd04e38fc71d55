/*
 * Converts between cell references as text and rectangular areas with 1-based rows and columns.
 * ParseXlAddress() splits a list into areas, ParseXlArea() reads one of them, and ParsePart()
 * reads each side of its colon; text that does not fit ends in the Error built by BadAddress().
 * XlAreaName() goes the other way, using XlColumnName() for the letters.
 */
#include "export/excel/xl_address.h"

#include <utility>

#include "core/error.h"

namespace talaba {
namespace {

Error BadAddress(QStringView text) {
  return Error(QStringLiteral("'%1' is not a valid cell reference").arg(text.toString()));
}

// One reference part: column letters and/or a row number, each optionally after "$".
struct Part {
  int column = 0;  // 0: no column given
  int row = 0;     // 0: no row given
};

// Returns false for malformed text and leaves part untouched then. Either half may be absent,
// which lets "C" and "5" serve as ends of whole columns and rows; the caller decides whether that
// is allowed.
bool ParsePart(QStringView text, Part& part) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  if (i < n && text[i] == u'$') ++i;
  long long column = 0;
  qsizetype letters = 0;
  while (i < n && text[i].isLetter() && text[i].unicode() < 128) {
    // Letters are base-26 digits from 1 to 26, in either case: "AB" is 1 * 26 + 2 = 28. Testing
    // the limit after each letter also keeps long input from overflowing.
    column = column * 26 + (text[i].toUpper().unicode() - u'A' + 1);
    if (column > kXlMaxColumns) return false;
    ++i;
    ++letters;
  }
  if (letters > 0 && i < n && text[i] == u'$') ++i;
  long long row = 0;
  qsizetype digits = 0;
  while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
    row = row * 10 + (text[i].unicode() - u'0');
    if (row > kXlMaxRows) return false;
    ++i;
    ++digits;
  }
  if (i != n || (letters == 0 && digits == 0)) return false;
  // Row 0 must be refused here, because 0 in a Part means that no row was given.
  if (digits > 0 && row == 0) return false;
  part.column = static_cast<int>(column);
  part.row = static_cast<int>(row);
  return true;
}

}  // namespace

QString XlColumnName(int column) {
  QString name;
  while (column > 0) {
    // There is no zero digit, hence the minus 1: 28 gives B and leaves 1, which gives A, so "AB".
    // A column of 0 or less gives an empty name.
    const int m = (column - 1) % 26;
    name.prepend(QChar(u'A' + m));
    column = (column - 1) / 26;
  }
  return name;
}

QString XlAreaName(const XlArea& a) {
  const QString first = XlColumnName(a.left) + QString::number(a.top);
  if (a.top == a.bottom && a.left == a.right) return first;
  return first + u':' + XlColumnName(a.right) + QString::number(a.bottom);
}

XlArea ParseXlArea(QStringView text) {
  const QStringView t = text.trimmed();
  const qsizetype colon = t.indexOf(u':');
  Part a, b;
  if (colon < 0) {
    // A single reference needs both column and row; "C" alone is refused, while "C:C" is a whole
    // column.
    if (!ParsePart(t, a) || a.column == 0 || a.row == 0) throw BadAddress(text);
    return XlArea{a.row, a.column, a.row, a.column};
  }
  if (!ParsePart(t.left(colon), a) || !ParsePart(t.mid(colon + 1), b)) throw BadAddress(text);
  XlArea area;
  if (a.column && a.row && b.column && b.row) {
    area = XlArea{a.row, a.column, b.row, b.column};
  } else if (!a.column && !b.column && a.row && b.row) {  // whole rows, "3:5"
    area = XlArea{a.row, 1, b.row, kXlMaxColumns};
  } else if (!a.row && !b.row && a.column && b.column) {  // whole columns, "C:D"
    area = XlArea{1, a.column, kXlMaxRows, b.column};
  } else {
    // Mixed forms such as "A1:C" end here.
    throw BadAddress(text);
  }
  // The corners may come in any order: "B5:A2" becomes rows 2 to 5 and columns 1 to 2, so top <=
  // bottom and left <= right hold for every result.
  if (area.top > area.bottom) std::swap(area.top, area.bottom);
  if (area.left > area.right) std::swap(area.left, area.right);
  return area;
}

std::vector<XlArea> ParseXlAddress(QStringView text) {
  if (text.size() > kXlMaxAddressLength || text.trimmed().isEmpty()) throw BadAddress(text);
  std::vector<XlArea> areas;
  qsizetype start = 0;
  // The loop runs one step past the last character so that the final area is stored too. Both
  // separators are accepted, and an empty piece, as in "A1,,B2", is refused by ParseXlArea().
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == u',' || text[i] == u';') {
      areas.push_back(ParseXlArea(text.mid(start, i - start)));
      start = i + 1;
    }
  }
  return areas;
}

}  // namespace talaba
