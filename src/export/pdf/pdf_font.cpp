/*
 * Collects the fonts and glyphs that a PDF document uses. GlyphRunsForText shapes a line, sends
 * each glyph to the requested font or to a fallback font obtained from the list, and records it
 * there with UseGlyph. The recorded tables feed the font objects, so they must be complete before
 * those are written.
 */
#include "export/pdf/pdf_font.h"

#include "core/error.h"
#include "text/font_face.h"
#include "text/font_fallback.h"
#include "text/shaping.h"

namespace talaba {

bool IsSimulatedStyleFont(const QString& faceName) { return faceName == QLatin1String("MS UI Gothic"); }

TrpPDFFont::TrpPDFFont(const TFont& font) : font_(font) {
  // A simulated face is opened in its regular cut, since its style is not taken from the font
  // file.
  const bool simulated = IsSimulatedStyleFont(font.Name);
  const bool bold = !simulated && font.Bold();
  const bool italic = !simulated && font.Italic();
  try {
    face_ = TrpPDFFontFace::Open(font.Name, bold, italic);
  } catch (const Error&) {
    // A face that cannot be read is measured as Arial, as the old writer did for fonts without
    // outline metrics; the PDF keeps the requested name.
    face_ = TrpPDFFontFace::Open(QStringLiteral("Arial"), bold, italic);
  }
  used_.assign(static_cast<size_t>(std::max(face_->GlyphCount(), 1)), false);
}

// The three vectors grow together, so index i describes one glyph in all of them. A glyph beyond
// the table enlarges it: glyph 700 with 500 slots makes 701.
void TrpPDFFont::UseGlyph(std::uint16_t glyph, int width, const std::u16string& chars) {
  if (glyph >= used_.size()) used_.resize(glyph + 1u, false);
  if (used_[glyph]) return;
  used_[glyph] = true;
  glyphs_.push_back(glyph);
  widths_.push_back(width);
  chars_.push_back(chars);
}

TrpPDFFont& TrpPDFFontList::FindOrAdd(const TFont& font) {
  for (const auto& f : fonts_) {
    if (f->ScaledFont().Name != font.Name) continue;
    if (f->ScaledFont().Style == font.Style || IsSimulatedStyleFont(font.Name)) return *f;
  }
  // The key carries name and style but no size, so 8 and 12 point Arial share one entry. Fonts are
  // held by pointer, which keeps returned references valid while the list grows.
  TFont key;
  key.Name = font.Name;
  key.Style = font.Style;
  auto added = std::make_unique<TrpPDFFont>(key);
  added->ResourceName = "/F" + std::to_string(fonts_.size());
  fonts_.push_back(std::move(added));
  return *fonts_.back();
}

std::string PdfFontName(const TrpPDFFont& font) {
  QString name = font.ScaledFont().Name;
  static const std::pair<const char*, const char*> kEscapes[] = {
      {" ", "#20"}, {"(", "#28"}, {")", "#29"}, {"%", "#25"}, {"<", "#3C"}, {">", "#3E"},
      {"[", "#5B"}, {"]", "#5D"}, {"{", "#7B"}, {"}", "#7D"}, {"/", "#2F"}};
  // Escaping comes before the suffix, whose comma must stay literal: bold Times New Roman becomes
  // Times#20New#20Roman,Bold.
  for (const auto& [from, to] : kEscapes) name.replace(QLatin1String(from), QLatin1String(to));
  if (!font.Simulated()) {
    QString suffix;
    if (font.ScaledFont().Bold()) suffix += QLatin1String("Bold");
    if (font.ScaledFont().Italic()) suffix += QLatin1String("Italic");
    if (!suffix.isEmpty()) name += QLatin1Char(',') + suffix;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : name.toUtf8()) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes outside ASCII are written as # and two hex digits; "ü" is C3 BC in UTF-8 and gives
    // #C3#BC.
    if (b >= 128) {
      out.push_back('#');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 15]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace talaba

namespace talaba {

std::vector<TrpPDFGlyphRun> GlyphRunsForText(TrpPDFFontList& fonts, TrpPDFFont& font, const QString& line,
                                             bool rtl) {
  std::vector<TrpPDFGlyphRun> result;
  if (line.isEmpty()) return result;
  TFont key;
  key.Name = font.ScaledFont().Name;
  // Other style bits are masked out, as they do not select a different face.
  if (!font.Simulated()) key.Style = font.ScaledFont().Style & (fsBold | fsItalic);
  const std::vector<PdfGlyph> glyphs = GlyphsForPdf(key, line, rtl);
  const FontFace* primary = &FaceForFont(key);
  const FontFace* lastFace = nullptr;
  TrpPDFFont* target = &font;
  for (const PdfGlyph& g : glyphs) {
    if (g.face != lastFace) {
      lastFace = g.face;
      // Back to the requested font first, so a face without a known family name still has a
      // target.
      target = &font;
      if (g.face && g.face != primary) {
        const QString family = FallbackFamily(*g.face);
        if (!family.isEmpty()) {
          TFont fallback;
          fallback.Name = family;
          fallback.Style = key.Style;
          target = &fonts.FindOrAdd(fallback);
          target->Fallback = true;
        }
      }
    }
    // Runs split on the document font, not on the face: glyphs for fonts A, A, B, A give three
    // runs.
    if (result.empty() || result.back().Font != target) result.push_back(TrpPDFGlyphRun{target, {}});
    // Every glyph keeps the characters of its cluster: a ligature copies as all its letters.
    std::u16string chars(reinterpret_cast<const char16_t*>(g.chars.utf16()),
                         static_cast<size_t>(g.chars.size()));
    // A glyph without characters gets the default character, so that its ToUnicode entry is not
    // empty.
    if (chars.empty()) chars.push_back(static_cast<char16_t>(target->Face().Metrics().DefaultChar));
    target->UseGlyph(g.glyph, g.advance, chars);
    result.back().Glyphs.push_back(g.glyph);
  }
  return result;
}

}  // namespace talaba
