/*
 * Opens the font file that stands for a family and style, copies its metrics into the form the PDF
 * writer needs, and delivers the program to embed, whole or as a subset. Open is the one way to
 * get an object; the program is produced later on request from the face it refers to.
 */
#include "export/pdf/pdf_font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-subset.h>
#include <hb.h>

#include "core/error.h"
#include "text/font_data.h"
#include "text/font_face.h"
#include "text/font_lookup.h"

namespace talaba {
namespace {

// These deleters let unique_ptr release the HarfBuzz objects on every return path, including the
// early ones.
struct HbFaceDeleter {
  void operator()(hb_face_t* f) const { hb_face_destroy(f); }
};
struct HbBlobDeleter {
  void operator()(hb_blob_t* b) const { hb_blob_destroy(b); }
};
struct HbSubsetInputDeleter {
  void operator()(hb_subset_input_t* i) const { hb_subset_input_destroy(i); }
};

}  // namespace

TrpPDFFontFace::~TrpPDFFontFace() = default;

std::unique_ptr<TrpPDFFontFace> TrpPDFFontFace::Open(const QString& family, bool bold, bool italic) {
  const FontFileRef& ref = LookupFontFile(family, bold, italic);
  // Checked before the face is fetched. TrpPDFFont catches this error and opens Arial instead.
  if (!ref.valid()) throw Error(QStringLiteral("No font file for \"%1\"").arg(family));
  const FontFace& face = FaceFor(family, bold, italic);
  // The constructor is private, so make_unique cannot call it. The object keeps a reference to the
  // face, which must outlive it.
  std::unique_ptr<TrpPDFFontFace> f(new TrpPDFFontFace(face));
  f->file_ = face.path();
  f->index_ = face.faceIndex();
  f->sameFamily_ = ref.familyMatches;
  f->collection_ = IsCollection(face);
  f->glyphCount_ = static_cast<int>(face.ftFace()->num_glyphs);
  const FontMetrics& m = MetricsOf(face);
  f->cff_ = m.cff;
  TrpPDFFontMetrics& p = f->metrics_;
  p.Left = m.fontBoxLeft;
  p.Bottom = m.fontBoxBottom;
  p.Right = m.fontBoxRight;
  p.Top = m.fontBoxTop;
  p.ItalicAngle = m.italicAngle;
  p.Ascent = m.ascent;
  p.Descent = m.descent;
  p.Height = m.cellHeight;
  p.InternalLeading = m.internalLeading;
  p.Weight = m.weight;
  p.AvgWidth = m.avgCharWidth;
  p.MaxWidth = m.maxCharWidth;
  p.StemV = m.stemV;
  p.DefaultChar = m.defaultChar;
  return f;
}

QByteArray TrpPDFFontFace::FontProgram() const { return FaceSfnt(face_); }

QByteArray TrpPDFFontFace::SubsetProgram(const std::vector<std::uint16_t>& glyphs) const {
  std::unique_ptr<hb_subset_input_t, HbSubsetInputDeleter> input(hb_subset_input_create_or_fail());
  if (!input) return {};
  hb_set_t* set = hb_subset_input_glyph_set(input.get());
  // Glyph 0 is .notdef, which a font program needs even when no text uses it.
  hb_set_add(set, 0);
  for (std::uint16_t g : glyphs) hb_set_add(set, g);
  // The glyph numbers stay as they are, so the content streams, /W and the ToUnicode map hold.
  hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS);
  std::unique_ptr<hb_face_t, HbFaceDeleter> subset(hb_subset_or_fail(face_.hbFace(), input.get()));
  if (!subset) return {};
  std::unique_ptr<hb_blob_t, HbBlobDeleter> blob(hb_face_reference_blob(subset.get()));
  unsigned int length = 0;
  const char* data = hb_blob_get_data(blob.get(), &length);
  // The bytes are copied, because data points into the blob, which is released on return.
  return QByteArray(data, static_cast<qsizetype>(length));
}

}  // namespace talaba
