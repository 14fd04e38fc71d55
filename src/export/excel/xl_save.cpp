#include "export/excel/xl_save.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/error.h"
#include "export/excel/xl_application.h"
#include "export/excel/xl_codes.h"
#include "export/excel/xl_format_key.h"
#include "export/excel/xl_worksheet.h"

namespace talaba {
namespace {

struct WorkbookFree {
  void operator()(lxw_workbook* wb) const { lxw_workbook_free(wb); }
};
using WorkbookPtr = std::unique_ptr<lxw_workbook, WorkbookFree>;

// The longest text a cell holds, in UTF-16 units; longer texts are cut without splitting a
// surrogate pair.
constexpr qsizetype kMaxCellText = 32767;

Error SaveError(const QString& fileName, const QString& reason) {
  return Error(QStringLiteral("The workbook could not be saved as '%1': %2").arg(fileName, reason));
}

void Check(lxw_error err, const QString& fileName) {
  if (err != LXW_NO_ERROR) throw SaveError(fileName, QString::fromUtf8(lxw_strerror(err)));
}

// Reused UTF-8 buffer: one conversion per cell without an allocation per cell.
class Utf8 {
 public:
  const char* operator()(QStringView text) {
    buffer_.resize(encoder_.requiredSpace(text.size()) + 1);
    char* end = encoder_.appendToBuffer(buffer_.data(), text);
    *end = '\0';
    return buffer_.data();
  }

 private:
  QStringEncoder encoder_{QStringEncoder::Utf8};
  std::string buffer_;
};

QStringView CutText(QStringView text) {
  if (text.size() <= kMaxCellText) return text;
  qsizetype n = kMaxCellText;
  if (text[n - 1].isHighSurrogate()) --n;
  return text.left(n);
}

// XML cannot carry most control characters; they are dropped (tab and line feed stay).
bool NeedsCleaning(QStringView text) {
  for (QChar ch : text)
    if (ch.unicode() < 0x20 && ch != u'\t' && ch != u'\n') return true;
  return false;
}

QString Cleaned(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (QChar ch : text)
    if (ch.unicode() >= 0x20 || ch == u'\t' || ch == u'\n') out.append(ch);
  return out;
}

class Writer {
 public:
  Writer(const XlWorkbook& book, const QString& fileName, const QString& tempName)
      : book_(book), sheet_(book.Sheet()), fileName_(fileName) {
    // Constant-memory mode streams rows and forgets them, so the library cannot size rows
    // when it anchors pictures; a sheet with pictures is written in the normal mode.
    constantMemory_ = sheet_.PictureList().empty();
    lxw_workbook_options options{};
    options.constant_memory = constantMemory_ ? LXW_TRUE : LXW_FALSE;
    options.use_zip64 = LXW_FALSE;
    const QByteArray name = QFile::encodeName(tempName);
    wb_.reset(workbook_new_opt(name.constData(), &options));
    if (!wb_) throw SaveError(fileName_, QStringLiteral("out of memory"));
    ws_ = workbook_add_worksheet(wb_.get(), "Sheet1");
    if (!ws_) throw SaveError(fileName_, QStringLiteral("the worksheet could not be created"));
  }

  void Write() {
    WriteSheetSettings();
    WriteColumns();
    WriteRows();
    WritePictures();
    lxw_workbook* wb = wb_.release();
    Check(workbook_close(wb), fileName_);  // frees the workbook in every case
  }

