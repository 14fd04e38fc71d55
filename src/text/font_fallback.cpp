/*
 * Cuts a stretch of text into spans that each name the face to draw it with. AppendFallbackSpans
 * walks the characters and asks FallbackFaceFor about those the primary face lacks; that answers
 * from a shared registry or runs Search over fontconfig's sorted list. The registry also records a
 * family name for each chosen face, so FallbackFamily has an answer once a choice has been made.
 */
#include "text/font_fallback.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "core/error.h"
#include "text/font_face.h"

namespace talaba {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct CharSetDeleter {
  void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// FontFace::Load refuses a Type 1 or bitmap font, so such matches are skipped before their file is
// opened.
bool IsSfnt(FcPattern* p) {
  FcChar8* format = nullptr;
  if (FcPatternGetString(p, FC_FONTFORMAT, 0, &format) != FcResultMatch || !format) return false;
  const QByteArray f(reinterpret_cast<const char*>(format));
  return f == "TrueType" || f == "CFF";
}

struct Registry {
  std::mutex mutex;
  // A null pointer records a search that found nothing, so it is not repeated, and a font
  // installed later goes unnoticed for that key.
  std::map<std::tuple<int, bool, bool, char32_t>, const FontFace*> chosen;
  std::unordered_map<int, QString> families;  // by face id
};

Registry& Reg() {
  static Registry r;
  return r;
}

// The best sorted match that really has the glyph; the face is taken through its family name
// so that the PDF writer, which opens fonts by name, finds the same file.
std::pair<const FontFace*, QString> Search(const FontFace& primary, char32_t c, bool bold, bool italic) {
  std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
  std::unique_ptr<FcCharSet, CharSetDeleter> chars(FcCharSetCreate());
  if (!pattern || !chars) return {nullptr, {}};
  FcCharSetAddChar(chars.get(), c);
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars.get());
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  // FcFalse keeps the list untrimmed. Trimming drops fonts that add no new characters, yet such a
  // font may be the one needed when an earlier match is refused below.
  std::unique_ptr<FcFontSet, FontSetDeleter> sorted(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
  if (!sorted) return {nullptr, {}};
  for (int i = 0; i < sorted->nfont; ++i) {
    FcPattern* font = sorted->fonts[i];
    FcCharSet* has = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, c)) continue;
    if (!IsSfnt(font)) continue;
    FcChar8* name = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &name) != FcResultMatch || !name) continue;
    const QString family = QString::fromUtf8(reinterpret_cast<const char*>(name));
    try {
      // Asking by family can yield another file than the listed one, hence the glyph test on the
      // face really loaded. Comparing addresses works because the store holds one object per file
      // and index.
      const FontFace& face = FaceFor(family, bold, italic);
      if (&face != &primary && face.HasGlyph(c)) return {&face, family};
    } catch (const Error&) {
      // An unreadable file: try the next match.
    }
  }
  return {nullptr, {}};
}

// Characters that never choose a face of their own: they go with the character before them.
bool Follows(char32_t c) {
  // A vowel sign such as U+064E has to stay in one span with its Arabic letter, or the two could
  // not be shaped together.
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F))
    return true;
  switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Format:
      return true;
    default:
      return false;
  }
}

}  // namespace

const FontFace* FallbackFaceFor(const FontFace& primary, char32_t c, bool bold, bool italic) {
  Registry& r = Reg();
  const auto key = std::make_tuple(primary.id(), bold, italic, c);
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.chosen.find(key);
    if (it != r.chosen.end()) return it->second;
  }
  // Searched outside the lock: FaceFor takes its own locks and may load a file.
  const auto [face, family] = Search(primary, c, bold, italic);
  std::lock_guard<std::mutex> lock(r.mutex);
  // If another thread stored the key meanwhile, emplace keeps the earlier entry.
  r.chosen.emplace(key, face);
  if (face) r.families.emplace(face->id(), family);
  return face;
}

QString FallbackFamily(const FontFace& face) {
  Registry& r = Reg();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.families.find(face.id());
  return it == r.families.end() ? QString() : it->second;
}

// With a Latin primary and an Arabic fallback at hand, two Latin letters, an Arabic one, a space
// and a Latin letter give spans of 2, 2 and 1 units: the space stays with the Arabic letter, and
// the last letter returns to primary.
void AppendFallbackSpans(const QString& text, int start, int length, const FontFace& primary, bool bold,
                         bool italic, std::vector<FaceSpan>& out) {
  const int end = start + length;
  const FontFace* current = &primary;
  int runStart = start;
  for (int i = start; i < end;) {
    char32_t c = text[i].unicode();
    int units = 1;
    // A lone surrogate, or a pair cut by the end of the range, is taken as a single unit.
    if (QChar::isHighSurrogate(c) && i + 1 < end && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      units = 2;
    }
    const FontFace* face = current;
    if (!Follows(c)) {
      face = &primary;
      if (!primary.HasGlyph(c))
        if (const FontFace* f = FallbackFaceFor(primary, c, bold, italic)) face = f;
    }
    if (face != current) {
      // Avoids an empty span when the very first character leaves the primary face.
      if (i > runStart) out.push_back(FaceSpan{runStart, i - runStart, current});
      runStart = i;
      current = face;
    }
    i += units;
  }
  // Pushed even when length is 0, so each call adds at least one span.
  out.push_back(FaceSpan{runStart, end - runStart, current});
}

}  // namespace talaba
