#include "export/excel/xl_range.h"

#include <QBuffer>
#include <QPainter>
#include <cmath>

#include "core/error.h"
#include "export/excel/xl_application.h"
#include "export/excel/xl_array.h"
#include "export/excel/xl_codes.h"
#include "export/excel/xl_worksheet.h"
#include "report/picture.h"

namespace talaba {
namespace {

[[noreturn]] void Refuse(XlApplication& app, const char* property) {
  app.Fail(QStringLiteral("Unable to set the %1 property of the Range class").arg(QLatin1String(property)));
}

bool LineFromCode(int code, XlLine& line) {
  switch (code) {
    case xl::xlContinuous:
      line = XlLine::Continuous;
      return true;
    case xl::xlDash:
      line = XlLine::Dash;
      return true;
    case xl::xlDot:
      line = XlLine::Dot;
      return true;
    case xl::xlDashDot:
      line = XlLine::DashDot;
      return true;
    case xl::xlDashDotDot:
      line = XlLine::DashDotDot;
      return true;
    case xl::xlDouble:
      line = XlLine::Double;
      return true;
    case xl::xlSlantDashDot:
      line = XlLine::SlantDashDot;
      return true;
    case xl::xlLineStyleNone:
      line = XlLine::None;
      return true;
    default:
      return false;
  }
}

// A format text the spreadsheet program would refuse: empty, or with an unclosed quote or
// bracket.
bool ValidNumberFormat(const QString& f) {
  if (f.isEmpty() || f.size() > 255) return false;
  bool quoted = false;
  int brackets = 0;
  for (qsizetype i = 0; i < f.size(); ++i) {
    const QChar ch = f[i];
    if (quoted) {
      if (ch == u'"') quoted = false;
    } else if (ch == u'\\') {
      ++i;
    } else if (ch == u'"') {
      quoted = true;
    } else if (ch == u'[') {
      ++brackets;
    } else if (ch == u']') {
      if (--brackets < 0) return false;
    }
  }
  return !quoted && brackets == 0;
}

}  // namespace

XlRange::XlRange(XlWorksheet& sheet, std::vector<XlArea> areas, QString name)
    : sheet_(&sheet), areas_(std::move(areas)), name_(std::move(name)) {}

template <class Describe>
void XlRange::Call(Describe&& describe) const {
  sheet_->App().Call([&] { return name_ + u'.' + describe(); });
}

void XlRange::RequireCellAreas(const char* member) const {
  for (const XlArea& a : areas_)
    if (a.WholeRows() || a.WholeColumns()) Refuse(sheet_->App(), member);
}

XlRange XlRange::Rows() const {
  Call([] { return QStringLiteral("Rows"); });
  return XlRange(*sheet_, areas_, name_ + QStringLiteral(".Rows"));
}

XlRange XlRange::Cells() const {
  Call([] { return QStringLiteral("Cells"); });
  return XlRange(*sheet_, areas_, name_ + QStringLiteral(".Cells"));
}

XlRange XlRange::Rows(int index) const {
  const QString member = QStringLiteral("Rows(%1)").arg(index);
  Call([&] { return member; });
  const XlArea& a = areas_.front();
  const int row = a.top + index - 1;
  if (index < 1 || row > kXlMaxRows) sheet_->App().Fail(QStringLiteral("Unable to get the Rows property"));
  return XlRange(*sheet_, {XlArea{row, a.left, row, a.right}}, name_ + u'.' + member);
}

XlRange XlRange::Columns(int index) const {
  const QString member = QStringLiteral("Columns(%1)").arg(index);
  Call([&] { return member; });
  const XlArea& a = areas_.front();
  const int column = a.left + index - 1;
  if (index < 1 || column > kXlMaxColumns)
    sheet_->App().Fail(QStringLiteral("Unable to get the Columns property"));
  return XlRange(*sheet_, {XlArea{a.top, column, a.bottom, column}}, name_ + u'.' + member);
}

void XlRange::SetRowHeight(double points) const {
  Call([&] { return QStringLiteral("RowHeight = %1").arg(points); });
  if (!(points >= 0 && points <= 409)) Refuse(sheet_->App(), "RowHeight");
  for (const XlArea& a : areas_) {
    if (a.WholeColumns()) {
      sheet_->SetDefaultRowHeight(points);
      continue;
    }
    for (int r = a.top; r <= a.bottom; ++r) sheet_->SetRowHeight(r, points);
  }
}

void XlRange::SetColumnWidth(double characters) const {
  Call([&] { return QStringLiteral("ColumnWidth = %1").arg(characters); });
  if (!(characters >= 0 && characters <= 255)) Refuse(sheet_->App(), "ColumnWidth");
  for (const XlArea& a : areas_) {
    if (a.WholeRows()) {
      sheet_->SetDefaultColumnWidth(characters);
      continue;
    }
    for (int c = a.left; c <= a.right; ++c) sheet_->SetColumnWidth(c, characters);
  }
}

void XlRange::SetMergeCells(bool on) const {
  Call([&] { return QStringLiteral("MergeCells = ") + XlBool(on); });
  RequireCellAreas("MergeCells");
  if (!on) return;  // unmerging is not needed by the export
  for (std::size_t i = 0; i < areas_.size(); ++i) {
    const XlArea& a = areas_[i];
    if (a.Rows() == 1 && a.Columns() == 1) continue;
    if (sheet_->OverlapsMerge(a)) Refuse(sheet_->App(), "MergeCells");
    for (std::size_t j = 0; j < i; ++j)
      if (a.Intersects(areas_[j])) Refuse(sheet_->App(), "MergeCells");
  }
  for (const XlArea& a : areas_) {
    if (a.Rows() == 1 && a.Columns() == 1) continue;
    sheet_->AddMerge(a);
    // Only the top-left value survives merging.
    for (int r = a.top; r <= a.bottom; ++r) {
      XlRow* row = sheet_->RowAt(r);
      if (!row) continue;
      for (XlCell& cell : row->cells) {
        if (cell.column < a.left || cell.column > a.right || (r == a.top && cell.column == a.left)) continue;
        cell.kind = XlCellKind::Empty;
      }
    }
  }
}

void XlRange::SetStyle(const QString& name) const {
  Call([&] { return QStringLiteral("Style = \"%1\"").arg(name); });
  const int style = sheet_->Styles().Find(name);
  if (style < 0) Refuse(sheet_->App(), "Style");
  RequireCellAreas("Style");
  for (const XlArea& a : areas_)
    for (int r = a.top; r <= a.bottom; ++r)
      for (int c = a.left; c <= a.right; ++c) sheet_->TouchCell(r, c).style = style;
}

void XlRange::SetNumberFormat(const QString& format) const {
  Call([&] { return QStringLiteral("NumberFormat = \"%1\"").arg(format); });
  if (!ValidNumberFormat(format)) Refuse(sheet_->App(), "NumberFormat");
  RequireCellAreas("NumberFormat");
  const int index = sheet_->NumberFormatIndex(format);
  if (index > 0xFFFF) Refuse(sheet_->App(), "NumberFormat");
  for (const XlArea& a : areas_)
    for (int r = a.top; r <= a.bottom; ++r)
      for (int c = a.left; c <= a.right; ++c) sheet_->TouchCell(r, c).numberFormat = std::uint16_t(index);
}

void XlRange::SetWrapText(bool on) const {
  Call([&] { return QStringLiteral("WrapText = ") + XlBool(on); });
  for (const XlArea& a : areas_) {
    if (a.WholeRows() && a.WholeColumns()) {
      sheet_->SetWrapAll(on);
      continue;
    }
    if (a.WholeRows() || a.WholeColumns()) Refuse(sheet_->App(), "WrapText");
    for (int r = a.top; r <= a.bottom; ++r)
      for (int c = a.left; c <= a.right; ++c) sheet_->TouchCell(r, c).wrap = on;
  }
}

void XlRange::SetValue(const XlArray& values) const {
  Call([&] { return QStringLiteral("Value = [%1 x %2]").arg(values.RowCount()).arg(values.ColumnCount()); });
  RequireCellAreas("Value");
  for (int i = 0; i < values.RowCount(); ++i)
    for (int j = 0; j < values.ColumnCount(); ++j)
      if (values.KindAt(i, j) == XlValueKind::Number && !std::isfinite(values.NumberAt(i, j)))
        Refuse(sheet_->App(), "Value");
  for (const XlArea& a : areas_) {
    for (int r = a.top; r <= a.bottom; ++r) {
      const int i = r - a.top;
      for (int c = a.left; c <= a.right; ++c) {
        const int j = c - a.left;
        if (i >= values.RowCount() || j >= values.ColumnCount()) {
          sheet_->TouchCell(r, c).kind = XlCellKind::NotAvailable;
          continue;
        }
        switch (values.KindAt(i, j)) {
          case XlValueKind::Empty:
            if (XlCell* cell = sheet_->FindCell(r, c)) cell->kind = XlCellKind::Empty;
            break;
          case XlValueKind::Number: {
            XlCell& cell = sheet_->TouchCell(r, c);
            cell.kind = XlCellKind::Number;
            cell.number = values.NumberAt(i, j);
            break;
          }
          case XlValueKind::Text: {
            QStringView text = values.TextAt(i, j);
            if (text.startsWith(u'\'')) text = text.mid(1);
            if (text.isEmpty()) {
              if (XlCell* cell = sheet_->FindCell(r, c)) cell->kind = XlCellKind::Empty;
              break;
            }
            sheet_->StoreText(sheet_->TouchCell(r, c), text);
            break;
          }
        }
      }
    }
  }
}

void XlRange::Select() const {
  Call([] { return QStringLiteral("Select"); });
  sheet_->SetSelection(areas_.front());
}

void XlRange::SetPageBreak(int code) const {
  Call([&] { return QStringLiteral("PageBreak = %1").arg(code); });
  if (code != xl::xlPageBreakManual && code != xl::xlPageBreakNone) Refuse(sheet_->App(), "PageBreak");
  const int row = areas_.front().top;
  if (row == 1 && code == xl::xlPageBreakManual) Refuse(sheet_->App(), "PageBreak");  // nothing above row 1
  sheet_->TouchRow(row).pageBreak = code == xl::xlPageBreakManual;
}

void XlRange::PastePicture(const QImage& image) const {
  Call([&] { return QStringLiteral("PastePicture(%1 x %2)").arg(image.width()).arg(image.height()); });
  if (image.isNull()) sheet_->App().Fail(QStringLiteral("There is no picture to paste"));
  XlPicture picture;
  QBuffer buffer(&picture.png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) sheet_->App().Fail(QStringLiteral("The picture could not be encoded"));
  picture.pixelWidth = image.width();
  picture.pixelHeight = image.height();
  picture.dotsPerMeterX = image.dotsPerMeterX();
  picture.dotsPerMeterY = image.dotsPerMeterY();
  const XlArea& a = areas_.front();
  picture.left = sheet_->LeftOf(a.left);
  picture.top = sheet_->TopOf(a.top);
  picture.width = image.width() * 0.75;
  picture.height = image.height() * 0.75;
  sheet_->PictureList().push_back(std::move(picture));
}

void XlRange::PastePicture(const TPicture& picture) const {
  if (!picture.IsMetafile()) {
    PastePicture(picture.Bitmap());
    return;
  }
  QImage image(std::max(1, picture.Width()), std::max(1, picture.Height()), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    picture.Draw(painter, QRectF(0, 0, image.width(), image.height()));
  }
  PastePicture(image);
}

double XlRange::Left() const {
  Call([] { return QStringLiteral("Left"); });
  return sheet_->LeftOf(areas_.front().left);
}

double XlRange::Top() const {
  Call([] { return QStringLiteral("Top"); });
  return sheet_->TopOf(areas_.front().top);
}

XlBorder XlBorders::Item(int index) const {
  range_.Call([&] { return QStringLiteral("Borders.Item(%1)").arg(index); });
  if (index < xl::xlEdgeLeft || index > xl::xlInsideHorizontal)
    range_.Sheet().App().Fail(QStringLiteral("Unable to get the Item property of the Borders class"));
  return XlBorder(range_, index);
}

void XlBorder::SetLineStyle(int code) {
  range_.Call([&] { return QStringLiteral("Borders(%1).LineStyle = %2").arg(index_).arg(code); });
  XlLine line;
  if (!LineFromCode(code, line))
    range_.Sheet().App().Fail(QStringLiteral("Unable to set the LineStyle property of the Border class"));
  range_.RequireCellAreas("Borders");
  XlWorksheet& sheet = range_.Sheet();
  for (const XlArea& a : range_.Areas()) {
    switch (index_) {
      case xl::xlEdgeLeft:
        for (int r = a.top; r <= a.bottom; ++r) sheet.TouchCell(r, a.left).SetBorder(xeLeft, line);
        break;
      case xl::xlEdgeRight:
        for (int r = a.top; r <= a.bottom; ++r) sheet.TouchCell(r, a.right).SetBorder(xeRight, line);
        break;
      case xl::xlEdgeTop:
        for (int c = a.left; c <= a.right; ++c) sheet.TouchCell(a.top, c).SetBorder(xeTop, line);
        break;
      case xl::xlEdgeBottom:
        for (int c = a.left; c <= a.right; ++c) sheet.TouchCell(a.bottom, c).SetBorder(xeBottom, line);
        break;
      case xl::xlInsideVertical:
        for (int r = a.top; r <= a.bottom; ++r)
          for (int c = a.left; c < a.right; ++c) {
            sheet.TouchCell(r, c).SetBorder(xeRight, line);
            sheet.TouchCell(r, c + 1).SetBorder(xeLeft, line);
          }
        break;
      case xl::xlInsideHorizontal:
        for (int r = a.top; r < a.bottom; ++r)
          for (int c = a.left; c <= a.right; ++c) {
            sheet.TouchCell(r, c).SetBorder(xeBottom, line);
            sheet.TouchCell(r + 1, c).SetBorder(xeTop, line);
          }
        break;
    }
  }
}

}  // namespace talaba
