#include "export/pdf/pdf_font_face.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <QFile>
#include <cmath>
#include <mutex>

#include "core/error.h"

namespace talaba {
namespace {

struct FcPatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;
struct FtFaceDeleter {
  void operator()(FT_Face f) const { FT_Done_Face(f); }
};
struct HbFaceDeleter {
  void operator()(hb_face_t* f) const { hb_face_destroy(f); }
};
struct HbFontDeleter {
  void operator()(hb_font_t* f) const { hb_font_destroy(f); }
};
struct HbBlobDeleter {
  void operator()(hb_blob_t* b) const { hb_blob_destroy(b); }
};
struct HbBufferDeleter {
  void operator()(hb_buffer_t* b) const { hb_buffer_destroy(b); }
};
struct HbSubsetInputDeleter {
  void operator()(hb_subset_input_t* i) const { hb_subset_input_destroy(i); }
};
using HbBlobPtr = std::unique_ptr<hb_blob_t, HbBlobDeleter>;
using HbFacePtr = std::unique_ptr<hb_face_t, HbFaceDeleter>;

// One FreeType library for the process; faces are used under the writer's lock.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  if (!library) throw Error(QStringLiteral("FreeType could not be started"));
  return library;
}

QByteArray BlobBytes(hb_blob_t* blob) {
  unsigned int length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  return QByteArray(data, static_cast<qsizetype>(length));
}

}  // namespace

struct TrpPDFFontFace::Handles {
  std::unique_ptr<FT_FaceRec_, FtFaceDeleter> ft;
  HbBlobPtr blob;
  HbFacePtr face;
  std::unique_ptr<hb_font_t, HbFontDeleter> font;
  std::unique_ptr<hb_buffer_t, HbBufferDeleter> buffer;
};

TrpPDFFontFace::~TrpPDFFontFace() = default;

int TrpPDFFontFace::ToThousandths(long units) const {
  return static_cast<int>(std::lround(static_cast<double>(units) * 1000.0 / upem_));
}

std::unique_ptr<TrpPDFFontFace> TrpPDFFontFace::Open(const QString& family, bool bold, bool italic) {
  static std::once_flag fcInit;
  std::call_once(fcInit, [] { FcInit(); });

  FcPatternPtr pattern(FcPatternCreate());
  const QByteArray familyUtf8 = family.toUtf8();
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(familyUtf8.constData()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  FcPatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
  FcChar8* file = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
    throw Error(QStringLiteral("No font file for \"%1\"").arg(family));

  std::unique_ptr<TrpPDFFontFace> f(new TrpPDFFontFace);
  f->file_ = QString::fromUtf8(reinterpret_cast<const char*>(file));
  int index = 0;
  if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) == FcResultMatch) f->index_ = index & 0xFFFF;
  f->sameFamily_ = false;
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (QString::fromUtf8(reinterpret_cast<const char*>(name)).compare(family, Qt::CaseInsensitive) == 0)
      f->sameFamily_ = true;

  auto h = std::make_unique<Handles>();
  FT_Face ft = nullptr;
  const QByteArray path = QFile::encodeName(f->file_);
  if (FT_New_Face(Library(), path.constData(), f->index_, &ft) != 0 || !FT_IS_SFNT(ft)) {
    if (ft) FT_Done_Face(ft);
    throw Error(QStringLiteral("Cannot read the font file \"%1\"").arg(f->file_));
  }
  h->ft.reset(ft);
  h->blob.reset(hb_blob_create_from_file(path.constData()));
  h->face.reset(hb_face_create(h->blob.get(), f->index_));
  h->font.reset(hb_font_create(h->face.get()));
  h->buffer.reset(hb_buffer_create());

  f->upem_ = ft->units_per_EM > 0 ? ft->units_per_EM : 1000;
  hb_font_set_scale(h->font.get(), f->upem_, f->upem_);
  f->glyphCount_ = static_cast<int>(ft->num_glyphs);
  f->collection_ = BlobBytes(h->blob.get()).startsWith("ttcf");
  HbBlobPtr cff(hb_face_reference_table(h->face.get(), HB_TAG('C', 'F', 'F', ' ')));
  HbBlobPtr cff2(hb_face_reference_table(h->face.get(), HB_TAG('C', 'F', 'F', '2')));
  f->cff_ = hb_blob_get_length(cff.get()) > 0 || hb_blob_get_length(cff2.get()) > 0;

  TrpPDFFontMetrics& m = f->metrics_;
  m.Left = f->ToThousandths(ft->bbox.xMin);
  m.Bottom = f->ToThousandths(ft->bbox.yMin);
  m.Right = f->ToThousandths(ft->bbox.xMax);
  m.Top = f->ToThousandths(ft->bbox.yMax);
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
  const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(ft, FT_SFNT_POST));
  if (post) m.ItalicAngle = static_cast<double>(post->italicAngle) / 65536.0;
  if (os2 && os2->version != 0xFFFF) {
    m.Ascent = f->ToThousandths(os2->sTypoAscender);
    m.Descent = f->ToThousandths(os2->sTypoDescender);
    m.Height = f->ToThousandths(os2->usWinAscent) + f->ToThousandths(os2->usWinDescent);
    m.Weight = os2->usWeightClass ? os2->usWeightClass : 400;
    m.AvgWidth = f->ToThousandths(os2->xAvgCharWidth);
    if (os2->version >= 2 && os2->usDefaultChar != 0) m.DefaultChar = os2->usDefaultChar;
  } else if (hhea) {
    m.Ascent = f->ToThousandths(hhea->Ascender);
    m.Descent = f->ToThousandths(hhea->Descender);
    m.Height = m.Ascent - m.Descent;
    m.Weight = (ft->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
  }
  if (hhea) m.MaxWidth = f->ToThousandths(hhea->advance_Width_Max);
  if (m.Height <= 0) m.Height = m.Top - m.Bottom;
  m.InternalLeading = m.Height - 1000;
  f->h_ = std::move(h);
  return f;
}

