#include "export/excel/xl_array.h"

#include <algorithm>

#include "core/error.h"

namespace talaba {

XlArray::XlArray(int rowLow, int rowHigh, int columnLow, int columnHigh)
    : rowLow_(rowLow),
      columnLow_(columnLow),
      rows_(std::max(0, rowHigh - rowLow + 1)),
      columns_(std::max(0, columnHigh - columnLow + 1)),
      items_(static_cast<std::size_t>(rows_) * columns_) {}

XlArray::Item& XlArray::At(int row, int column) {
  const int r = row - rowLow_, c = column - columnLow_;
  if (r < 0 || r >= rows_ || c < 0 || c >= columns_)
    throw Error(QStringLiteral("array index (%1, %2) out of bounds").arg(row).arg(column));
  return items_[Index(r, c)];
}

void XlArray::SetNumber(int row, int column, double value) {
  Item& item = At(row, column);
  item.number = value;
  item.kind = XlValueKind::Number;
}

void XlArray::SetText(int row, int column, QStringView text) {
  Item& item = At(row, column);
  if (text.isEmpty()) {
    item.kind = XlValueKind::Empty;
    return;
  }
  item.text.offset = static_cast<std::uint32_t>(texts_.size());
  item.text.length = static_cast<std::uint32_t>(text.size());
  texts_.insert(texts_.end(), reinterpret_cast<const char16_t*>(text.utf16()),
                reinterpret_cast<const char16_t*>(text.utf16()) + text.size());
  item.kind = XlValueKind::Text;
}

QStringView XlArray::TextAt(int r, int c) const {
  const Item& item = items_[Index(r, c)];
  if (item.kind != XlValueKind::Text) return {};
  return QStringView(texts_.data() + item.text.offset, item.text.length);
}

}  // namespace talaba
