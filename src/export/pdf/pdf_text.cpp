/*
 * Turns one text view into content stream operators, kept between q and Q so that its clip,
 * rotation, colours and font end with it. The whole text first goes through the shared layout for
 * its line breaks and line height. Those lines are copied out, and the same layout is then loaded
 * with one line at a time to measure its width. Positions are worked out in pixels with y growing
 * downwards, then turned into page units by the page geometry or the factor 0.75.
 */
#include "export/pdf/pdf_text.h"

#include <cmath>
#include <mutex>

#include "core/units.h"
#include "export/pdf/pdf_font.h"
#include "export/pdf/pdf_primitives.h"
#include "text/draw_text.h"

namespace talaba {
namespace {

// The writer's own lock for the whole process, held with the shared layout while one text
// object is measured and its glyphs mapped.
std::mutex& WriterLock() {
  static std::mutex lock;
  return lock;
}

// Takes the layout first and the writer's lock second; gives up the layout first.
class TextLocks {
 public:
  // Code that needs both locks has to take them in this order, or two threads could each wait for
  // the other.
  TextLocks() {
    TrpDrawText::Shared().AcquireLayout();
    WriterLock().lock();
  }
  // Running as a destructor, this also frees both locks when measuring or font lookup throws.
  ~TextLocks() {
    TrpDrawText::Shared().ReleaseLayout();
    WriterLock().unlock();
  }
  TextLocks(const TextLocks&) = delete;
  TextLocks& operator=(const TextLocks&) = delete;
};

void Num(std::string& out, double v) { AppendPdfNumber(out, v); }

void NumLine(std::string& out, double a, double b, const char* op) {
  Num(out, a);
  out.push_back(' ');
  Num(out, b);
  out += op;
}

// Only one trailing line end is dropped: "a\r\nb\r\n" gives two lines and "\r\n" gives one empty
// line. Blank lines stay in the list because they take up height.
QStringList SplitLines(const QString& text) {
  if (text.isEmpty()) return {};
  QStringList lines = text.split(QStringLiteral("\r\n"));
  if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

// True for text nearer to vertical than horizontal, both limits included: 90 and 300 are in, 180
// is not. Callers then swap width and height.
bool InQuarterBand(int rotation) {
  return (rotation >= 45 && rotation <= 135) || (rotation >= 225 && rotation <= 315);
}

}  // namespace

bool DrawsAsPdfText(const TrpView& view, bool htmlTags) {
  const auto* memo = dynamic_cast<const TrpCustomMemoView*>(&view);
  if (!memo) return false;
  if (memo->BrushStyle != TBrushStyle::bsSolid && memo->BrushStyle != TBrushStyle::bsClear) return false;
  // A single "<" is enough, so "a < b" counts as tagged when both switches are on.
  const bool tagged = memo->AllowHTMLTags && htmlTags && memo->Text().contains(QLatin1Char('<'));
  return !tagged;
}

void DrawPdfText(TrpPDFPageState& page, TrpPDFFontList& fonts, TrpCustomMemoView& v, TrpPDFBox& box) {
  const TrpPDFPageGeometry& g = page.Geometry;
  std::string& out = page.Content;
  const double FW = v.Frame.Width, SW = v.Frame.ShadowWidth;
  const double left = v.AbsLeft(), top = v.AbsTop();

  out += "q\r\n";
  // The clip reaches one frame width beyond each side: a width of 100 with a frame of 2 gives 104
  // * 0.75 = 78. It is set before the rotation and so stays upright.
  AppendRectangle(out, g.ToPageX(left - FW), g.ToPageY(top + v.Height + FW), (2 * FW + v.Width) * 0.75,
                  (2 * FW + v.Height) * 0.75, "W\r\nn");

  // The area used for alignment loses the shadow width also without a shadow.
  const double Wa = v.Width - SW, Ha = v.Height - SW;
  // The shadow takes its width out of the box, so the fill, frame and rules below use the smaller
  // one: 100 wide with a shadow of 4 leaves 96 * 0.75 = 72.
  if (v.Frame.DropShadow) {
    box.Wp = Wa * 0.75;
    box.Hp = Ha * 0.75;
    box.X2 = g.ToPageX(left + Wa);
    box.Y2 = g.ToPageY(top + Ha);
    const std::string s = PdfColorText(v.Frame.ShadowColor);
    out += s + " rg\r\n" + s + " RG\r\n";
    // The strip along the right edge, then the one along the bottom edge.
    AppendRectangle(out, g.ToPageX(left + Wa), g.ToPageY(top + Ha + SW), SW * 0.75, Ha * 0.75, "B");
    AppendRectangle(out, g.ToPageX(left + SW), g.ToPageY(top + Ha + SW), Wa * 0.75, SW * 0.75, "B");
  }

  {
    // Held until the last line is written, because the layout's font, options and text are shared
    // state that another user would replace between two calls.
    TextLocks locks;
    TrpDrawText& layout = TrpDrawText::Shared();
    // Has to come before UseFont, the fill and the font lookup, which read these fields from the
    // view.
    if (v.Highlight.Active) {
      v.Font = v.Highlight.Font;
      v.Color = v.Highlight.Color;
    }
    layout.UseFont(v.Font);
    layout.UseTextOptions(v.WordWrap, v.AllowHTMLTags, v.RTLReading, v.WordBreak, v.Clipped, v.Wysiwyg,
                          v.Rotation);
    layout.UseSpacing(v.ParagraphGap, v.CharSpacing, v.LineSpacing);

    int L = RoundToInt(left), T = RoundToInt(top), R = RoundToInt(left + v.Width),
        B = RoundToInt(top + v.Height);
    // The text area gives way to the inner part of each drawn side: a frame of 3 moves the left
    // edge by 1 and the right edge by 1.5, rounded.
    if (v.Frame.Has(ftLeft)) L += RoundToInt((FW - 1) / 2);
    if (v.Frame.Has(ftRight)) R -= RoundToInt(FW / 2);
    if (v.Frame.Has(ftTop)) T += RoundToInt((FW - 1) / 2);
    if (v.Frame.Has(ftBottom)) B -= RoundToInt(FW / 2);
    const int gx = RoundToInt(v.GapX), gy = RoundToInt(v.GapY);
    // QRect takes both corners as inclusive: L 10, R 110 and a gap of 2 run from 12 to 108, a
    // width() of 97.
    const QRect rect(QPoint(L + gx, T + gy), QPoint(R - gx + 1 - 1, B - gy + 1 - 1));
    layout.UseBox(rect, rect, 1, 1, 1);
    layout.UseLines(v.Memo);
    // Kept in a local because the loop below reloads the layout line by line, while rules and
    // baselines need the height found for the whole text.
    const double lh = layout.LayoutLineHeight();

    // Fill and frame come before the rotation matrix, so only what follows is turned.
    if (v.Color != clNone) {
      out += PdfColorText(v.Color) + " rg\r\n";
      AppendRectangle(out, box.X1, box.Y2, box.Wp, box.Hp, "f");
    }
    DrawFrameSides(out, v, box);

    const bool rotated = v.Rotation > 0;
    if (rotated) {
      const double a = v.Rotation * M_PI / 180, c = std::cos(a), s = std::sin(a);
      double cx, cy;
      if (v.Rotation == 90 || v.Rotation == 180 || v.Rotation == 270) {
        cx = g.ToPageX(left + (v.Font.Size * 0.8 + v.Width) / 2);
        cy = g.ToPageY(top + v.Height / 2);
      } else {
        const bool swap = InQuarterBand(v.Rotation);
        const double p = swap ? v.Height : v.Width, q = swap ? v.Width : v.Height;
        // Half the extent of the turned box: 100 by 40 at 30 degrees gives (86.6 + 20) / 2 = 53.3
        // pixels across.
        cx = g.ToPageX(left + (p * c + q * s) * 0.5);
        cy = g.ToPageY(top + (p * s + q * c) * 0.5);
      }
      // The matrix moves the origin to (cx, cy), so the rotated branch below places lines relative
      // to that point.
      for (double x : {c, s, -s, c, cx}) {
        Num(out, x);
        out.push_back(' ');
      }
      Num(out, cy);
      out += " cm\r\n";
    }

    if (v.Underlines && lh > 0) {
      // A height of 100 with lines of 18 gives 5 rules; the part line left over gets none.
      const int count = static_cast<int>(std::floor(v.Height / lh));
      for (int j = 1; j <= count; ++j) {
        const double y = g.ToPageY(top + v.GapY + 1 + j * lh);
        out += PdfColorText(v.Frame.Color) + " RG\r\n";
        Num(out, FW * 0.75);
        out += " w\r\n";
        NumLine(out, box.X1, y, " m\r\n");
        NumLine(out, box.X2, y, " l\r\nS\r\n");
      }
    }

    const QStringList lines = SplitLines(layout.LayoutLines());
    const int N = static_cast<int>(lines.size());
    if (N > 0) {
      // This reference is held across the GlyphRunsForText calls, which also receive the list, so
      // entries must not move while lines are written.
      TrpPDFFont& font = fonts.FindOrAdd(v.Font);
      const bool fakeBold = v.Font.Bold() && font.Simulated();
      const bool fakeItalic = v.Font.Italic() && font.Simulated();
      const int size = v.Font.Size;
      out += font.ResourceName + " " + std::to_string(size) + " Tf\r\n";
      const TColor tc = v.Font.Color == clNone ? 0 : v.Font.Color;
      out += PdfColorText(tc) + " rg\r\n";
      double cs = v.CharSpacing * 0.75;
      if (cs != 0) {
        Num(out, cs);
        out += " Tc\r\n";
      }
      // The paragraph gap is left out of the measured widths, since pg adds it by hand to the
      // first line.
      layout.UseSpacing(0, v.CharSpacing, v.LineSpacing);
      for (int i = 0; i < N; ++i) {
        const QString& t = lines[i];
        const double pg = i == 0 ? v.ParagraphGap : 0;
        // A blank line draws nothing, but i still counts it, so later baselines keep their place.
        if (t.isEmpty()) continue;
        // Character spacing shifts the start of right-aligned lines only; the Tc operator already
        // written is unaffected.
        if (v.HAlign != TrpHAlign::haRight) cs = 0;
        layout.UseLines(QStringList{t});
        const double w = layout.LayoutTextWidth();
        double x, y;
        if (!rotated) {
          const double a = Wa - 2 * v.GapX - pg;
          const double b = left + v.GapX + size * 0.01 + v.GapX / 2 + pg;
          double leftEnd = b;
          if (v.HAlign == TrpHAlign::haRight)
            leftEnd = a + b - w;
          else if (v.HAlign == TrpHAlign::haCenter)
            leftEnd = b + (a - w) / 2;
          x = g.ToPageX(leftEnd) + cs;
          // With top 0, Ha 100, a gap of 2, size 10 and two lines of 12, k is 96 and d is 1: the
          // first baseline is 13 (top), 85 (bottom) or 49 (centre).
          const double k = Ha - 2 * v.GapY;
          const double d = top + v.GapY - size * 0.1;
          double baseline = d + (i + 1) * lh;
          if (v.VAlign == TrpVAlign::vaBottom)
            baseline = k + d - (N - i - 1) * lh;
          else if (v.VAlign == TrpVAlign::vaCenter)
            baseline = d + (k - N * lh) / 2 + (i + 1) * lh;
          y = g.ToPageY(baseline);
        } else {
          const bool swap = InQuarterBand(v.Rotation);
          const double p = swap ? Ha : Wa, q = swap ? Wa : Ha;
          double u = -p / 2;
          if (v.HAlign == TrpHAlign::haRight)
            u = p / 2 - w;
          else if (v.HAlign == TrpHAlign::haCenter)
            u = -w / 2;
          x = u * 0.75 + cs;
          double r = (i + 1) * lh - q / 2;
          if (v.VAlign == TrpVAlign::vaBottom)
            r = q / 2 - (N - i - 1) * lh;
          else if (v.VAlign == TrpVAlign::vaCenter)
            r = (i + 1) * lh - lh * N / 2;
          // r grows downwards but page y grows upwards, hence the sign.
          y = -r * 0.75 + size * 0.4;
        }
        out += "BT\r\n";
        NumLine(out, x, y, " Td\r\n");
        // Tm replaces the position set by Td, so x and y are repeated; the slant moves a point 10
        // units up by 3.33 to the right.
        if (fakeItalic) {
          out += "1 0 0.3333 1 ";
          NumLine(out, x, y, " Tm\r\n");
        }
        // Mode 2 fills and strokes the glyphs, thickening them by an outline in the text colour:
        // size 14 gives a line width of 0.40.
        if (fakeBold) {
          out += "2 Tr ";
          Num(out, size / 35.0);
          out += " w " + PdfColorText(tc) + " RG\r\n";
        }
        // A run in a fallback face switches to its own font and back before the next one.
        const std::vector<TrpPDFGlyphRun> runs = GlyphRunsForText(fonts, font, t, v.RTLReading);
        const TrpPDFFont* current = &font;
        for (const TrpPDFGlyphRun& run : runs) {
          if (run.Font != current) {
            out += run.Font->ResourceName + " " + std::to_string(size) + " Tf\r\n";
            current = run.Font;
          }
          out.push_back('<');
          for (std::uint16_t gl : run.Glyphs) AppendHex4(out, gl);
          out += "> Tj\r\n";
        }
        if (runs.empty()) out += "<> Tj\r\n";
        // Tf is written only once before the loop, so the next line relies on this.
        if (current != &font) out += font.ResourceName + " " + std::to_string(size) + " Tf\r\n";
        out += "ET\r\n";
        // The rendering mode outlives ET and is put back to plain filling.
        if (fakeBold) out += "0 Tr\r\n";
        if (v.Font.Style & fsUnderline) {
          out += "[] 0 d\r\n" + PdfColorText(v.Font.Color) + " RG\r\n";
          Num(out, size * 0.08);
          out += " w\r\n";
          NumLine(out, x, y - size * 0.12, " m\r\n");
          NumLine(out, x + w * 0.75, y - size * 0.12, " l\r\nS\r\n");
        }
        if (v.Font.Style & fsStrikeOut) {
          out += PdfColorText(v.Font.Color) + " RG\r\n";
          Num(out, size * 0.08);
          out += " w\r\n";
          NumLine(out, x, y + size * 0.28, " m\r\n");
          NumLine(out, x + w * 0.75, y + size * 0.28, " l\r\nS\r\n");
        }
      }
    }
  }
  out += "Q\r\n";
}

}  // namespace talaba
