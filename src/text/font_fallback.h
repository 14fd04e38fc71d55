#pragma once
// Per-character fallback: a character the named face's file has no glyph for is drawn in
// another installed face that has one (fontconfig's best match of the same weight and slant
// holding the character), so that Arabic in a Latin face is not drawn as empty boxes. The
// layout, the painter and the PDF writer all split lines the same way.

#include <QString>
#include <vector>

#include "text/shaping.h"

namespace talaba {

class FontFace;

// The face that draws c in place of primary (which lacks it), of the same bold/italic style,
// or nullptr when no installed face has it. Cached per primary face, style and character.
const FontFace* FallbackFaceFor(const FontFace& primary, char32_t c, bool bold, bool italic);

// The family name under which a face was chosen as a fallback (FaceFor(family, bold, italic)
// gives that face back); empty for a face never chosen as one.
QString FallbackFamily(const FontFace& face);

// Splits text[start, start + length) into spans: characters the primary face has stay with it,
// runs of characters it lacks go to their fallback face. Controls, spaces, marks and joiners
// stay with the character before them. Appends to out; spans are in order without gaps.
void AppendFallbackSpans(const QString& text, int start, int length, const FontFace& primary, bool bold,
                         bool italic, std::vector<FaceSpan>& out);

}  // namespace talaba
