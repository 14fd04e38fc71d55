#pragma once
// The two-dimensional array of cell values that a range's Value takes in one call: each element
// is empty, a number or a text. Elements are 16 bytes and all texts share one buffer, so an
// array of half a million cells costs a few megabytes and no allocation per cell.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace talaba {

enum class XlValueKind : std::uint8_t { Empty, Number, Text };

class XlArray {
 public:
  // Bounds are inclusive, as a variant array's are: (1, 30, 1, 8) or (0, 29, 0, 7).
  XlArray(int rowLow, int rowHigh, int columnLow, int columnHigh);

  int RowLow() const { return rowLow_; }
  int ColumnLow() const { return columnLow_; }
  int RowCount() const { return rows_; }
  int ColumnCount() const { return columns_; }

  void SetNumber(int row, int column, double value);
  void SetText(int row, int column, QStringView text);

  // By position from the first element (0-based), whatever the bounds.
  XlValueKind KindAt(int r, int c) const { return items_[Index(r, c)].kind; }
  double NumberAt(int r, int c) const { return items_[Index(r, c)].number; }
  QStringView TextAt(int r, int c) const;

 private:
  struct Item {
    union {
      double number;
      struct {
        std::uint32_t offset;
        std::uint32_t length;
      } text;
    };
    XlValueKind kind = XlValueKind::Empty;
  };
  std::size_t Index(int r, int c) const { return static_cast<std::size_t>(r) * columns_ + c; }
  Item& At(int row, int column);

  int rowLow_, columnLow_, rows_, columns_;
  std::vector<Item> items_;
  std::vector<char16_t> texts_;
};

}  // namespace talaba
