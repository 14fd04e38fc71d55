#pragma once
// A range of the workbook model: one or more areas of the worksheet and the calls that the
// export makes on it. A range is a small value; it names itself for the call log the way the
// call reached it ("Range(\"B2:D3\")", "Rows(7)", "Cells").

#include <QImage>
#include <QString>
#include <vector>

#include "export/excel/xl_address.h"

namespace talaba {

class XlArray;
class XlWorksheet;
class TPicture;

class XlRange;

class XlBorder;
class XlBorders;

class XlRange {
 public:
  XlRange(XlWorksheet& sheet, std::vector<XlArea> areas, QString name);

  const std::vector<XlArea>& Areas() const { return areas_; }
  const QString& Name() const { return name_; }
  XlWorksheet& Sheet() const { return *sheet_; }

  XlRange Rows() const;
  XlRange Rows(int index) const;  // relative to the first area
  XlRange Columns(int index) const;
  XlRange Cells() const;
  XlBorders Borders() const;

  // Heights 0 ... 409 points on every row of the range; widths 0 ... 255 characters on every
  // column.
  void SetRowHeight(double points) const;
  void SetColumnWidth(double characters) const;
  // Each area becomes one merged cell that keeps the value of its top-left cell.
  void SetMergeCells(bool on) const;
  // A style that the workbook's Styles does not hold fails.
  void SetStyle(const QString& name) const;
  void SetNumberFormat(const QString& format) const;
  void SetWrapText(bool on) const;
  // The array fills each area from its top-left cell; cells beyond the array get #N/A,
  // elements beyond the area are dropped. A text with a leading apostrophe is stored
  // without it.
  void SetValue(const XlArray& values) const;
  void Select() const;
  // -4135 puts a manual page break above the first row of the range, -4142 removes it.
  void SetPageBreak(int code) const;
  // Pastes a picture at the top-left corner of the range in its own size (a pixel is 0.75
  // point); a vector picture is drawn into a bitmap of its size first.
  void PastePicture(const QImage& image) const;
  void PastePicture(const TPicture& picture) const;
  double Left() const;
  double Top() const;

 private:
  friend class XlBorder;
  friend class XlBorders;
  template <class Describe>
  void Call(Describe&& describe) const;
  // Areas whose cells receive formats: whole rows or columns are refused.
  void RequireCellAreas(const char* member) const;

  XlWorksheet* sheet_;
  std::vector<XlArea> areas_;
  QString name_;
};

class XlBorder {
 public:
  XlBorder(XlRange range, int index) : range_(std::move(range)), index_(index) {}
  // Line style codes 1 (continuous), -4115, -4118, 4, 5, -4119, 13, or -4142 for none.
  void SetLineStyle(int code);

 private:
  XlRange range_;
  int index_;
};

class XlBorders {
 public:
  explicit XlBorders(XlRange range) : range_(std::move(range)) {}
  // Edges 7 (left), 8 (top), 9 (bottom), 10 (right), 11 and 12 (inside vertical and
  // horizontal); any other index fails.
  XlBorder Item(int index) const;

 private:
  XlRange range_;
};

inline XlBorders XlRange::Borders() const { return XlBorders(*this); }

}  // namespace talaba
