#include "text/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace talaba {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// fontconfig's weight scale to the 100..900 scale of font files.
int WeightFromFc(int fcWeight) {
  return static_cast<int>(FcWeightToOpenTypeDouble(static_cast<double>(fcWeight)) + 0.5);
}

// The layout and the PDF need sfnt fonts (TrueType or OpenType outlines).
bool IsSfnt(FcPattern* p) {
  FcChar8* format = nullptr;
  if (FcPatternGetString(p, FC_FONTFORMAT, 0, &format) != FcResultMatch || !format) return false;
  const QByteArray f(reinterpret_cast<const char*>(format));
  return f == "TrueType" || f == "CFF";
}

FontFileRef Match(const QString& faceName, bool bold, bool italic) {
  FontFileRef ref;
  PatternPtr pattern(FcPatternCreate());
  if (!pattern) return ref;
  const QByteArray family = faceName.toUtf8();
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Outline fonts only: the layout and the PDF need sfnt tables and scalable glyphs.
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
  if (match && !IsSfnt(match.get())) {
    // The best match is a Type 1 or bitmap file: take the best sfnt font of the same sort order.
    match.reset();
    FcFontSet* sorted = FcFontSort(nullptr, pattern.get(), FcTrue, nullptr, &result);
    for (int i = 0; sorted && i < sorted->nfont && !match; ++i)
      if (IsSfnt(sorted->fonts[i]))
        match.reset(FcFontRenderPrepare(nullptr, pattern.get(), sorted->fonts[i]));
    if (sorted) FcFontSetDestroy(sorted);
  }
  if (!match) return ref;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return ref;
  ref.path = QString::fromUtf8(reinterpret_cast<const char*>(file));
  int index = 0;
  if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) == FcResultMatch) ref.faceIndex = index & 0xFFFF;
  for (int i = 0;; ++i) {
    FcChar8* name = nullptr;
    if (FcPatternGetString(match.get(), FC_FAMILY, i, &name) != FcResultMatch) break;
    const QString matched = QString::fromUtf8(reinterpret_cast<const char*>(name));
    if (i == 0) ref.family = matched;
    if (matched.compare(faceName, Qt::CaseInsensitive) == 0) ref.familyMatches = true;
  }
  int weight = FC_WEIGHT_REGULAR;
  if (FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight) == FcResultMatch)
    ref.weight = WeightFromFc(weight);
  int slant = FC_SLANT_ROMAN;
  if (FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant) == FcResultMatch)
    ref.italic = slant != FC_SLANT_ROMAN;
  return ref;
}

}  // namespace

const FontFileRef& LookupFontFile(const QString& faceName, bool bold, bool italic) {
  static std::mutex mutex;
  // std::map keeps references to its values stable, so callers may hold them.
  static std::map<std::tuple<QString, bool, bool>, FontFileRef> cache;
  std::lock_guard<std::mutex> lock(mutex);
  auto key = std::make_tuple(faceName, bold, italic);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, Match(faceName, bold, italic)).first;
  return it->second;
}

}  // namespace talaba
