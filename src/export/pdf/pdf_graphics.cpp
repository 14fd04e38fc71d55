/*
 * Appends the PDF operators for lines, arrows, shapes and check boxes to a page's content string.
 * Lines, rectangles and diagonals take their corners from the box, already in points; the other
 * shapes and the check box work in page pixels and convert through AppendPoint. Graphics state
 * carries over between operators, so order matters: DrawPdfLine sets stroke colour and width
 * before it calls DrawPdfArrow, which sets neither.
 */
#include "export/pdf/pdf_graphics.h"

#include <cmath>

#include "export/pdf/pdf_primitives.h"

namespace talaba {
namespace {

void Num(std::string& out, double v) { AppendPdfNumber(out, v); }

void XY(std::string& out, double x, double y) {
  Num(out, x);
  out.push_back(' ');
  Num(out, y);
}

// Stroke colour, line width and fill colour, each on its own line.
void ColorLines(std::string& out, const TrpView& v) {
  out += PdfColorText(v.Frame.Color) + " RG\r\n";
  Num(out, v.Frame.Width * 0.75);
  out += " w\r\n";
  out += PdfColorText(v.Color) + " rg\r\n";
}

// S strokes the path and leaves its inside untouched; B fills it first and then strokes it.
const char* Paint(const TrpView& v) { return v.Color == clNone ? "S\r\n" : "B\r\n"; }

bool Between(double v, double a, double b) { return v >= std::min(a, b) && v <= std::max(a, b); }

}  // namespace

// The base point (bx, by) lies on the line, e back from the tip, and the wings w1 and w2 stand f
// to either side of it, so ArrowWidth is half the span between them.
void DrawPdfArrow(std::string& out, const TrpCustomLineView& line, double tx, double ty, double ox,
                  double oy) {
  const double e = line.ArrowLength * 0.75;
  const double f = line.ArrowWidth * 0.75;
  double bx, by;
  double w1x, w1y, w2x, w2y;
  // A vertical line has no finite slope and must be handled before the division by tx - ox.
  if (tx == ox) {
    bx = tx;
    by = ty - e;
    if (!Between(by, oy, ty)) by = ty + e;
    w1x = bx - f, w1y = by, w2x = bx + f, w2y = by;
  } else {
    // With the line as y = r * x + l, the points at distance e from the tip solve u * x^2 + t * x
    // + c = 0. From (0, 0) to the tip (40, 30) with e = 10, the roots are 48 and 32; 48 lies
    // beyond the tip, so 32 is taken and by = 24.
    const double r = (ty - oy) / (tx - ox);
    const double l = (oy * tx - ty * ox) / (tx - ox);
    const double u = r * r + 1;
    const double t = 2 * ((l - ty) * r - tx);
    const double c = l * l + ty * ty + tx * tx - e * e - 2 * l * ty;
    // The floor of zero keeps a rounding error from turning the square root into NaN.
    const double root = std::sqrt(std::max(t * t - 4 * u * c, 0.0));
    bx = (-t + root) / (2 * u);
    if (!Between(bx, ox, tx)) bx = (-t - root) / (2 * u);
    by = l + bx * r;
    if (ty == oy) {
      w1x = bx, w1y = by - f, w2x = bx, w2y = by + f;
    } else {
      // The wings are set at right angles to the line: in the example above, f = 5 puts them at
      // (35, 20) and (29, 28).
      const double phi = std::atan(r);
      w1x = bx + f * std::sin(phi), w1y = by - f * std::cos(phi);
      w2x = bx - f * std::sin(phi), w2y = by + f * std::cos(phi);
    }
  }
  AppendLine(out, DashPatternText(line.Frame.Style, line.Frame.Width));
  XY(out, w1x, w1y);
  out += " m\r\n";
  XY(out, tx, ty);
  out += " l\r\n";
  XY(out, w2x, w2y);
  out += " l\r\n";
  // The operator b closes the path along the base and fills it; S leaves two open strokes that
  // meet at the tip.
  if (line.ArrowSolid)
    out += "1 j\r\n" + PdfColorText(line.Frame.Color) + " rg\r\nb\r\n";
  else
    out += "S\r\n";
}

void DrawPdfLine(std::string& out, const TrpPDFPageGeometry&, const TrpCustomLineView& line,
                 const TrpPDFBox& b) {
  AppendLine(out, DashPatternText(line.Frame.Style, line.Frame.Width));
  out += PdfColorText(line.Frame.Color) + " RG\r\n";
  Num(out, line.Frame.Width * 0.75);
  out += " w\r\n";
  XY(out, b.X1, b.Y1);
  out += " m\r\n";
  XY(out, b.X2, b.Y2);
  out += " l\r\nS\r\n";
  if (line.ArrowStart) DrawPdfArrow(out, line, b.X1, b.Y1, b.X2, b.Y2);
  if (line.ArrowEnd) DrawPdfArrow(out, line, b.X2, b.Y2, b.X1, b.Y1);
}

void DrawPdfShape(std::string& out, const TrpPDFPageGeometry& g, const TrpShapeView& s, const TrpPDFBox& b) {
  AppendLine(out, DashPatternText(s.Frame.Style, s.Frame.Width));
  const double L = s.AbsLeft(), T = s.AbsTop(), W = s.Width, H = s.Height;
  auto pt = [&](double x, double y) { AppendPoint(out, g, x, y); };
  // A cubic curve through two control points to the end point.
  auto c = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
    pt(x1, y1);
    out.push_back(' ');
    pt(x2, y2);
    out.push_back(' ');
    pt(x3, y3);
    out += " c\r\n";
  };
  switch (s.Shape) {
    case TrpShapeKind::skRectangle:
      ColorLines(out, s);
      // The operator re wants the lower left corner, which is Y2 because y grows upwards in
      // points.
      XY(out, b.X1, b.Y2);
      out += " \r\n";
      XY(out, b.Wp, b.Hp);
      out += " re\r\n";
      out += Paint(s);
      break;
    case TrpShapeKind::skRoundRectangle: {
      ColorLines(out, s);
      // The radius is in page pixels; Curve 0 gives the same 7.48 as Curve 2. The control points
      // sit half a radius from the corner.
      const double rc = s.Curve == 0 ? 7.48 : s.Curve * 3.74;
      const double qc = rc / 2;
      const double R = L + W, B = T + H;
      auto m = [&](double x, double y, const char* op) {
        pt(x, y);
        out += op;
      };
      // The outline runs from the bottom edge up the right side, back along the top and down the
      // left side to its first point.
      m(L + rc, B, " m\r\n");
      m(R - rc, B, " l\r\n");
      c(R - qc, B, R, B - qc, R, B - rc);
      m(R, T + rc, " l\r\n");
      c(R, T + qc, R - qc, T, R - rc, T);
      m(L + rc, T, " l\r\n");
      c(L + qc, T, L, T + qc, L, T + rc);
      m(L, B - rc, " l\r\n");
      c(L, B - qc, L + qc, B, L + rc, B);
      out += Paint(s);
      break;
    }
    case TrpShapeKind::skEllipse: {
      ColorLines(out, s);
      const double rx = W / 2, ry = H / 2;
      // Four cubic curves approximate the ellipse with the usual circle constant 0.5522847498,
      // here as 1 + k and 1 - k. With W = 100 the control points lie 77.61 and 22.39 from the left
      // edge.
      const double k1 = 1.5522847498, k0 = 0.4477152502;
      pt(L + 2 * rx, T + ry);
      out += " m\r\n";
      c(L + 2 * rx, T + ry * k1, L + rx * k1, T + 2 * ry, L + rx, T + 2 * ry);
      c(L + rx * k0, T + 2 * ry, L, T + ry * k1, L, T + ry);
      c(L, T + ry * k0, L + rx * k0, T, L + rx, T);
      c(L + rx * k1, T, L + 2 * rx, T + ry * k0, L + 2 * rx, T + ry);
      out += Paint(s);
      break;
    }
    case TrpShapeKind::skTriangle:
      ColorLines(out, s);
      // The first corner is repeated at the end because B and S do not close a path before
      // stroking it.
      pt(L + W / 2, T);
      out += " m ";
      pt(L + W, T + H);
      out += " l ";
      pt(L, T + H);
      out += " l ";
      pt(L + W / 2, T);
      out += " l\r\n";
      out += Paint(s);
      break;
    case TrpShapeKind::skDiamond:
      ColorLines(out, s);
      pt(L + W / 2, T);
      out += " m ";
      pt(L + W, T + H / 2);
      out += " l ";
      pt(L + W / 2, T + H);
      out += " l ";
      pt(L, T + H / 2);
      out += " l ";
      pt(L + W / 2, T);
      out += " l\r\n";
      out += Paint(s);
      break;
    case TrpShapeKind::skDiagonal1:
    case TrpShapeKind::skDiagonal2: {
      out += PdfColorText(s.Frame.Color) + " RG\r\n";
      Num(out, s.Frame.Width * 0.75);
      out += " w\r\n";
      const bool rising = s.Shape == TrpShapeKind::skDiagonal1;
      XY(out, b.X1, rising ? b.Y2 : b.Y1);
      out += " m\r\n";
      XY(out, b.X2, rising ? b.Y1 : b.Y2);
      out += " l\r\nS\r\n";
      break;
    }
  }
}

