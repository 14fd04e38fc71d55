/*
 * Writes the RTF document front to back in one go. A pre-pass fills the font and colour tables and
 * resets each object's WriterMark; then come the tables, the document information, the optional
 * header and footer groups, and the body. Every pass walks the same grid rows, and WriteRow
 * gathers the cell definitions and the cell contents separately, because RTF wants a row's
 * definition ahead of its cells. WriterMark carries state from cell to cell and row to row: -1
 * means not yet written, otherwise it is the last row written plus one. Output collects in a
 * buffer that goes to the device in blocks.
 */
#include "export/rtf/rtf_document.h"

#include "core/error.h"
#include "core/resources.h"
#include "export/matrix.h"
#include "export/rtf/rtf_cells.h"
#include "export/rtf/rtf_tables.h"
#include "export/rtf/rtf_text.h"
#include "report/progress.h"

namespace talaba {
namespace {

enum class Pass { Header, Footer, Body };

class DocumentWriter {
 public:
  DocumentWriter(TrpIEMatrix& matrix, const RtfDocumentOptions& options, QIODevice& out, TrpProgress* progress)
      : m_(matrix), options_(options), out_(out), progress_(progress), cells_(matrix, options, fonts_, colors_) {}

  void Write() {
    PrePass();
    Line("{\\rtf1\\ansi");
    QByteArray tables;
    // Needs PrePass to have run: the tables go out here, and an entry added later would be missing
    // from the document.
    fonts_.Write(tables);
    colors_.Write(tables);
    Put(tables);
    Line(InfoLine());
    if (progress_) progress_->Start(m_.GridHeight() - 1, ResourceText("ProgressWait"), true, true);
    page_ = 0;
    Line(SectionSettings(0));
    // Twips per grid unit for row heights, 1440 / 96. Rows of the last or only page use 14.5, so a
    // row 20 units high becomes 290 twips there instead of 300.
    factor_ = 15;
    if (options_.HeaderFooterMode == RtfDocumentOptions::Mode::hfPrint) {
      RunPass(Pass::Header);
      RunPass(Pass::Footer);
    }
    RunPass(Pass::Body);
    Line("}");
    Flush();
  }

 private:
  // Registers every colour and font in the order the document meets them, so that the tables are
  // complete before the header is written.
  void PrePass() {
    const int count = m_.CellObjectCount();
    for (int i = 0; i < count; ++i) {
      TrpIEMObject& o = *m_.ObjectAt(i);
      o.WriterMark = -1;
      const TrpIEMStyle& s = *o.CellStyle;
      // Fill and frame colours are registered for picture cells too; the rest concerns text only.
      colors_.ColorIndex(s.FillColor);
      colors_.ColorIndex(s.FrameLineColor);
      if (!o.HasText) continue;
      colors_.ColorIndex(s.FontSpec.Color);
      fonts_.FontIndex(s.FontSpec.Name, s.FontCharset);
      if (o.TaggedText) cells_.RegisterTagColors(o);
    }
  }

  QByteArray InfoLine() const {
    const QDateTime& t = options_.CreationTime;
    auto two = [](int v) { return QByteArray::number(v).rightJustified(2, '0'); };
    return "{\\info{\\title " + EncodeText(EscapeText(options_.Title)) + "}{\\author " +
           EncodeText(EscapeText(options_.Author)) + "}{\\creatim\\yr" +
           QByteArray::number(t.date().year()).rightJustified(4, '0') + "\\mo" + two(t.date().month()) + "\\dy" +
           two(t.date().day()) + "\\hr" + two(t.time().hour()) + "\\min" + two(t.time().minute()) + "}}";
  }

  // These are section-level words, so each report page can keep its own size, margins and
  // orientation.
  QByteArray SectionSettings(int p) const {
    QByteArray s = "\\pgwsxn" + RoundedText(m_.PageWidthAt(p) * 15.02) + "\\pghsxn" +
                   RoundedText(m_.PageHeightAt(p) * 15.02) + "\\marglsxn" +
                   RoundedText(m_.PageLeftMarginAt(p) * 56.48) + "\\margrsxn" +
                   RoundedText(m_.PageRightMarginAt(p) * 56.48) + "\\margtsxn" +
                   RoundedText(m_.PageTopMarginAt(p) * 56.48) + "\\margbsxn" +
                   RoundedText(m_.PageBottomMarginAt(p) * 56.48);
    if (m_.PageOrientationAt(p) == TPrinterOrientation::poLandscape) s += "\r\n\\lndscpsxn";
    return s;
  }

