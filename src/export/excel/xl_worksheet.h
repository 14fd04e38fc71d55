#pragma once
// The worksheet of the workbook model: cells stored row by row (a row holds only the cells that
// have a value or a format, sorted by column), row heights, column widths, merged areas, manual
// page breaks, pictures and the page setup. Ranges (xl_range.h) change it; SaveAs reads it.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "export/excel/xl_address.h"

namespace talaba {

class XlApplication;
class XlRange;
class XlWorksheet;
class TPicture;

enum class XlCellKind : std::uint8_t { Empty, Number, Text, NotAvailable };

// Border edges in the order the cell keeps them; each edge holds a line style code 0 ... 7.
enum XlEdge : std::uint8_t { xeLeft = 0, xeTop = 1, xeBottom = 2, xeRight = 3 };
enum class XlLine : std::uint8_t { None, Continuous, Dash, Dot, DashDot, DashDotDot, Double, SlantDashDot };

struct XlCell {
  std::uint16_t column = 0;  // 1-based
  XlCellKind kind = XlCellKind::Empty;
  bool wrap = false;
  std::uint16_t borders = 0;       // 4 bits per edge
  std::uint16_t numberFormat = 0;  // index into the sheet's format texts; 0 is General
  std::int32_t style = 0;          // index into the workbook's styles; 0 is Normal
  union {
    double number = 0;
    struct {
      std::uint32_t offset;
      std::uint32_t length;
    } text;
  };

  XlLine Border(XlEdge e) const { return XlLine((borders >> (4 * e)) & 0xF); }
  void SetBorder(XlEdge e, XlLine l) {
    borders = std::uint16_t((borders & ~(0xF << (4 * e))) | (unsigned(l) << (4 * e)));
  }
  bool HasFormat() const { return wrap || borders || numberFormat || style; }
};

struct XlRow {
  std::vector<XlCell> cells;  // sorted by column
  double height = -1;         // points; negative: the default height
  bool pageBreak = false;     // a manual page break above this row
};

struct XlPicture {
  QByteArray png;
  int pixelWidth = 0, pixelHeight = 0;
  double dotsPerMeterX = 3780, dotsPerMeterY = 3780;
  double left = 0, top = 0, width = 0, height = 0;  // points
};

struct XlPageSetupData {
  double leftMargin = 50.4, rightMargin = 50.4, topMargin = 54, bottomMargin = 54;  // points
  int orientation = 1;                                                              // 1 portrait, 2 landscape
};

class XlPageSetup {
 public:
  XlPageSetup(XlApplication& app, XlPageSetupData& data) : app_(app), data_(data) {}
  void SetLeftMargin(double points);
  void SetRightMargin(double points);
  void SetTopMargin(double points);
  void SetBottomMargin(double points);
  void SetOrientation(int code);

 private:
  void SetMargin(const char* member, double points, double& field);
  XlApplication& app_;
  XlPageSetupData& data_;
};

// Pictures(n): the n-th pasted picture, 1-based.
class XlPictureRef {
 public:
  XlPictureRef(XlWorksheet& sheet, int index) : sheet_(sheet), index_(index) {}
  double Left() const;
  double Top() const;
  void SetLeft(double points);
  void SetTop(double points);
  void SetWidth(double points);
  void SetHeight(double points);

 private:
  void Set(const char* member, double points, double XlPicture::*field);
  XlWorksheet& sheet_;
  int index_;
};

class XlWorksheet {
 public:
  XlWorksheet(XlApplication& app, const class XlStyles& styles);

  // Automation calls.
  XlRange Range(const QString& address);
  XlRange Range(const QString& cell1, const QString& cell2);
  XlRange Rows();
  XlRange Rows(int index);
  XlRange Columns();
  XlRange Cells();
  XlPageSetup PageSetup() { return XlPageSetup(app_, pageSetup_); }
  XlPictureRef Pictures(int index);

  // Storage, for ranges and the writer.
  XlApplication& App() { return app_; }
  const XlStyles& Styles() const { return styles_; }
  int RowCount() const { return static_cast<int>(rows_.size()); }  // rows stored
  const XlRow* RowAt(int row) const;  // 1-based; nullptr when nothing is stored for it
  XlRow* RowAt(int row);
  XlRow& TouchRow(int row);
  XlCell& TouchCell(int row, int column);
  const XlCell* FindCell(int row, int column) const;
  XlCell* FindCell(int row, int column);
  double RowHeight(int row) const;  // points
  void SetRowHeight(int row, double points);
  double DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(double points);
  double ColumnWidth(int column) const;  // characters
  void SetColumnWidth(int column, double characters);
  double DefaultColumnWidth() const { return defaultColumnWidth_; }
  void SetDefaultColumnWidth(double characters);
  int ColumnCount() const { return static_cast<int>(columnWidths_.size()); }  // columns with a width

  // Left and top of a cell in points, from the column widths and row heights.
  double LeftOf(int column) const;
  double TopOf(int row) const;

  void StoreText(XlCell& cell, QStringView text);
  QStringView TextOf(const XlCell& cell) const;
  int NumberFormatIndex(const QString& format);
  const QStringList& NumberFormats() const { return numberFormats_; }

  // Merging an area that overlaps a merged area fails.
  bool OverlapsMerge(const XlArea& area) const;
  void AddMerge(const XlArea& area);
  const std::vector<XlArea>& Merges() const { return merges_; }

  void SetWrapAll(bool on) { wrapAll_ = on; }
  bool WrapAll() const { return wrapAll_; }
  const XlPageSetupData& PageSetupData() const { return pageSetup_; }
  std::vector<XlPicture>& PictureList() { return pictures_; }
  const std::vector<XlPicture>& PictureList() const { return pictures_; }
  void SetSelection(const XlArea& area) { selection_ = area; }
  const XlArea& Selection() const { return selection_; }

 private:
  XlApplication& app_;
  const XlStyles& styles_;
  std::vector<XlRow> rows_;           // index row - 1
  std::vector<double> columnWidths_;  // index column - 1; negative: the default width
  double defaultRowHeight_ = 15;
  double defaultColumnWidth_ = 8.43;
  std::vector<char16_t> texts_;
  QStringList numberFormats_{QStringLiteral("General")};
  QHash<QString, int> numberFormatIndex_;
  std::vector<XlArea> merges_;
  std::unordered_set<std::uint64_t> mergedCells_;
  bool wrapAll_ = false;
  XlPageSetupData pageSetup_;
  std::vector<XlPicture> pictures_;
  XlArea selection_;
  mutable std::vector<double> rowTops_;  // cache: top of row i + 1 in points
  mutable bool rowTopsValid_ = false;
};

// The width of a column in screen pixels for a width in characters, as the spreadsheet
// program lays columns out with its default font (7-pixel digits and 5 pixels of padding).
int XlColumnPixels(double characters);

}  // namespace talaba
