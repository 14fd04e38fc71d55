/*
 * Keeps the contents and layout of one sheet and answers the range, picture and page setup calls
 * on it. Range calls turn an address into areas and return an XlRange bound to the sheet. Rows and
 * cells are created when first touched, while looking one up creates nothing. Texts lie in one
 * shared buffer that cells point into by offset, number formats are shared by index, and sizes
 * that were not set fall back to the sheet's defaults.
 */
#include "export/excel/xl_worksheet.h"

#include <algorithm>
#include <cmath>

#include "core/error.h"
#include "export/excel/xl_application.h"
#include "export/excel/xl_codes.h"
#include "export/excel/xl_range.h"

namespace talaba {
namespace {

// The column takes the low 16 bits, so keys are unique while columns stay below 65536: row 2,
// column 3 gives 131075.
std::uint64_t CellKey(int row, int column) { return (std::uint64_t(row) << 16) | std::uint64_t(column); }

}  // namespace

// Below one character the width grows by 12 pixels per character, so both formulas meet at 12
// pixels for a width of 1. The default 8.43 gives 59 + 5 = 64 pixels, and 0.5 gives 6.
int XlColumnPixels(double characters) {
  if (characters <= 0) return 0;
  if (characters < 1) return static_cast<int>(characters * 12 + 0.5);
  return static_cast<int>(characters * 7 + 0.5) + 5;
}

XlWorksheet::XlWorksheet(XlApplication& app, const XlStyles& styles) : app_(app), styles_(styles) {}

XlRange XlWorksheet::Range(const QString& address) {
  app_.Call([&] { return QStringLiteral("Range(\"%1\")").arg(address); });
  try {
    return XlRange(*this, ParseXlAddress(address), QStringLiteral("Range(\"%1\")").arg(address));
  } catch (const Error& e) {
    app_.Fail(e.message());
  }
}

XlRange XlWorksheet::Range(const QString& cell1, const QString& cell2) {
  const QString name = QStringLiteral("Range(\"%1\", \"%2\")").arg(cell1, cell2);
  app_.Call([&] { return name; });
  try {
    const XlArea a = ParseXlArea(cell1), b = ParseXlArea(cell2);
    // The smallest area that covers both, in whichever order the corners come: C5 and A1 give
    // A1:C5.
    const XlArea area{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                      std::max(a.right, b.right)};
    return XlRange(*this, {area}, name);
  } catch (const Error& e) {
    app_.Fail(e.message());
  }
}

XlRange XlWorksheet::Rows() {
  app_.Call([] { return QStringLiteral("Rows"); });
  return XlRange(*this, {XlArea{1, 1, kXlMaxRows, kXlMaxColumns}}, QStringLiteral("Rows"));
}

XlRange XlWorksheet::Rows(int index) {
  const QString name = QStringLiteral("Rows(%1)").arg(index);
  app_.Call([&] { return name; });
  if (index < 1 || index > kXlMaxRows) app_.Fail(QStringLiteral("Unable to get the Rows property"));
  return XlRange(*this, {XlArea{index, 1, index, kXlMaxColumns}}, name);
}

XlRange XlWorksheet::Columns() {
  app_.Call([] { return QStringLiteral("Columns"); });
  return XlRange(*this, {XlArea{1, 1, kXlMaxRows, kXlMaxColumns}}, QStringLiteral("Columns"));
}

XlRange XlWorksheet::Cells() {
  app_.Call([] { return QStringLiteral("Cells"); });
  return XlRange(*this, {XlArea{1, 1, kXlMaxRows, kXlMaxColumns}}, QStringLiteral("Cells"));
}

XlPictureRef XlWorksheet::Pictures(int index) {
  app_.Call([&] { return QStringLiteral("Pictures(%1)").arg(index); });
  if (index < 1 || index > static_cast<int>(pictures_.size()))
    app_.Fail(QStringLiteral("Unable to get the Pictures property: no picture %1").arg(index));
  // The reference keeps the index, not the picture's address, so it still works after the picture
  // vector has grown.
  return XlPictureRef(*this, index);
}

const XlRow* XlWorksheet::RowAt(int row) const {
  return row >= 1 && row <= static_cast<int>(rows_.size()) ? &rows_[row - 1] : nullptr;
}

XlRow* XlWorksheet::RowAt(int row) {
  return row >= 1 && row <= static_cast<int>(rows_.size()) ? &rows_[row - 1] : nullptr;
}

XlCell* XlWorksheet::FindCell(int row, int column) {
  return const_cast<XlCell*>(static_cast<const XlWorksheet*>(this)->FindCell(row, column));
}

// Creates the missing rows up to this one, empty and with the default height. The row must be at
// least 1, and growing the vector may move the rows, so do not keep an XlRow reference across
// calls.
XlRow& XlWorksheet::TouchRow(int row) {
  if (row > static_cast<int>(rows_.size())) rows_.resize(row);
  return rows_[row - 1];
}

XlCell& XlWorksheet::TouchCell(int row, int column) {
  std::vector<XlCell>& cells = TouchRow(row).cells;
  XlCell fresh;
  fresh.column = std::uint16_t(column);
  // Filling a row from left to right ends here, without a search. Otherwise the cell goes into its
  // sorted place, as column 3 between 1 and 4; that moves later cells, so do not keep references
  // into the row.
  if (!cells.empty() && cells.back().column < column) return cells.emplace_back(fresh);
  auto it = std::lower_bound(cells.begin(), cells.end(), column,
                             [](const XlCell& c, int col) { return c.column < col; });
  if (it != cells.end() && it->column == column) return *it;
  return *cells.insert(it, fresh);
}

const XlCell* XlWorksheet::FindCell(int row, int column) const {
  const XlRow* r = RowAt(row);
  if (!r) return nullptr;
  auto it = std::lower_bound(r->cells.begin(), r->cells.end(), column,
                             [](const XlCell& c, int col) { return c.column < col; });
  return it != r->cells.end() && it->column == column ? &*it : nullptr;
}

double XlWorksheet::RowHeight(int row) const {
  const XlRow* r = RowAt(row);
  return r && r->height >= 0 ? r->height : defaultRowHeight_;
}

void XlWorksheet::SetRowHeight(int row, double points) {
  TouchRow(row).height = points;
  rowTopsValid_ = false;
}

void XlWorksheet::SetDefaultRowHeight(double points) {
  defaultRowHeight_ = points;
  // Heights set for single rows are dropped, so stored rows follow the new default too; their
  // cells and page breaks stay.
  for (XlRow& r : rows_) r.height = -1;
  rowTopsValid_ = false;
}

double XlWorksheet::ColumnWidth(int column) const {
  return column >= 1 && column <= static_cast<int>(columnWidths_.size()) && columnWidths_[column - 1] >= 0
             ? columnWidths_[column - 1]
             : defaultColumnWidth_;
}

void XlWorksheet::SetColumnWidth(int column, double characters) {
  // Columns skipped over get -1 and keep following the default width.
  if (column > static_cast<int>(columnWidths_.size())) columnWidths_.resize(column, -1);
  columnWidths_[column - 1] = characters;
}

void XlWorksheet::SetDefaultColumnWidth(double characters) {
  defaultColumnWidth_ = characters;
  columnWidths_.clear();
}

double XlWorksheet::LeftOf(int column) const {
  double px = 0;
  // Each column is rounded to whole pixels before it is added; the sum becomes points at 96 pixels
  // per inch. With default widths column 3 starts at 2 * 64 * 0.75 = 96 points.
  for (int c = 1; c < column; ++c) px += XlColumnPixels(ColumnWidth(c));
  return px * 0.75;
}

double XlWorksheet::TopOf(int row) const {
  if (!rowTopsValid_) {
    // One entry more than there are rows, the last being the bottom of the last stored row:
    // heights 15 and 20 give 0, 15, 35.
    rowTops_.assign(rows_.size() + 1, 0);
    for (std::size_t i = 0; i < rows_.size(); ++i)
      rowTops_[i + 1] = rowTops_[i] + (rows_[i].height >= 0 ? rows_[i].height : defaultRowHeight_);
    rowTopsValid_ = true;
  }
  const int stored = static_cast<int>(rows_.size());
  if (row - 1 <= stored) return rowTops_[row - 1];
  return rowTops_[stored] + (row - 1 - stored) * defaultRowHeight_;
}

void XlWorksheet::StoreText(XlCell& cell, QStringView text) {
  cell.kind = XlCellKind::Text;
  // Text is appended at the end, and replacing a cell's text leaves the old characters in the
  // buffer. Offset and length count UTF-16 units.
  cell.text.offset = static_cast<std::uint32_t>(texts_.size());
  cell.text.length = static_cast<std::uint32_t>(text.size());
  texts_.insert(texts_.end(), reinterpret_cast<const char16_t*>(text.utf16()),
                reinterpret_cast<const char16_t*>(text.utf16()) + text.size());
}

// The view points into the shared buffer, which the next StoreText may move, so copy the text if
// it must last longer.
QStringView XlWorksheet::TextOf(const XlCell& cell) const {
  if (cell.kind != XlCellKind::Text) return {};
  return QStringView(texts_.data() + cell.text.offset, cell.text.length);
}

int XlWorksheet::NumberFormatIndex(const QString& format) {
  // General is in the list from the start but not in the hash, so it is answered here; the first
  // other format gets index 1.
  if (format == QLatin1String("General")) return 0;
  auto it = numberFormatIndex_.constFind(format);
  if (it != numberFormatIndex_.constEnd()) return *it;
  const int index = static_cast<int>(numberFormats_.size());
  numberFormats_.append(format);
  numberFormatIndex_.insert(format, index);
  return index;
}

bool XlWorksheet::OverlapsMerge(const XlArea& a) const {
  if (mergedCells_.empty()) return false;
  for (int r = a.top; r <= a.bottom; ++r)
    for (int c = a.left; c <= a.right; ++c)
      if (mergedCells_.count(CellKey(r, c))) return true;
  return false;
}

// Does not test for overlap, so ask OverlapsMerge first. The area is kept whole for Merges and
// cell by cell for that test: B2:C3 adds one area and four keys.
void XlWorksheet::AddMerge(const XlArea& a) {
  merges_.push_back(a);
  for (int r = a.top; r <= a.bottom; ++r)
    for (int c = a.left; c <= a.right; ++c) mergedCells_.insert(CellKey(r, c));
}

void XlPageSetup::SetMargin(const char* member, double points, double& field) {
  app_.Call([&] { return QStringLiteral("PageSetup.%1 = %2").arg(QLatin1String(member)).arg(points); });
  if (!(points >= 0 && points < 1440))
    app_.Fail(
        QStringLiteral("Unable to set the %1 property of the PageSetup class").arg(QLatin1String(member)));
  field = points;
}

void XlPageSetup::SetLeftMargin(double p) { SetMargin("LeftMargin", p, data_.leftMargin); }
void XlPageSetup::SetRightMargin(double p) { SetMargin("RightMargin", p, data_.rightMargin); }
void XlPageSetup::SetTopMargin(double p) { SetMargin("TopMargin", p, data_.topMargin); }
void XlPageSetup::SetBottomMargin(double p) { SetMargin("BottomMargin", p, data_.bottomMargin); }

void XlPageSetup::SetOrientation(int code) {
  app_.Call([&] { return QStringLiteral("PageSetup.Orientation = %1").arg(code); });
  if (code != xl::xlPortrait && code != xl::xlLandscape)
    app_.Fail(QStringLiteral("Unable to set the Orientation property of the PageSetup class"));
  data_.orientation = code;
}

double XlPictureRef::Left() const {
  sheet_.App().Call([&] { return QStringLiteral("Pictures(%1).Left").arg(index_); });
  return sheet_.PictureList()[index_ - 1].left;
}

double XlPictureRef::Top() const {
  sheet_.App().Call([&] { return QStringLiteral("Pictures(%1).Top").arg(index_); });
  return sheet_.PictureList()[index_ - 1].top;
}

// The member pointer chooses the field, so one check serves all four setters. Zero is allowed, and
// setting the width leaves the height as it is.
void XlPictureRef::Set(const char* member, double points, double XlPicture::*field) {
  sheet_.App().Call([&] {
    return QStringLiteral("Pictures(%1).%2 = %3").arg(index_).arg(QLatin1String(member)).arg(points);
  });
  if (!std::isfinite(points) || points < 0)
    sheet_.App().Fail(
        QStringLiteral("Unable to set the %1 property of the Picture class").arg(QLatin1String(member)));
  sheet_.PictureList()[index_ - 1].*field = points;
}

void XlPictureRef::SetLeft(double p) { Set("Left", p, &XlPicture::left); }
void XlPictureRef::SetTop(double p) { Set("Top", p, &XlPicture::top); }
void XlPictureRef::SetWidth(double p) { Set("Width", p, &XlPicture::width); }
void XlPictureRef::SetHeight(double p) { Set("Height", p, &XlPicture::height); }

}  // namespace talaba
