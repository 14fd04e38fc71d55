#pragma once
// Cell addresses of the workbook model: A1-style texts ("B3", "B3:D7", "$B$3", "3:5", "C:D")
// and unions of such areas joined by "," or ";". Rows and columns are 1-based.

#include <QString>
#include <QStringView>
#include <vector>

namespace talaba {

// The limits of an Office Open XML worksheet.
constexpr int kXlMaxRows = 1048576;
constexpr int kXlMaxColumns = 16384;
// A range reference longer than this is refused, as the spreadsheet program refuses it.
constexpr int kXlMaxAddressLength = 255;

struct XlArea {
  int top = 1, left = 1, bottom = 1, right = 1;  // inclusive

  int Rows() const { return bottom - top + 1; }
  int Columns() const { return right - left + 1; }
  bool WholeRows() const { return left == 1 && right == kXlMaxColumns; }
  bool WholeColumns() const { return top == 1 && bottom == kXlMaxRows; }
  bool Contains(int row, int column) const {
    return row >= top && row <= bottom && column >= left && column <= right;
  }
  bool Intersects(const XlArea& o) const {
    return top <= o.bottom && o.top <= bottom && left <= o.right && o.left <= right;
  }
  friend bool operator==(const XlArea&, const XlArea&) = default;
};

// The letters of a column in the worksheet's own naming (1 A, 27 AA, 16384 XFD).
QString XlColumnName(int column);
// "B3" or "B3:D7" for an area.
QString XlAreaName(const XlArea& area);

// Parses an address text into its areas; an empty, malformed, out-of-range or too long text
// raises Error.
std::vector<XlArea> ParseXlAddress(QStringView text);
// One cell or area text without separators ("B3", "B3:D7").
XlArea ParseXlArea(QStringView text);

}  // namespace talaba
