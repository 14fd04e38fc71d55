#pragma once
// One loaded font face: the file's bytes, a FreeType face over them (sfnt tables, metrics) and
// a HarfBuzz font over the same bytes (shaping), with its scale set to the design units so that
// every advance comes out in font units. Faces are loaded once per file and face index and live
// until the process ends, so references to them stay valid.

#include <QByteArray>
#include <QString>
#include <memory>

#include "core/font.h"
#include "text/font_lookup.h"

typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;
typedef struct hb_face_t hb_face_t;

namespace talaba {

class FontFace {
 public:
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  ~FontFace();

  const QString& path() const { return path_; }
  int faceIndex() const { return faceIndex_; }
  // The whole file as read from disk (for a collection: every face in it).
  const QByteArray& fileData() const { return data_; }
  FT_Face ftFace() const { return ft_.get(); }
  hb_font_t* hbFont() const { return hb_.get(); }
  hb_face_t* hbFace() const;
  int unitsPerEm() const { return unitsPerEm_; }
  // Ascent and descent of the Windows cell (OS/2 usWinAscent, usWinDescent; hhea when the
  // face has no OS/2 table), both positive, in design units.
  int cellAscent() const { return cellAscent_; }
  int cellDescent() const { return cellDescent_; }
  // A small number unique to this face in the process (cache keys).
  int id() const { return id_; }
  // True when the face has a glyph for the character.
  bool HasGlyph(char32_t c) const;

  // Loads a face; raises Error with the file name when the file is no usable font.
  static const FontFace& Load(const QString& path, int faceIndex);

 private:
  FontFace() = default;
  struct FtDeleter {
    void operator()(FT_Face f) const;
  };
  struct HbDeleter {
    void operator()(hb_font_t* f) const;
  };
  QString path_;
  int faceIndex_ = 0;
  QByteArray data_;
  std::unique_ptr<std::remove_pointer_t<FT_Face>, FtDeleter> ft_;
  std::unique_ptr<hb_font_t, HbDeleter> hb_;
  int unitsPerEm_ = 1000;
  int cellAscent_ = 0;
  int cellDescent_ = 0;
  int id_ = 0;
};

// The face that stands for a report font's name and bold/italic style (underline and
// strike-out do not choose a face).
const FontFace& FaceForFont(const TFont& font);
const FontFace& FaceFor(const QString& faceName, bool bold, bool italic);

// The em size in pixels at 96 per inch at which a font is laid out: -Height for the usual
// negative (character) height; for a positive Height, which names the cell height, the em is
// the cell height less the face's internal leading; with Height 0, Size points at 96 per inch.
double EmPixels(const TFont& font, const FontFace& face);

}  // namespace talaba
