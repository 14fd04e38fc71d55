#pragma once
// Shaping of one line: bidirectional runs (FriBidi), split further by script and by the face of
// each styled span, each shaped with HarfBuzz, and put into visual order. Advances are the
// font's design units; kerning is left out, so that a glyph's advance does not depend on its
// neighbours (a PDF records one width per glyph) and every user of a line measures it alike.
// Results are cached: the same text in the same faces is shaped once (bounded cache).

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/font.h"

namespace talaba {

class FontFace;

struct ShapedGlyph {
  std::uint32_t glyph = 0;
  std::int32_t advance = 0;  // design units of the run's face
  std::int32_t xOffset = 0;  // design units, y up
  std::int32_t yOffset = 0;
  std::uint32_t cluster = 0;  // UTF-16 index into the line where the glyph's cluster starts
};

struct ShapedRun {
  const FontFace* face = nullptr;
  int span = 0;   // index of the face span the run belongs to
  int start = 0;  // UTF-16 range of the line
  int length = 0;
  std::uint8_t level = 0;           // bidirectional embedding level; odd is right to left
  std::vector<ShapedGlyph> glyphs;  // left to right on the page
  bool rightToLeft() const { return level & 1; }
};

struct ShapedLine {
  QString text;
  std::vector<ShapedRun> runs;  // left to right on the page
  int glyphCount = 0;
};

// A part of a line shaped with one face: spans cover the line in order without gaps.
struct FaceSpan {
  int start = 0;
  int length = 0;
  const FontFace* face = nullptr;
};

// Shapes a line in one face, or in consecutive faces by span. The paragraph direction is right
// to left when rtl is set. Thread-safe; the result is shared and immutable.
std::shared_ptr<const ShapedLine> ShapeLine(const QString& text, const FontFace& face, bool rtl);
std::shared_ptr<const ShapedLine> ShapeLine(const QString& text, const std::vector<FaceSpan>& spans,
                                            bool rtl);

// Cache figures, for tests and benchmarks.
struct ShapeCacheStats {
  long long hits = 0;
  long long misses = 0;
  int size = 0;
  int capacity = 0;
};
ShapeCacheStats ShapeCacheStatistics();

// A glyph as the PDF writer records it: glyph number, advance in thousandths of the em (the
// design-unit advance scaled to a 1000-unit em and rounded to the nearest whole number, as a
// font at a 1000-pixel em rounds it), and the characters of the glyph's cluster in logical order,
// so that a ligature maps to every character it stands for. When a cluster is drawn with more
// than one glyph, the first of them (in logical order) carries the characters and firstOfCluster;
// the others carry the same characters and firstOfCluster false.
struct PdfGlyph {
  std::uint16_t glyph = 0;
  int advance = 0;
  QString chars;
  bool firstOfCluster = true;
  const FontFace* face = nullptr;  // the face the glyph number belongs to (a fallback face or the font's)
};

// The glyphs of a line in visual order in the face that stands for the font (its name, bold and
// italic), characters that face lacks in their fallback faces, the paragraph direction right to
// left when rtl is set. An empty line gives none.
std::vector<PdfGlyph> GlyphsForPdf(const TFont& font, const QString& line, bool rtl);

}  // namespace talaba