void DrawPdfCheckBox(std::string& out, const TrpPDFPageGeometry& g, const TrpCheckBoxView& v) {
  const double L = v.AbsLeft(), T = v.AbsTop(), W = v.Width, H = v.Height;
  auto pt = [&](double x, double y) { AppendPoint(out, g, x, y); };
  if (v.Checked) {
    out += "[] 0 d\r\n";
    out += PdfColorText(v.Frame.Color) + " RG\r\n";
    Num(out, v.Frame.Width * 0.75 * 2);
    out += " w\r\n" + PdfColorText(v.Color) + " rg\r\n";
    // A view of 24 by 28 gets its mark through (3, 14), (8, 21) and (18, 4) from its top left
    // corner. The path stays unpainted here; Paint at the end handles it together with the box
    // outline.
    pt(L + W / 8, T + H / 2);
    out += " m ";
    pt(L + W / 3, T + H - H / 4);
    out += " l ";
    pt(L + W - W / 4, T + H / 7);
    out += " l \r\n";
  }
  if (v.Frame.Typ == ftAll) {
    pt(L, T);
    out += " m ";
    pt(L + W, T);
    out += " l ";
    pt(L + W, T + H - 3);
    out += " l ";
    pt(L, T + H - 3);
    out += " l ";
    pt(L, T);
    out += " l\r\n";
  }
  out += Paint(v);
}

}  // namespace talaba