  void RunPass(Pass pass) {
    if (pass == Pass::Header) Line("{\\header ");
    if (pass == Pass::Footer) Line("{\\footer ");
    if (m_.MatrixPageCount() == 1) factor_ = 14.5;
    const int rows = m_.GridHeight() - 1;
    for (int y = 0; y < rows; ++y) {
      if (progress_) {
        progress_->Step();
        // Leaves only the row loop, so the group opened above is still closed. A later pass sees
        // the same cancel at its first row.
        if (progress_->Cancelled()) break;
      }
      // Only the body is divided into sections; the header and footer passes stay on page 0.
      if (pass == Pass::Body && PageBreakAt(y)) continue;
      WriteRow(pass, y);
    }
    if (pass != Pass::Body) Line("}");
  }

  // A row that begins at or below the current page's bottom starts the next section; the row
  // itself is the next page's top margin and holds no object.
  bool PageBreakAt(int y) {
    const int pages = m_.MatrixPageCount();
    // Once the last page's bottom has been passed, page_ equals the page count; this check then
    // keeps PageBottomAt from being asked for a page that does not exist.
    if (!options_.ExportPageBreaks || page_ >= pages) return false;
    // With a page bottom at 1000, a row starting at 1000 breaks and one starting at 999 does not.
    if (m_.RowEdge(y) < m_.PageBottomAt(page_)) return false;
    Line("\\pard\\sect");
    ++page_;
    if (page_ < pages) Line(SectionSettings(page_));
    if (page_ == pages - 1) factor_ = 14.5;
    return true;
  }

  void WriteRow(Pass pass, int y) {
    const long long h = RoundHalfEvenInt((m_.RowEdge(y + 1) - m_.RowEdge(y)) * factor_);
    rowDefinition_.resize(0);
    // In RTF a positive \trrh is a minimum height and a negative one is exact. A row of 40 units
    // at factor 15 gives \trrh600 with AutoSize, so it may grow, and \trrh-600 without.
    rowDefinition_ += options_.AutoSize ? "\\trrh" : "\\trrh-";
    AppendNumber(rowDefinition_, h);
    rowDefinition_ += "\\trgaph15";
    content_.resize(0);
    // The grid position of the left page margin, from which WriteCell measures the \cellx edges.
    // With column edge 0 and a margin of 10, 564.8 / 15.05 rounds to 38, so a cell ending at 138
    // gets 100 * 15.05 = \cellx1505.
    const double leftBase = double(RoundHalfEvenInt(m_.ColumnEdge(0)) +
                                   RoundHalfEvenInt(m_.PageLeftMarginAt(page_) * 56.48 / 15.05));
    const int columns = m_.GridWidth() - 1;
    for (int x = 1; x < columns; ++x) WriteCell(pass, x, y, h, leftBase);
    // A row in which no cell was written, for example one without header objects during the header
    // pass, leaves nothing in the document.
    if (content_.isEmpty()) return;
    buffer_ += "\\trowd";
    buffer_ += rowDefinition_;
    buffer_ += "\\pard\\intbl\r\n";
    buffer_ += content_;
    // The definition is repeated in front of \row, so a reader finds it whether it looks before or
    // after the cells.
    buffer_ += "\\pard\\intbl{\\trowd";
    buffer_ += rowDefinition_;
    buffer_ += "\\row}\r\n";
    if (buffer_.size() > kFlushSize) Flush();
  }

