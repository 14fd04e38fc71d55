#pragma once
// How the Excel export turns a cell's text into the value it writes: cleaning line ends,
// cutting long texts, reading numbers, and the number format made from a display format.

#include <QString>

namespace talaba {

// Carriage returns removed, then line feeds at the end: lines stay separated by single line
// feeds.
QString CleanCellText(const QString& text);

// The first `limit` characters (a surrogate pair counts as one and is never split).
QString CutCellText(const QString& text, int limit);

// The number format of the spreadsheet for a display format text such as "%2.2f", with d and t
// the decimal and thousands separators: "%2.2f" gives 0.00, "%d" #, "%2.2n" #t# #0d00; any other
// conversion character gives the empty text.
QString SpreadsheetNumberFormat(const QString& formatStr, const QString& d, const QString& t);

// Reads a number: digits and "-" stay, the first "," or "." is the decimal separator, later
// ones and every other character are dropped. An empty result is 0; a text that is still not a
// number (such as 1-2) raises Error.
double ReadCellNumber(const QString& text);

}  // namespace talaba