 private:
  void WriteSheetSettings() {
    worksheet_gridlines(
        ws_, book_.Window().DisplayGridlines() ? LXW_SHOW_SCREEN_GRIDLINES : LXW_HIDE_ALL_GRIDLINES);
    const XlPageSetupData& page = sheet_.PageSetupData();
    worksheet_set_margins(ws_, page.leftMargin / 72, page.rightMargin / 72, page.topMargin / 72,
                          page.bottomMargin / 72);
    if (page.orientation == xl::xlLandscape)
      worksheet_set_landscape(ws_);
    else
      worksheet_set_portrait(ws_);
    if (sheet_.DefaultRowHeight() != LXW_DEF_ROW_HEIGHT)
      worksheet_set_default_row(ws_, sheet_.DefaultRowHeight(), LXW_FALSE);
    const XlArea& s = sheet_.Selection();
    worksheet_set_selection(ws_, s.top - 1, lxw_col_t(s.left - 1), s.bottom - 1, lxw_col_t(s.right - 1));
  }

  void WriteColumns() {
    const int count = sheet_.ColumnCount();
    const bool defaultChanged = sheet_.DefaultColumnWidth() != 8.43;
    for (int c = 1; c <= count; ++c) {
      const double w = sheet_.ColumnWidth(c);
      if (w != 8.43)
        Check(worksheet_set_column(ws_, lxw_col_t(c - 1), lxw_col_t(c - 1), w, nullptr), fileName_);
    }
    if (defaultChanged && count < kXlMaxColumns)
      Check(worksheet_set_column(ws_, lxw_col_t(count), kXlMaxColumns - 1, sheet_.DefaultColumnWidth(),
                                 nullptr),
            fileName_);
  }

  void WriteRows() {
    // Merges go out just before the cells of one of their rows: in constant-memory mode the
    // last row (earlier rows are gone, so the library's blank filling there is refused), in
    // the normal mode the first (later rows then overwrite the blank filling with their cells).
    const std::vector<XlArea>& merges = sheet_.Merges();
    std::vector<std::size_t> order(merges.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto rowOf = [&](std::size_t i) { return constantMemory_ ? merges[i].bottom : merges[i].top; };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return rowOf(a) < rowOf(b); });
    std::size_t nextMerge = 0;

    std::vector<lxw_row_t> breaks;
    const int rows = sheet_.RowCount();
    for (int r = 1; r <= rows; ++r) {
      const XlRow& row = *sheet_.RowAt(r);
      const lxw_row_t rr = lxw_row_t(r - 1);
      if (row.height >= 0) Check(worksheet_set_row(ws_, rr, row.height, nullptr), fileName_);
      if (row.pageBreak && breaks.size() < LXW_BREAKS_MAX) breaks.push_back(rr);
      for (; nextMerge < order.size() && rowOf(order[nextMerge]) == r; ++nextMerge) {
        const XlArea& m = merges[order[nextMerge]];
        worksheet_merge_range(ws_, lxw_row_t(m.top - 1), lxw_col_t(m.left - 1), lxw_row_t(m.bottom - 1),
                              lxw_col_t(m.right - 1), "", nullptr);
      }
      for (const XlCell& cell : row.cells) WriteCell(rr, cell);
    }
    // Merges below the last stored row (only possible for areas without cells).
    for (; nextMerge < order.size(); ++nextMerge) {
      const XlArea& m = merges[order[nextMerge]];
      worksheet_merge_range(ws_, lxw_row_t(m.top - 1), lxw_col_t(m.left - 1), lxw_row_t(m.bottom - 1),
                            lxw_col_t(m.right - 1), "", nullptr);
    }
    if (!breaks.empty()) {
      breaks.push_back(0);
      Check(worksheet_set_h_pagebreaks(ws_, breaks.data()), fileName_);
    }
  }

  void WriteCell(lxw_row_t row, const XlCell& cell) {
    lxw_format* format = FormatFor(cell);
    const lxw_col_t col = lxw_col_t(cell.column - 1);
    switch (cell.kind) {
      case XlCellKind::Number:
        Check(worksheet_write_number(ws_, row, col, cell.number, format), fileName_);
        break;
      case XlCellKind::Text: {
        const QStringView text = CutText(sheet_.TextOf(cell));
        if (NeedsCleaning(text))
          Check(worksheet_write_string(ws_, row, col, utf8_(Cleaned(text)), format), fileName_);
        else
          Check(worksheet_write_string(ws_, row, col, utf8_(text), format), fileName_);
        break;
      }
      case XlCellKind::NotAvailable:
        Check(worksheet_write_formula_str(ws_, row, col, "=NA()", format, "#N/A"), fileName_);
        break;
      case XlCellKind::Empty:
        if (format) Check(worksheet_write_blank(ws_, row, col, format), fileName_);
        break;
    }
  }

