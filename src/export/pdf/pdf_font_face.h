#pragma once
// The font program behind a report font, as the PDF writer needs it: the file that fontconfig
// gives for the face and style, read with FreeType (metrics from the sfnt tables) and HarfBuzz
// (shaping, subsetting). All measures are in thousandths of the em, the unit of PDF glyph space,
// each rounded as a 1000-pixel em rounds it.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct hb_font_t;
struct hb_face_t;
struct hb_blob_t;

namespace talaba {

// The font's metrics block (what the font descriptor needs), in thousandths of the em.
struct TrpPDFFontMetrics {
  int Left = 0, Bottom = 0, Right = 0, Top = 0;  // head xMin, yMin, xMax, yMax
  double ItalicAngle = 0;                         // post italicAngle, degrees
  int Ascent = 0, Descent = 0;                    // OS/2 sTypoAscender, sTypoDescender
  int Height = 0;                                 // OS/2 usWinAscent + usWinDescent (cell height)
  int InternalLeading = 0;                        // Height - 1000
  int Weight = 400;                               // OS/2 usWeightClass
  int AvgWidth = 0;                               // OS/2 xAvgCharWidth
  int MaxWidth = 0;                               // hhea advanceWidthMax
  std::uint16_t DefaultChar = 0x20;               // OS/2 usDefaultChar (version 2 and later)
};

// One shaped glyph: its number, its advance in thousandths of the em, and the UTF-16 index of the
// first character of its cluster.
struct TrpPDFShapedGlyph {
  std::uint16_t Glyph = 0;
  int Advance = 0;
  int Cluster = 0;
};

class TrpPDFFontFace {
 public:
  // The face that fontconfig gives for the family and style; raises Error when there is none.
  static std::unique_ptr<TrpPDFFontFace> Open(const QString& family, bool bold, bool italic);
  ~TrpPDFFontFace();

  const QString& FileName() const { return file_; }
  int FaceIndex() const { return index_; }
  // Whether the file's family is the requested one (else a metric-compatible substitute).
  bool SameFamily() const { return sameFamily_; }
  bool IsCff() const { return cff_; }
  bool FromCollection() const { return collection_; }
  int GlyphCount() const { return glyphCount_; }
  const TrpPDFFontMetrics& Metrics() const { return metrics_; }

  // Shapes text[start, start + length) in the context of the whole text, right to left when rtl,
  // with the given script (an ISO 15924 tag as HarfBuzz knows it); glyphs come in visual order.
  void Shape(const QString& text, int start, int length, bool rtl, std::uint32_t script,
             std::vector<TrpPDFShapedGlyph>& out) const;

  // The font program to embed: the whole file, or for a face of a collection that face alone.
  QByteArray FontProgram() const;
  // A subset holding the given glyphs (and glyph 0) at their own numbers; empty when the subsetter
  // fails, so the caller can fall back to the whole program.
  QByteArray SubsetProgram(const std::vector<std::uint16_t>& glyphs) const;

 private:
  TrpPDFFontFace() = default;
  int ToThousandths(long units) const;

  QString file_;
  int index_ = 0;
  bool sameFamily_ = true;
  bool cff_ = false;
  bool collection_ = false;
  int glyphCount_ = 0;
  int upem_ = 1000;
  TrpPDFFontMetrics metrics_;
  struct Handles;
  std::unique_ptr<Handles> h_;
};

}  // namespace talaba
