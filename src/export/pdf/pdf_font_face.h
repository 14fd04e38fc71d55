#pragma once
// The font program behind a report font, as the PDF writer needs it, over the shared font
// services: the file that fontconfig gives for the face and style, its metrics from the sfnt
// tables (in thousandths of the em, each rounded as a 1000-pixel em rounds it), the program to
// embed, and a subset made with HarfBuzz's subsetter that keeps the glyph numbers.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace talaba {

class FontFace;

// The font's metrics block (what the font descriptor needs), in thousandths of the em.
struct TrpPDFFontMetrics {
  int Left = 0, Bottom = 0, Right = 0, Top = 0;  // head xMin, yMin, xMax, yMax
  double ItalicAngle = 0;                        // post italicAngle, degrees
  int Ascent = 0, Descent = 0;                   // OS/2 sTypoAscender, sTypoDescender
  int Height = 0;                                // OS/2 usWinAscent + usWinDescent (cell height)
  int InternalLeading = 0;                       // Height - 1000, not below 0
  int Weight = 400;                              // OS/2 usWeightClass
  int AvgWidth = 0;                              // OS/2 xAvgCharWidth
  int StemV = 88;                                // 50 + round((Weight / 65) squared)
  int MaxWidth = 0;                              // hhea advanceWidthMax
  std::uint16_t DefaultChar = 0x20;              // OS/2 usDefaultChar, else usFirstCharIndex - 1
};

class TrpPDFFontFace {
 public:
  // The face that stands for the family and style; raises Error when there is none.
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

  // The font program to embed: the whole file, or for a face of a collection that face alone.
  QByteArray FontProgram() const;
  // A subset holding the given glyphs (and glyph 0) at their own numbers; empty when the subsetter
  // fails, so the caller can fall back to the whole program.
  QByteArray SubsetProgram(const std::vector<std::uint16_t>& glyphs) const;

 private:
  explicit TrpPDFFontFace(const FontFace& face) : face_(face) {}

  const FontFace& face_;
  QString file_;
  int index_ = 0;
  bool sameFamily_ = true;
  bool cff_ = false;
  bool collection_ = false;
  int glyphCount_ = 0;
  TrpPDFFontMetrics metrics_;
};

}  // namespace talaba
