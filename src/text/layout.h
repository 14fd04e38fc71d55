#pragma once
// The one text layout of the program: breaks paragraphs into lines inside a width and measures
// them at 96 pixels per inch. TrpDrawText, the painter of text objects and WrappedText all call
// LayoutText, so a line breaks the same way everywhere.
//
// Breaking, as a report's reader expects it:
// - every paragraph (a line of the text; CR LF, LF or CR inside one start a new paragraph)
//   begins a new line;
// - with word wrap and a width, a line ends at the last place that lets it fit: before a space
//   (the spaces at the break belong to neither line), after a hyphen inside a word, or between
//   two ideographs (Han, kana, Hangul); text inside <nowrap> is never broken;
// - a word wider than the line stands alone on its line and overflows it, or, with word break,
//   is cut after the last character that fits (at least one character per line, never inside a
//   character or a shaped cluster);
// - the first line of each paragraph is indented by the paragraph gap: it has that much less
//   room (the indent is not part of its width);
// - character spacing is added after every glyph, and is part of the widths.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "core/font.h"
#include "text/html_tags.h"

namespace talaba {

class FontFace;
struct ShapedLine;

struct LayoutOptions {
  TFont font;
  double width = 0;  // room for a line in pixels; 0 or less: lines are not wrapped
  bool wordWrap = true;
  bool wordBreak = false;
  bool allowTags = false;
  bool rtl = false;
  double paragraphGap = 0;
  double charSpacing = 0;
  // The text continues a paragraph begun before it (a piece of a text split across pages):
  // its first line gets no paragraph gap.
  bool firstParaBreak = false;
  friend bool operator==(const LayoutOptions&, const LayoutOptions&) = default;
};

// A piece of a line in one look (with tags: one per change of look; without: the whole line).
struct LayoutSpan {
  int start = 0;
  int length = 0;
  TrpHTMLStyle style;
  const FontFace* face = nullptr;
  double em = 0;        // em size in pixels (smaller for sub- and superscript)
  double baseline = 0;  // shift of the baseline in pixels, down positive (subscript) or up negative
};

struct LayoutLine {
  QString text;       // the visible text of the line (tags removed)
  QString source;     // the line as it stands in the source text (tags kept when they are allowed)
  double width = 0;   // pixels, character spacing included, paragraph gap not
  double indent = 0;  // the paragraph gap in front of this line
  bool paragraphStart = false;
  bool paragraphEnd = false;
  std::vector<LayoutSpan> spans;
};

struct TextLayout {
  std::vector<LayoutLine> lines;
  double em = 0;  // the font's em in pixels at 96 per inch
  // The widest line with its indent.
  double Width() const;
  // The lines' source texts joined by CR LF.
  QString JoinedSource() const;
  // The lines' visible texts joined by CR LF.
  QString JoinedText() const;
};

// Rotations from 90 up to 180 and from 270 up to 360 degrees run the lines across the box:
// they are broken at the box height instead of its width.
inline bool BreaksAtBoxHeight(int rotation) {
  return (rotation >= 90 && rotation < 180) || (rotation >= 270 && rotation < 360);
}

TextLayout LayoutText(const QStringList& paragraphs, const LayoutOptions& options);

// The shaping of a laid-out line (its spans' faces, the paragraph direction), for drawing it.
// Each glyph's advance in pixels is its design-unit advance times the span's em over the
// face's units per em, plus the character spacing.
std::shared_ptr<const ShapedLine> ShapeLayoutLine(const LayoutLine& line, bool rtl);

}  // namespace talaba
