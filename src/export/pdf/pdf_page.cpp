/*
 * Converts views from page pixels, with y growing downwards, to PDF points, with y growing
 * upwards, and draws the frame sides and the page colour. Every frame side is a path of its own,
 * stroked at once, which lets Side give each one a different colour, dash and width.
 */
#include "export/pdf/pdf_page.h"

#include "export/pdf/pdf_primitives.h"

namespace talaba {

// With Height 842 and no margins, a view at top 40 and 100 high gets Y1 = 812 and Y2 = 737, so the
// top edge has the larger y for a positive height.
TrpPDFBox TrpPDFBox::Of(const TrpView& view, const TrpPDFPageGeometry& g) {
  const double left = view.AbsLeft(), top = view.AbsTop();
  return {g.ToPageX(left),   g.ToPageY(top),    g.ToPageX(left + view.Width), g.ToPageY(top + view.Height),
          view.Width * 0.75, view.Height * 0.75};
}

void AppendPoint(std::string& out, const TrpPDFPageGeometry& g, double x, double y) {
  AppendPdfNumber(out, g.ToPageX(x));
  out.push_back(' ');
  AppendPdfNumber(out, g.ToPageY(y));
}

namespace {

void Segment(std::string& out, double xa, double ya, double xb, double yb) {
  AppendPdfNumber(out, xa);
  out.push_back(' ');
  AppendPdfNumber(out, ya);
  out.append(" m\r\n");
  AppendPdfNumber(out, xb);
  out.push_back(' ');
  AppendPdfNumber(out, yb);
  out.append(" l\r\nS\r\n");
}

// Has to come before Segment, whose S strokes with the state in force at that moment.
void Side(std::string& out, const TrpFrameLine& line) {
  out += PdfColorText(line.Color);
  out += " RG\r\n";
  AppendLine(out, DashPatternText(line.Style, line.Width));
  AppendPdfNumber(out, line.Width * 0.75);
  out += " w\r\n";
}

}  // namespace

void DrawFrameSides(std::string& out, const TrpView& view, const TrpPDFBox& b) {
  const TrpFrame& f = view.Frame;
  if (f.Typ == 0 || f.Color == clNone) return;
  out += PdfColorText(f.Color);
  out += " RG\r\n";
  if (f.Has(ftTop)) {
    Side(out, f.TopLine);
    Segment(out, b.X1, b.Y1, b.X2, b.Y1);
  }
  if (f.Has(ftRight)) {
    Side(out, f.RightLine);
    Segment(out, b.X2, b.Y1, b.X2, b.Y2);
  }
  if (f.Has(ftBottom)) {
    Side(out, f.BottomLine);
    Segment(out, b.X1, b.Y2, b.X2, b.Y2);
  }
  if (f.Has(ftLeft)) {
    Side(out, f.LeftLine);
    Segment(out, b.X1, b.Y1, b.X1, b.Y2);
  }
}

void DrawPageColor(std::string& out, const TrpReportPage& page, const TrpPDFPageGeometry& g) {
  // Points per millimetre: a margin of 10 becomes about 28.35. The origin is at the bottom left,
  // so y1 comes from the bottom margin and y2 from the top one.
  const double k = 72 / 25.4;
  const double x1 = page.LeftMargin * k, y1 = page.BottomMargin * k;
  const double x2 = g.Width - page.RightMargin * k, y2 = g.Height - page.TopMargin * k;
  const std::string cc = PageColorText(page.Color);
  auto point = [&](double x, double y, const char* op) {
    AppendPdfNumber(out, x);
    out.push_back(' ');
    AppendPdfNumber(out, y);
    out += op;
  };
  AppendPdfNumber(out, 0);
  out += " w\r\n" + cc + " RG\r\n" + cc + " rg\r\n";
  point(x1, y1, " m\r\n");
  point(x2, y1, " l\r\n");
  point(x2, y2, " l\r\n");
  point(x1, y2, " l\r\n");
  out += "B\r\n";
}

}  // namespace talaba
