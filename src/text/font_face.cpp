/*
 * Opens font files and keeps one object per path and face index, with a FreeType and a HarfBuzz
 * view over the same bytes. FaceFor looks in a small per-thread list, then finds a file with
 * LookupFontFile, then calls Load, which returns the stored face or builds it under the store's
 * lock. A failed load raises Error and stores nothing, so a later call tries the file again.
 */
#include "text/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ot.h>
#include <hb.h>

#include <QFile>
#include <map>
#include <mutex>
#include <utility>

#include "core/error.h"

namespace talaba {
namespace {

struct LibraryDeleter {
  void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};

// The FreeType library and every loaded face, in one place so that the faces are freed before
// the library at the end of the process.
struct FaceStore {
  std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter> library;
  std::mutex mutex;
  std::map<std::pair<QString, int>, std::unique_ptr<FontFace>> faces;
  // Ids start at 1, so 0 marks a face not yet stored.
  int nextId = 1;

  FaceStore() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) == 0) library.reset(lib);
  }
  // FT_Done_FreeType also destroys the library's faces, so a later FT_Done_Face would act on freed
  // memory.
  ~FaceStore() { faces.clear(); }
};

FaceStore& Store() {
  static FaceStore store;
  return store;
}

}  // namespace

void FontFace::FtDeleter::operator()(FT_Face f) const { FT_Done_Face(f); }
void FontFace::HbDeleter::operator()(hb_font_t* f) const { hb_font_destroy(f); }

// Members go in reverse order of declaration: the HarfBuzz font, the FreeType face and then data_,
// which both of them read. data_ must therefore stay declared before them.
FontFace::~FontFace() = default;

hb_face_t* FontFace::hbFace() const { return hb_font_get_face(hb_.get()); }

// A mapping to glyph 0, the missing-glyph shape, counts as none.
bool FontFace::HasGlyph(char32_t c) const {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(hb_.get(), c, &glyph) && glyph != 0;
}

const FontFace& FontFace::Load(const QString& path, int faceIndex) {
  FaceStore& store = Store();
  std::lock_guard<std::mutex> lock(store.mutex);
  auto key = std::make_pair(path, faceIndex);
  if (auto it = store.faces.find(key); it != store.faces.end()) return *it->second;

  const QString failure = QStringLiteral("Cannot load the font file %1").arg(path);
  if (!store.library) throw Error(failure);
  std::unique_ptr<FontFace> face(new FontFace);
  face->path_ = path;
  face->faceIndex_ = faceIndex;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw Error(failure);
  face->data_ = file.readAll();
  if (face->data_.isEmpty()) throw Error(failure);

  FT_Face ft = nullptr;
  // FreeType does not copy the buffer, so data_ must not change while the face lives.
  if (FT_New_Memory_Face(store.library.get(), reinterpret_cast<const FT_Byte*>(face->data_.constData()),
                         static_cast<FT_Long>(face->data_.size()), faceIndex, &ft) != 0)
    throw Error(failure);
  face->ft_.reset(ft);
  if (!FT_IS_SFNT(ft) || !FT_IS_SCALABLE(ft)) throw Error(failure);
  face->unitsPerEm_ = ft->units_per_EM > 0 ? ft->units_per_EM : 1000;

  // HarfBuzz reads the same bytes; the blob does not copy them (the face owns data_).
  hb_blob_t* blob = hb_blob_create(face->data_.constData(), static_cast<unsigned>(face->data_.size()),
                                   HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(faceIndex));
  // Each HarfBuzz object holds its own reference to the one below, so dropping the local
  // references leaves hb_ as the owner of the chain.
  hb_blob_destroy(blob);
  hb_font_t* hbFont = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  hb_font_set_scale(hbFont, face->unitsPerEm_, face->unitsPerEm_);
  hb_font_make_immutable(hbFont);
  face->hb_.reset(hbFont);

  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
  auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
  // Windows metrics that are both 0 count as missing.
  if (os2 && os2->version != 0xFFFF && (os2->usWinAscent || os2->usWinDescent)) {
    face->cellAscent_ = os2->usWinAscent;
    face->cellDescent_ = os2->usWinDescent;
  } else if (hhea) {
    face->cellAscent_ = hhea->Ascender;
    face->cellDescent_ = -hhea->Descender;
  } else {
    // For an em of 2048 this gives 1638 and 409.
    face->cellAscent_ = face->unitsPerEm_ * 4 / 5;
    face->cellDescent_ = face->unitsPerEm_ / 5;
  }
  face->id_ = store.nextId++;
  return *store.faces.emplace(key, std::move(face)).first->second;
}

const FontFace& FaceFor(const QString& faceName, bool bold, bool italic) {
  // Every text object asks for its face several times; a report uses a handful of faces. The
  // last ones found are kept per thread (faces live until the process ends), which spares the
  // two locked map searches of the lookup.
  struct Recent {
    QString name;
    bool bold = false, italic = false;
    const FontFace* face = nullptr;
  };
  constexpr int kRecent = 8;
  thread_local Recent recent[kRecent];
  thread_local int next = 0;
  for (const Recent& r : recent)
    if (r.face && r.bold == bold && r.italic == italic && r.name == faceName) return *r.face;

  const FontFileRef& ref = LookupFontFile(faceName, bold, italic);
  if (!ref.valid()) throw Error(QStringLiteral("No font file found for the face %1").arg(faceName));
  const FontFace& face = FontFace::Load(ref.path, ref.faceIndex);
  // Slots are refilled in turn, so the ninth different face displaces the first; a hit does not
  // renew its slot.
  recent[next] = Recent{faceName, bold, italic, &face};
  next = (next + 1) % kRecent;
  return face;
}

const FontFace& FaceForFont(const TFont& font) { return FaceFor(font.Name, font.Bold(), font.Italic()); }

double EmPixels(const TFont& font, const FontFace& face) {
  if (font.Height < 0) return -font.Height;
  if (font.Height > 0) {
    const int cell = face.cellAscent() + face.cellDescent();
    // A Height of 20 with a cell of 2288 units and an em of 2048 gives about 17.9 pixels.
    return cell > 0 ? font.Height * double(face.unitsPerEm()) / cell : font.Height;
  }
  // 12 points give 16 pixels.
  return font.Size * 96.0 / 72.0;
}

}  // namespace talaba