  lxw_format* FormatFor(const XlCell& cell) {
    const XlFormatKey key{cell.style, cell.borders, cell.numberFormat, cell.wrap || sheet_.WrapAll()};
    if (key.style == 0 && key.borders == 0 && key.numberFormat == 0 && !key.wrap) return nullptr;
    auto it = formats_.find(key);
    if (it != formats_.end()) return it->second;
    lxw_format* f = workbook_add_format(wb_.get());
    if (!f) throw SaveError(fileName_, QStringLiteral("out of memory"));
    ApplyLook(f, sheet_.Styles().At(key.style).Look(), key.style != 0);
    for (int e = 0; e < 4; ++e) {
      const uint8_t line = BorderOf(cell.Border(XlEdge(e)));
      if (!line) continue;
      switch (XlEdge(e)) {
        case xeLeft:
          format_set_left(f, line);
          break;
        case xeTop:
          format_set_top(f, line);
          break;
        case xeBottom:
          format_set_bottom(f, line);
          break;
        case xeRight:
          format_set_right(f, line);
          break;
      }
    }
    if (key.numberFormat) format_set_num_format(f, utf8_(sheet_.NumberFormats().at(key.numberFormat)));
    if (key.wrap) format_set_text_wrap(f);
    formats_.emplace(key, f);
    return f;
  }

  static lxw_color_t Rgb(TColor c) {
    const lxw_color_t rgb =
        (lxw_color_t(RedOf(c)) << 16) | (lxw_color_t(GreenOf(c)) << 8) | lxw_color_t(BlueOf(c));
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : rgb;
  }

