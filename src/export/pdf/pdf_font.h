#pragma once
// The document's fonts: each distinct report font (face name and style set; size does not
// count) becomes one composite font with its used glyphs, their widths and the characters they
// stand for. The glyph tables grow over the whole document; the objects are written at its end.

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/font.h"
#include "export/pdf/pdf_font_face.h"

namespace talaba {

class TrpPDFDocument;

// Faces whose bold and italic are simulated in the content stream; they carry no style suffix.
bool IsSimulatedStyleFont(const QString& faceName);

class TrpPDFFont {
 public:
  explicit TrpPDFFont(const TFont& font);

  const TFont& ScaledFont() const { return font_; }
  const TrpPDFFontFace& Face() const { return *face_; }
  bool Simulated() const { return IsSimulatedStyleFont(font_.Name); }

  std::string ResourceName;  // "/F0", "/F1", ...
  int ObjectNumber = 0;      // the Type0 font's number, reserved at the end of its first page
  bool Numbered = false;
  // Stands in for characters another font's face lacks: the report never named it, so a reader
  // cannot be expected to have it.
  bool Fallback = false;

  // Records a glyph at its first use; later uses keep the first width and characters.
  void UseGlyph(std::uint16_t glyph, int width, const std::u16string& chars);
  const std::vector<std::uint16_t>& UsedGlyphs() const { return glyphs_; }
  const std::vector<int>& Widths() const { return widths_; }
  const std::vector<std::u16string>& UsedChars() const { return chars_; }

 private:
  TFont font_;
  std::unique_ptr<TrpPDFFontFace> face_;
  std::vector<std::uint16_t> glyphs_;
  std::vector<int> widths_;
  std::vector<std::u16string> chars_;
  std::vector<bool> used_;  // by glyph number
};

class TrpPDFFontList {
 public:
  // The first font of the same face name (case-sensitive) and the same style set, or for a
  // simulated-style face the first of that name; a new font is appended and named "/F" + position.
  TrpPDFFont& FindOrAdd(const TFont& font);
  const std::vector<std::unique_ptr<TrpPDFFont>>& Fonts() const { return fonts_; }
  void Clear() { fonts_.clear(); }

 private:
  std::vector<std::unique_ptr<TrpPDFFont>> fonts_;
};

// A piece of a line drawn in one document font.
struct TrpPDFGlyphRun {
  TrpPDFFont* Font = nullptr;
  std::vector<std::uint16_t> Glyphs;
};

// The line's glyph numbers in visual order, shaped run by run (bidirectional level and script),
// cut where the face changes: characters the font's face lacks are drawn in the document font
// of their fallback face (of the same style), found or added in fonts. Records new glyphs in
// each font with their widths and the characters of their clusters.
std::vector<TrpPDFGlyphRun> GlyphRunsForText(TrpPDFFontList& fonts, TrpPDFFont& font, const QString& line,
                                             bool rtl);

// The escaped PDF name of the font, as in Arial,Bold or Times#20New#20Roman.
std::string PdfFontName(const TrpPDFFont& font);

struct TrpPDFFontOptions {
  bool Embedded = false;  // EmbeddedFonts
  bool Subset = true;     // SubsetFonts
  bool Compressed = true;
};

// The font's objects at the end of the document: font file, descriptor, ToUnicode map, CID
// system information, descendant font and the Type0 font at its reserved number.
void WritePdfFont(TrpPDFDocument& doc, const TrpPDFFont& font, const TrpPDFFontOptions& options);

// The ToUnicode map's text (before compression).
std::string ToUnicodeText(const TrpPDFFont& font);

// Six capital letters that name a subset, derived from its glyphs.
std::string SubsetTag(const std::vector<std::uint16_t>& glyphs);

}  // namespace talaba
