/*
 * Draws a text object as glyph runs on a QPainter. PaintMemoText has MemoLayout break the text,
 * gathers the measures in one Geometry and scales the canvas so that all later steps work in the
 * object's own pixels. It then finds a start point for each line and passes it to DrawLine, which
 * shapes the line and advances a pen through its glyphs. Upright lines start where LineLeft and
 * LineBaseline say. Rotated ones use RotatedLineOrigin, whose results only make sense once the
 * canvas is moved to RotationCentre and turned.
 */
#include "report/paint_memo.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPen>
#include <QRawFont>
#include <cmath>

#include "core/units.h"
#include "report/objects.h"
#include "text/font_face.h"
#include "text/raw_font.h"
#include "text/shaping.h"

namespace talaba {
namespace {

// Positions follow the PDF writer's text drawing at scale 1, in the object's own pixels (origin
// at its top-left corner): the text area is the box less the shadow width (also without a
// shadow), the baseline of line i (of N) at the top is GapY - Size * 0.1 + (i + 1) * lineHeight,
// the left end GapX + Size * 0.01 + GapX / 2 + indent, with Size in points.

constexpr double kPointsToPixels = 1.0 / 0.75;

struct Geometry {
  double areaWidth = 0;   // W': the box less the shadow width
  double areaHeight = 0;  // H'
  // Distance between baselines: the layout's em plus the object's LineSpacing.
  double lineHeight = 0;
  double size = 0;  // the font size in points, as the positions use it
  int lines = 0;
};

// Horizontal start of a line of width w, unrotated.
double LineLeft(const TrpCustomMemoView& m, const Geometry& g, double w, double indent) {
  const double a = g.areaWidth - 2 * m.GapX - indent;
  const double b = m.GapX + g.size * 0.01 + m.GapX / 2 + indent;
  switch (m.HAlign) {
    case TrpHAlign::haRight:
      return a + b - w + m.CharSpacing;
    case TrpHAlign::haCenter:
      return b + (a - w) / 2;
    default:
      return b;
  }
}

// With areaHeight 100, GapY 2, size 10 and three lines of 16, k is 96 and d is 1: the baselines
// are 17, 33, 49 at the top, 41, 57, 73 in the centre and 65, 81, 97 at the bottom.
double LineBaseline(const TrpCustomMemoView& m, const Geometry& g, int i) {
  const double k = g.areaHeight - 2 * m.GapY;
  const double d = m.GapY - g.size * 0.1;
  switch (m.VAlign) {
    case TrpVAlign::vaBottom:
      return k + d - (g.lines - i - 1) * g.lineHeight;
    case TrpVAlign::vaCenter:
      return d + (k - g.lines * g.lineHeight) / 2 + (i + 1) * g.lineHeight;
    default:
      return d + (i + 1) * g.lineHeight;
  }
}

// True when the text runs closer to vertical, so that its lines are measured against the box's
// height. The limits belong to the range: 45 and 135 degrees count as across, 44 and 136 do not.
bool AcrossBox(int rotation) {
  return (rotation >= 45 && rotation <= 135) || (rotation >= 225 && rotation <= 315);
}

// Rotated drawing: the centre of rotation in the object's pixels.
QPointF RotationCentre(const TrpCustomMemoView& m, const Geometry& g) {
  // Quarter and half turns use the middle of the full box, moved right by 0.4 of the font size:
  // size 10 in a box 100 wide gives x = 54.
  if (m.Rotation == 90 || m.Rotation == 180 || m.Rotation == 270)
    return {(g.size * 0.8 + m.Width) / 2, m.Height / 2};
  const double a = m.Rotation * M_PI / 180;
  const double c = std::cos(a), s = std::sin(a);
  const double p = AcrossBox(m.Rotation) ? m.Height : m.Width;
  const double q = AcrossBox(m.Rotation) ? m.Width : m.Height;
  return {(p * c + q * s) * 0.5, (p * s + q * c) * 0.5};
}

// Line start and baseline relative to the centre of rotation, in the rotated frame.
QPointF RotatedLineOrigin(const TrpCustomMemoView& m, const Geometry& g, int i, double w, double indent) {
  const bool across = AcrossBox(m.Rotation);
  // p is the extent along the lines and q the one across them, so the alignments below need no
  // case for the angle.
  const double p = across ? g.areaHeight : g.areaWidth;
  const double q = across ? g.areaWidth : g.areaHeight;
  double u;
  switch (m.HAlign) {
    case TrpHAlign::haRight:
      u = p / 2 - w + m.CharSpacing;
      break;
    case TrpHAlign::haCenter:
      u = -w / 2 + indent / 2;
      break;
    default:
      u = -p / 2 + indent;
      break;
  }
  double r;
  // Zero is the middle of the stack: three lines of 16 with q = 100 give -34, -18, -2 at the top
  // and 18, 34, 50 at the bottom, before the shift in the return.
  switch (m.VAlign) {
    case TrpVAlign::vaBottom:
      r = q / 2 - (g.lines - i - 1) * g.lineHeight;
      break;
    case TrpVAlign::vaCenter:
      r = (i + 1) * g.lineHeight - g.lineHeight * g.lines / 2;
      break;
    default:
      r = (i + 1) * g.lineHeight - q / 2;
      break;
  }
  // Lifts the baseline by 0.4 of the font size in pixels; 12 points are 16 pixels, so by 6.4.
  return {u, r - g.size * 0.4 * kPointsToPixels};
}

// Text without a colour is still written, in black.
QColor TextColor(TColor c) { return ToQColor(c == clNone ? clBlack : c); }

// The characters that share out the extra width of a justified line. A no-break space is not among
// them and keeps its width.
bool IsSpace(QChar c) { return c == u' ' || c == u'\t' || c == QChar(0x3000); }

// Draws one laid-out line with its baseline start at origin.
void DrawLine(QPainter& p, const LayoutLine& line, const TrpCustomMemoView& m, const Geometry& g,
              QPointF origin, double justifyExtra) {
  if (line.text.isEmpty()) return;
  const std::shared_ptr<const ShapedLine> shaped = ShapeLayoutLine(line, m.RTLReading);
  int spaces = 0;
  if (justifyExtra > 0)
    for (const ShapedRun& run : shaped->runs)
      for (const ShapedGlyph& gl : run.glyphs)
        if (gl.cluster < static_cast<unsigned>(line.text.size()) && IsSpace(line.text.at(gl.cluster)))
          ++spaces;
  // 40 extra pixels over 8 spaces add 5 to each. A line without spaces gets nothing and stays at
  // its natural width. The drawing loop must pick spaces by the same test as the count, or the
  // shares would not add up to the extra width.
  const double perSpace = spaces > 0 ? justifyExtra / spaces : 0;

  double pen = origin.x();
  for (const ShapedRun& run : shaped->runs) {
    const LayoutSpan& span = line.spans[static_cast<size_t>(run.span)];
    // Font units to pixels: at 2048 units per em and an em of 16, an advance of 1024 moves the pen
    // by 8.
    const double scale = span.em / run.face->unitsPerEm();
    const double baseline = origin.y() + span.baseline;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(static_cast<qsizetype>(run.glyphs.size()));
    positions.reserve(static_cast<qsizetype>(run.glyphs.size()));
    const double runStart = pen;
    for (const ShapedGlyph& gl : run.glyphs) {
      glyphs.append(gl.glyph);
      // The vertical offset is subtracted because font coordinates grow upwards and the canvas
      // grows downwards.
      positions.append(QPointF(pen + gl.xOffset * scale, baseline - gl.yOffset * scale));
      pen += gl.advance * scale + m.CharSpacing;
      if (perSpace > 0 && gl.cluster < static_cast<unsigned>(line.text.size()) &&
          IsSpace(line.text.at(gl.cluster)))
        pen += perSpace;
    }
    const QColor color = TextColor(span.style.Color);
    if (!glyphs.isEmpty()) {
      QGlyphRun glyphRun;
      glyphRun.setRawFont(RawFontFor(*run.face, span.em));
      glyphRun.setGlyphIndexes(glyphs);
      glyphRun.setPositions(positions);
      p.setPen(color);
      p.drawGlyphRun(QPointF(0, 0), glyphRun);
    }
    // Font underline and strike-out, placed as the PDF writer places them for the font size.
    const double thickness = g.size * 0.08 * kPointsToPixels;
    // Both rules run from the run's start to the pen, so they cover character spacing and
    // justified spaces and join up with a neighbouring run.
    if (span.style.Style & fsUnderline) {
      const double y = baseline + g.size * 0.12 * kPointsToPixels;
      p.fillRect(QRectF(runStart, y - thickness / 2, pen - runStart, thickness), color);
    }
    if (span.style.Style & fsStrikeOut) {
      const double y = baseline - g.size * 0.28 * kPointsToPixels;
      p.fillRect(QRectF(runStart, y - thickness / 2, pen - runStart, thickness), color);
    }
  }
}

}  // namespace

// The result refers into the memo and must not outlive it.
const TFont& MemoFont(const TrpCustomMemoView& memo) {
  return memo.Highlight.Active ? memo.Highlight.Font : memo.Font;
}

QRect MemoTextRect(const TrpCustomMemoView& m) {
  const double fw = m.Frame.Width;
  // Each edge is rounded by itself, so the width depends on the position: a box at 0.4 with width
  // 10.2 runs from 0 to 11.
  int l = RoundToInt(m.AbsLeft()), t = RoundToInt(m.AbsTop());
  int r = RoundToInt(m.AbsLeft() + m.Width), b = RoundToInt(m.AbsTop() + m.Height);
  if (m.Frame.Has(ftLeft)) l += RoundToInt((fw - 1) / 2);
  if (m.Frame.Has(ftRight)) r -= RoundToInt(fw / 2);
  if (m.Frame.Has(ftTop)) t += RoundToInt((fw - 1) / 2);
  if (m.Frame.Has(ftBottom)) b -= RoundToInt(fw / 2);
  const int gx = RoundToInt(m.GapX), gy = RoundToInt(m.GapY);
  return QRect(l + gx, t + gy, (r - gx + 1) - (l + gx), (b - gy + 1) - (t + gy));
}

TextLayout MemoLayout(const TrpCustomMemoView& m) {
  LayoutOptions o;
  o.font = MemoFont(m);
  const QRect rect = MemoTextRect(m);
  o.width = BreaksAtBoxHeight(m.Rotation) ? rect.height() : rect.width();
  o.wordWrap = m.WordWrap;
  o.wordBreak = m.WordBreak;
  o.allowTags = m.AllowHTMLTags;
  o.rtl = m.RTLReading;
  o.paragraphGap = m.ParagraphGap;
  o.charSpacing = m.CharSpacing;
  o.firstParaBreak = m.FirstParaBreak;
  return LayoutText(m.Memo, o);
}

void PaintMemoText(const TrpCustomMemoView& memo, QPainter& canvas, const QRectF& box, double scaleX,
                   double scaleY) {
  const TextLayout layout = MemoLayout(memo);
  const TFont& font = MemoFont(memo);
  Geometry g;
  g.areaWidth = memo.Width - memo.Frame.ShadowWidth;
  g.areaHeight = memo.Height - memo.Frame.ShadowWidth;
  g.lineHeight = layout.em + memo.LineSpacing;
  g.size = font.Size;
  g.lines = static_cast<int>(layout.lines.size());

  // Hints, transform, clip and pen all change below, so every path from here must reach the
  // restore at the end.
  canvas.save();
  canvas.setRenderHint(QPainter::Antialiasing, true);
  canvas.setRenderHint(QPainter::TextAntialiasing, true);
  // The move comes before the scale because the box's corner is already in canvas pixels and must
  // not be scaled again.
  canvas.translate(box.left(), box.top());
  canvas.scale(scaleX, scaleY);
  const double fw = memo.Frame.Width;
  if (memo.Clipped)
    canvas.setClipRect(QRectF(-fw, -fw, memo.Width + 2 * fw, memo.Height + 2 * fw), Qt::IntersectClip);

  // Ruled lines under every text line, across the (shadow-reduced) box, unrotated.
  if (memo.Underlines && g.lineHeight > 0 && memo.Frame.Color != clNone) {
    const double right = memo.Frame.DropShadow ? g.areaWidth : memo.Width;
    QPen pen(ToQColor(memo.Frame.Color));
    pen.setWidthF(fw);
    canvas.setPen(pen);
    // The rules fill the box whatever the number of text lines: height 100 and line height 16 give
    // 6. A negative LineSpacing can bring the line height to zero or below, hence the test before
    // this division.
    const int count = static_cast<int>(std::floor(memo.Height / g.lineHeight));
    for (int j = 1; j <= count; ++j) {
      const double y = memo.GapY + 1 + j * g.lineHeight;
      canvas.drawLine(QPointF(0, y), QPointF(right, y));
    }
  }

  const bool rotated = memo.Rotation > 0;
  if (rotated) {
    // Done after the clip and the ruled lines, which therefore stay upright while only the text
    // turns.
    const QPointF centre = RotationCentre(memo, g);
    canvas.translate(centre);
    canvas.rotate(-memo.Rotation);  // counter-clockwise on the page, as the PDF matrix turns
  }
  for (int i = 0; i < g.lines; ++i) {
    const LayoutLine& line = layout.lines[static_cast<size_t>(i)];
    const QPointF origin =
        rotated ? RotatedLineOrigin(memo, g, i, line.width, line.indent)
                : QPointF(LineLeft(memo, g, line.width, line.indent), LineBaseline(memo, g, i));
    double extra = 0;
    const bool lastOfText = i + 1 == g.lines;
    // The last line of a paragraph keeps its natural width, except the very last line when
    // LastParaBreak is set.
    if (memo.HAlign == TrpHAlign::haBlock && (!line.paragraphEnd || (lastOfText && memo.LastParaBreak))) {
      const double room =
          (rotated && AcrossBox(memo.Rotation) ? g.areaHeight : g.areaWidth) - 2 * memo.GapX - line.indent;
      // DrawLine ignores a negative value, so a line wider than its room is not squeezed.
      extra = room - line.width;
    }
    DrawLine(canvas, line, memo, g, origin, extra);
  }
  canvas.restore();
}

}  // namespace talaba