  void ApplyLook(lxw_format* f, const XlStyleLook& look, bool named) {
    if (!named) return;  // Normal is the library's default format
    format_set_font_name(f, utf8_(look.fontName));
    format_set_font_size(f, look.fontSize);
    if (look.fontColor != 0) format_set_font_color(f, Rgb(look.fontColor));
    if (look.bold) format_set_bold(f);
    if (look.italic) format_set_italic(f);
    if (look.underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (look.hasFill) {
      format_set_pattern(f, LXW_PATTERN_SOLID);
      format_set_bg_color(f, Rgb(look.fillColor));
    }
    if (look.orientation == 255)
      format_set_rotation(f, 270);
    else if (look.orientation != 0)
      format_set_rotation(f, int16_t(look.orientation));
    switch (look.horizontal) {
      case xl::xlLeft:
        format_set_align(f, LXW_ALIGN_LEFT);
        break;
      case xl::xlRight:
        format_set_align(f, LXW_ALIGN_RIGHT);
        break;
      case xl::xlCenter:
        format_set_align(f, LXW_ALIGN_CENTER);
        break;
      case xl::xlJustify:
        format_set_align(f, LXW_ALIGN_JUSTIFY);
        break;
      case xl::xlDistributed:
        format_set_align(f, LXW_ALIGN_DISTRIBUTED);
        break;
      default:
        break;
    }
    switch (look.vertical) {
      case xl::xlTop:
        format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        break;
      case xl::xlCenter:
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        break;
      case xl::xlJustify:
        format_set_align(f, LXW_ALIGN_VERTICAL_JUSTIFY);
        break;
      case xl::xlDistributed:
        format_set_align(f, LXW_ALIGN_VERTICAL_DISTRIBUTED);
        break;
      default:
        break;  // bottom is the default
    }
  }

  static uint8_t BorderOf(XlLine line) {
    switch (line) {
      case XlLine::None:
        return LXW_BORDER_NONE;
      case XlLine::Continuous:
        return LXW_BORDER_THIN;
      case XlLine::Dash:
        return LXW_BORDER_DASHED;
      case XlLine::Dot:
        return LXW_BORDER_DOTTED;
      case XlLine::DashDot:
        return LXW_BORDER_DASH_DOT;
      case XlLine::DashDotDot:
        return LXW_BORDER_DASH_DOT_DOT;
      case XlLine::Double:
        return LXW_BORDER_DOUBLE;
      case XlLine::SlantDashDot:
        return LXW_BORDER_SLANT_DASH_DOT;
    }
    return LXW_BORDER_NONE;
  }

  void WritePictures() {
    const int columns = std::max(sheet_.ColumnCount(), 1);
    for (const XlPicture& p : sheet_.PictureList()) {
      // The anchor cell and the offsets inside it, in the pixels the library lays cells out in.
      double x = p.left * 4.0 / 3.0, y = p.top * 4.0 / 3.0;
      int col = 1;
      for (;; ++col) {
        const int w = XlColumnPixels(sheet_.ColumnWidth(col));
        if (x < w || col >= kXlMaxColumns || (col > columns && w == 0)) break;
        x -= w;
      }
      int row = 1;
      for (;; ++row) {
        const int h = static_cast<int>(4.0 / 3.0 * sheet_.RowHeight(row));
        if (y < h || row >= kXlMaxRows || (row > sheet_.RowCount() && h == 0)) break;
        y -= h;
      }
      lxw_image_options options{};
      options.x_offset = static_cast<int32_t>(x);
      options.y_offset = static_cast<int32_t>(y);
      // The library sizes a picture by its pixels at its own resolution; scale to the target.
      const double dpiX = p.dotsPerMeterX > 0 ? p.dotsPerMeterX * 0.0254 : 96;
      const double dpiY = p.dotsPerMeterY > 0 ? p.dotsPerMeterY * 0.0254 : 96;
      options.x_scale = (p.width * 4.0 / 3.0) / (p.pixelWidth * 96.0 / dpiX);
      options.y_scale = (p.height * 4.0 / 3.0) / (p.pixelHeight * 96.0 / dpiY);
      options.description = const_cast<char*>("");
      Check(worksheet_insert_image_buffer_opt(ws_, lxw_row_t(row - 1), lxw_col_t(col - 1),
                                              reinterpret_cast<const unsigned char*>(p.png.constData()),
                                              size_t(p.png.size()), &options),
            fileName_);
    }
  }

  const XlWorkbook& book_;
  const XlWorksheet& sheet_;
  QString fileName_;
  bool constantMemory_ = true;
  WorkbookPtr wb_;
  lxw_worksheet* ws_ = nullptr;
  std::unordered_map<XlFormatKey, lxw_format*, XlFormatKeyHash> formats_;
  Utf8 utf8_;
};

}  // namespace

void SaveXlWorkbook(const XlWorkbook& book, const QString& fileName) {
  const QFileInfo target(fileName);
  const QDir folder = target.absoluteDir();
  if (!folder.exists()) throw SaveError(fileName, QStringLiteral("the folder does not exist"));
  if (target.isDir()) throw SaveError(fileName, QStringLiteral("it is a folder"));
  const QString temp = folder.filePath(
      QStringLiteral(".%1.%2.tmp").arg(target.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
  try {
    Writer(book, fileName, temp).Write();
  } catch (...) {
    QFile::remove(temp);
    throw;
  }
  if (!QFileInfo::exists(temp)) throw SaveError(fileName, QStringLiteral("the folder cannot be written"));
  // rename() replaces the target in one step: a reader sees the old file or the new one.
  if (std::rename(QFile::encodeName(temp).constData(),
                  QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
    QFile::remove(temp);
    throw SaveError(fileName, QStringLiteral("the file cannot be replaced"));
  }
}

}  // namespace talaba