  void WriteCell(Pass pass, int x, int y, long long h, double leftBase) {
    const int i = m_.CellAt(x, y);
    if (i < 0) return;
    TrpIEMObject& o = *m_.ObjectAt(i);
    if (pass == Pass::Header && !o.InPageHeader) return;
    if (pass == Pass::Footer && !o.InPageFooter) return;
    // In hfText mode header and footer objects stay in the body. In hfPrint mode their own passes
    // have written them; in hfNone mode they are left out altogether.
    if (pass == Pass::Body && options_.HeaderFooterMode != RtfDocumentOptions::Mode::hfText &&
        (o.InPageHeader || o.InPageFooter))
      return;
    const int rowSpan = m_.ObjectPlacement(i).RowSpan;
    const TrpIEMStyle& s = *o.CellStyle;
    const QRectF box = m_.ObjectBox(o);
    const double cellx = (box.right() - leftBase) * 15.05;
    // An object is met once for each grid place it covers. One spanning columns 3 to 5 and rows 7
    // and 8 is written in full at column 3 of row 7, which sets the mark to 8, so columns 4 and 5
    // add nothing. At column 3 of row 8 the mark is not 9, so a continuation cell follows.
    if (o.WriterMark == -1) {
      if (rowSpan > 1) rowDefinition_ += "\\clvmgf";
      // White cells get no shading word; only the low 24 bits of the colour are compared.
      if ((s.FillColor & 0xFFFFFF) != 0xFFFFFF) {
        rowDefinition_ += "\\clcbpat";
        AppendNumber(rowDefinition_, colors_.ColorIndex(s.FillColor));
      }
      rowDefinition_ += VerticalAlignmentWord(s.AlignV);
      if (s.FrameSides != 0) rowDefinition_ += cells_.CellBorders(s);
      rowDefinition_ += "\\cltxlrtb\\cellx";
      AppendRounded(rowDefinition_, cellx);
      cells_.AppendContent(content_, o, factor_);
      o.WriterMark = y + 1;
    } else if (rowSpan > 1 && o.WriterMark != y + 1) {
      rowDefinition_ += "\\clvmrg";
      if (s.FrameSides != 0) rowDefinition_ += cells_.CellBorders(s);
      rowDefinition_ += "\\cltxlrtb\\cellx";
      AppendRounded(rowDefinition_, cellx);
      // The continuation cell needs its own \cell, and its empty paragraph must not stretch the
      // row, so the font follows the height up to 10 points: 150 twips give \fs10, 600 give \fs20.
      content_ += "{\\fs";
      AppendNumber(content_, std::min<long long>(h / 15, 20));
      content_ += "\\cell}";
      o.WriterMark = y + 1;
    }
  }

  static const char* VerticalAlignmentWord(TrpVAlign a) {
    switch (a) {
      case TrpVAlign::vaBottom: return "\\clvertalb";
      case TrpVAlign::vaCenter: return "\\clvertalc";
      default: return "\\clvertalt";
    }
  }

  void Line(const QByteArray& text) {
    if (text.isEmpty()) return;
    buffer_ += text;
    buffer_ += "\r\n";
    if (buffer_.size() > kFlushSize) Flush();
  }
  void Put(const QByteArray& bytes) {
    buffer_ += bytes;
    if (buffer_.size() > kFlushSize) Flush();
  }
  void Flush() {
    if (buffer_.isEmpty()) return;
    // A short write counts as a failure too.
    if (out_.write(buffer_) != buffer_.size())
      throw Error(QStringLiteral("cannot write the RTF file: %1").arg(out_.errorString()));
    buffer_.resize(0);
  }

  static constexpr qsizetype kFlushSize = 1 << 16;

  TrpIEMatrix& m_;
  const RtfDocumentOptions& options_;
  QIODevice& out_;
  TrpProgress* progress_;
  // Both tables have to be declared before cells_, which is constructed with references to them.
  RtfFontTable fonts_;
  RtfColorTable colors_;
  RtfCellWriter cells_;
  int page_ = 0;
  double factor_ = 15;
  QByteArray rowDefinition_;
  QByteArray content_;
  QByteArray buffer_;
};

}  // namespace

void WriteRtfDocument(TrpIEMatrix& matrix, const RtfDocumentOptions& options, QIODevice& out,
                      TrpProgress* progress) {
  DocumentWriter(matrix, options, out, progress).Write();
}

}  // namespace talaba