void TrpPDFFontFace::Shape(const QString& text, int start, int length, bool rtl, std::uint32_t script,
                           std::vector<TrpPDFShapedGlyph>& out) const {
  hb_buffer_t* buffer = h_->buffer.get();
  hb_buffer_clear_contents(buffer);
  hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_CHARACTERS);
  hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.utf16()), static_cast<int>(text.size()),
                      static_cast<unsigned>(start), length);
  hb_buffer_set_direction(buffer, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer, static_cast<hb_script_t>(script));
  hb_buffer_set_language(buffer, hb_language_get_default());
  // Kerning stays off: every glyph is written with the one width that /W gives it.
  static const hb_feature_t kNoKerning = {HB_TAG('k', 'e', 'r', 'n'), 0, 0, static_cast<unsigned>(-1)};
  hb_shape(h_->font.get(), buffer, &kNoKerning, 1);
  unsigned int count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  for (unsigned int i = 0; i < count; ++i)
    out.push_back({static_cast<std::uint16_t>(info[i].codepoint), ToThousandths(pos[i].x_advance),
                   static_cast<int>(info[i].cluster)});
}

QByteArray TrpPDFFontFace::FontProgram() const {
  if (!collection_) return BlobBytes(h_->blob.get());
  // A face of a collection: the same tables rebuilt as a font file of its own.
  HbFacePtr builder(hb_face_builder_create());
  hb_tag_t tags[64];
  unsigned int offset = 0;
  for (;;) {
    unsigned int count = 64;
    hb_face_get_table_tags(h_->face.get(), offset, &count, tags);
    for (unsigned int i = 0; i < count; ++i) {
      HbBlobPtr table(hb_face_reference_table(h_->face.get(), tags[i]));
      hb_face_builder_add_table(builder.get(), tags[i], table.get());
    }
    if (count < 64) break;
    offset += count;
  }
  HbBlobPtr blob(hb_face_reference_blob(builder.get()));
  return BlobBytes(blob.get());
}

QByteArray TrpPDFFontFace::SubsetProgram(const std::vector<std::uint16_t>& glyphs) const {
  std::unique_ptr<hb_subset_input_t, HbSubsetInputDeleter> input(hb_subset_input_create_or_fail());
  if (!input) return {};
  hb_set_t* set = hb_subset_input_glyph_set(input.get());
  hb_set_add(set, 0);
  for (std::uint16_t g : glyphs) hb_set_add(set, g);
  hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS);
  HbFacePtr subset(hb_subset_or_fail(h_->face.get(), input.get()));
  if (!subset) return {};
  HbBlobPtr blob(hb_face_reference_blob(subset.get()));
  return BlobBytes(blob.get());
}

}  // namespace talaba
