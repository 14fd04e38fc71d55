#pragma once
// Face lookup: a report names a face (Arial, Times New Roman, ...) and a style; fontconfig gives
// the font file that stands for it here, often of a metric-compatible family (Liberation Sans
// for Arial). Results are cached for the life of the process.

#include <QString>

namespace talaba {

struct FontFileRef {
  QString path;       // the font file (a single font or a collection)
  int faceIndex = 0;  // the face inside a collection file; 0 for a single font
  QString family;     // the family fontconfig matched (its first family name)
  // True when one of the matched file's family names is the requested face name (letters in
  // any case). False means the file is of another family than the report names: its glyph
  // numbers mean nothing to a reader that has the named font, so a PDF must embed it.
  bool familyMatches = false;
  int weight = 400;     // the matched file's weight on the 100..900 scale
  bool italic = false;  // the matched file is italic or oblique
  bool valid() const { return !path.isEmpty(); }
};

// The file for a face name and style. Never fails while any font is installed; an unknown name
// gives fontconfig's default family (familyMatches false). Thread-safe.
const FontFileRef& LookupFontFile(const QString& faceName, bool bold, bool italic);

}  // namespace talaba
